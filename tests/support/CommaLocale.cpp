/*
 * Finds a locale that prints numbers with a decimal comma, trying installed ones first and
 * building one with localedef when none fits. Each candidate goes through adopt(), which formats a
 * number with it and then either keeps it or frees it. The object owns the one kept until its
 * destructor frees it.
 */
#include "tests/support/CommaLocale.h"

#include "tests/support/ScopedEnvironmentVariable.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantor::test
{
namespace
{
bool hasDecimalComma (locale_t locale)
{
    const locale_t previous = uselocale (locale);
    char text[16];
    std::snprintf (text, sizeof (text), "%.1f", 1.5);
    // The thread must leave the candidate before adopt() may free it.
    uselocale (previous);
    return std::string (text) == "1,5";
}
} // namespace

CommaLocale::CommaLocale()
{
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8" })
        if (adopt (newlocale (LC_NUMERIC_MASK, name, static_cast<locale_t> (nullptr))))
            return;

    const juce::File source = folder.file ("comma.src");
    source.replaceWithText ("LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                            "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                            "END LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + source.getFullPathName().toStdString() + "' -f ANSI_X3.4-1968 '"
                                + folder.file ("xx_COMMA").getFullPathName().toStdString() + "' >/dev/null 2>&1";
    // The exit status is ignored because newlocale() below returns null if no usable locale was
    // built.
    [[maybe_unused]] const int result = std::system (command.c_str());
    // newlocale() finds xx_COMMA through LOCPATH, so this must still be set when it runs.
    const ScopedEnvironmentVariable path ("LOCPATH", folder.path().getFullPathName().toStdString());
    // The C library keeps (and loses) its copy of LOCPATH: not this program's leak.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    adopt (newlocale (LC_NUMERIC_MASK, "xx_COMMA", static_cast<locale_t> (nullptr)));
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

CommaLocale::~CommaLocale()
{
    // No thread may still have the locale installed through uselocale() here.
    if (locale != nullptr)
        freelocale (locale);
}

bool CommaLocale::adopt (locale_t candidate)
{
    if (candidate == nullptr)
        return false;
    if (! hasDecimalComma (candidate))
    {
        freelocale (candidate);
        return false;
    }
    locale = candidate;
    return true;
}
} // namespace vantor::test
