#pragma once

#include <locale.h>

namespace Halden::T4M
{
// Numbers in texts are written and read with a '.' and no grouping whatever locale the host process runs
// in: for its lifetime this object puts the calling thread (only that thread) in the "C" locale, and gives
// the thread its previous locale back when it ends. It neither allocates nor locks.
class ScopedClassicLocale
{
public:
    ScopedClassicLocale() noexcept;
    ~ScopedClassicLocale();

    ScopedClassicLocale (const ScopedClassicLocale&) = delete;
    ScopedClassicLocale& operator= (const ScopedClassicLocale&) = delete;

private:
    locale_t previous = nullptr;
};
} // namespace Halden::T4M
