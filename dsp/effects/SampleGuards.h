#pragma once

#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>

// Guards that keep hostile values out of an effect's recursive state.

// An input sample as the effect's state may take it. NaN and infinities are no signal at all and count as
// silence; finite samples are held within +-16 (+24 dBFS), far above any sane signal, so that one wild
// sample can drive no recursion beyond the level a loud signal reaches.
inline constexpr float inputBound = 16.0f;

inline float boundedInput (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;
    return x > inputBound ? inputBound : (x < -inputBound ? -inputBound : x);
}

// The rate an effect sizes its buffers for: NaN, infinities and rates of 0 or below count as 44100; the rest
// is held between 8 kHz and 768 kHz so that no coefficient divides by zero and no buffer grows without bound.
inline float usableSampleRate (float rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0f)
        return 44100.0f;
    return std::clamp (rate, 8000.0f, 768000.0f);
}
