/*
 * Turns a parameter id into a readable label by copying it character by character and adding a
 * space wherever the neighbouring characters mark a new word or number. The id must not be null;
 * an empty one gives an empty label.
 */
#include "catalogue/framework/catalogue/CatalogueRows.h"

#include <cctype>

namespace Halden::T4M::catalogue
{
std::string spacedWords (const char* id)
{
    std::string label;
    for (const char* c = id; *c != 0; ++c)
    {
        // The character tests are undefined for negative values, which a plain char may hold.
        const auto here = (unsigned char) *c;
        if (c != id)
        {
            const auto before = (unsigned char) c[-1];
            // c[2] is read only when c[1] is 's', so the look-ahead never passes the terminating
            // zero.
            const auto after = (unsigned char) c[1];
            // A lone plural "s" after capitals stays with them: "CCs".
            const bool pluralCapitals = after == 's' && (c[2] == 0 || std::isupper ((unsigned char) c[2]));
            const bool wordStart = std::isupper (here)
                                   && (std::islower (before) || std::isdigit (before)
                                       || (std::isupper (before) && std::islower (after) && ! pluralCapitals));
            const bool numberStart = std::isdigit (here) && std::isalpha (before);
            if (wordStart || numberStart)
                label += ' ';
        }
        label += (char) here;
    }
    return label;
}
} // namespace Halden::T4M::catalogue
