// The "content.txt" listing of the archive's banks.
#include "engine/MorrowContent.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// Indexed by kind - 1, so the order must follow the ContentKind values 1 to 6.
constexpr const char* kindHeadings[contentKindCount] = {
    "Patch Banks\n", "Sample Banks\n", "Wavetable Banks\n", "Tuning Banks\n", "Drawbar Banks\n", "Phrase Banks\n",
};

struct FileCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose.
    void operator() (std::FILE* f) const { std::fclose (f); }
};
} // namespace

void MorrowContent::writeListing() const
{
    // Mode "w" replaces an earlier listing. The name is appended to path as it stands, so path has
    // to end with its separator.
    const std::unique_ptr<std::FILE, FileCloser> file (std::fopen ((path + "content.txt").c_str(), "w"));
    if (file == nullptr)
        return;
    std::FILE* out = file.get();

    int totalItems = 0;
    int totalSamples = 0;
    for (int kind = 1; kind <= contentKindCount; ++kind)
    {
        std::fputs (kindHeadings[kind - 1], out);
        int kindItems = 0;
        for (int number = 0; number < contentBankCount; ++number)
        {
            const MorrowBank* bank = bankAt (number, kind);
            if (bank == nullptr)
                continue;

            // Entry 0 of a sample table is never used; a bank without a table has no samples.
            const int samples = std::max (0, bank->sampleCount() - 1);
            std::fprintf (out, "  %.3d %s\t\t%s", number, bank->name().c_str(), bank->secondText().c_str());
            std::fprintf (out, "\t(%d items, %d samples)\n", bank->itemCount(), samples);
            // Only the first 128 items are printed, while the counts below use the full
            // itemCount().
            for (int i = 0; i < std::min (bank->itemCount(), contentItemLimit); ++i)
            {
                const auto* item = bank->item (i);
                // Unnamed items get no line but still count, so a bank of 10 items with 3 unnamed
                // prints 7 lines and "10 items".
                if (! item->name.empty())
                    std::fprintf (out, "    %.3d %s\t\t%s\n", i, item->name.c_str(), item->text.c_str());
            }
            std::fputs ("\n", out);
            kindItems += bank->itemCount();
            totalSamples += samples;
        }
        std::fprintf (out, "  (%d items of this type)\n\n", kindItems);
        totalItems += kindItems;
    }
    std::fprintf (out, "Total %d items + %d samples\n", totalItems, totalSamples);
}
