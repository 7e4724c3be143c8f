#pragma once

#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>

// Guards that keep hostile values out of an effect's recursive state.

// An input sample as the effect's state may take it: NaN becomes 0 and magnitudes are bounded far above
// any real signal (infinities included), so that no gain inside an effect can overflow.
inline float boundedInput (float x) noexcept
{
    constexpr float bound = 1.0e9f;
    return x > -bound ? (x < bound ? x : bound) : (x <= -bound ? -bound : 0.0f);
}

// The rate an effect sizes its buffers for: NaN, infinities and rates of 0 or below count as 44100; the rest
// is held between 8 kHz and 768 kHz so that no coefficient divides by zero and no buffer grows without bound.
inline float usableSampleRate (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        return 44100.0f;
    return std::clamp (rate, 8000.0f, 768000.0f);
}
