#pragma once

#include "tests/support/TempFolder.h"

#include <locale.h>

namespace vantor::test
{
// A locale with a decimal comma in its number rules: an installed German or French one where there is one,
// else one that localedef builds from a few lines (only its number rules matter here) in a temporary folder.
// get() is null when neither is possible.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();

    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

    locale_t get() const noexcept { return locale; }

private:
    bool adopt (locale_t candidate);

    TempFolder folder;
    locale_t locale = nullptr;
};
} // namespace vantor::test
