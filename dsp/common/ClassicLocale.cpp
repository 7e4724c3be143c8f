#include "dsp/common/ClassicLocale.h"

namespace Halden::T4M
{
namespace
{
// The "C" locale object, made once (for "C" the C library hands out its built-in object).
locale_t classicLocale() noexcept
{
    static const locale_t c = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return c;
}
} // namespace

ScopedClassicLocale::ScopedClassicLocale() noexcept
{
    if (const locale_t c = classicLocale(); c != nullptr)
        previous = uselocale (c);
}

ScopedClassicLocale::~ScopedClassicLocale()
{
    if (previous != nullptr)
        uselocale (previous);
}
} // namespace Halden::T4M
