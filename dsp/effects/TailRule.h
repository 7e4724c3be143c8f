#pragma once

#include <cmath>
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

// End of `process` for effects that keep sounding after their input fell silent: when any output frame of a
// block whose input was silent has |L| + |R| above 1e-5, the tail is re-armed and the flag cleared.
inline void rearmTailWhileSounding (const float* frames, int count, std::int32_t& tailCounter, std::int32_t rearm,
                                    bool* silent) noexcept
{
    for (int i = 0; i < count; ++i)
        if (std::fabs (frames[2 * i]) + std::fabs (frames[2 * i + 1]) > 1.0e-5f)
        {
            tailCounter = rearm;
            if (silent != nullptr)
                *silent = false;
            return;
        }
}
