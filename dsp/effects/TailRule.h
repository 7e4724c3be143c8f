#pragma once

#include <cstdint>

// The silence and tail rule every sounding effect applies at the start of `process`.
// A silent input block still runs while the tail lasts (and the flag is cleared, since the effect may
// still sound); once the tail has run out it passes untouched with the flag left set. Any other block
// re-arms the tail. Returns false when the block is to pass untouched.
inline bool enterBlockUnderTailRule (std::int32_t& tailCounter, std::int32_t rearm, int count, bool* silent) noexcept
{
    if (silent != nullptr && *silent)
    {
        if (tailCounter < 0)
            return false;
        tailCounter -= count;
        *silent = false;
        return true;
    }
    tailCounter = rearm;
    return true;
}
