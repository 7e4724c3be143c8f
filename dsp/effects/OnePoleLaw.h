#pragma once

#include <algorithm>

// Coefficient of the one-pole filter y <- y + c * (x - y) for a corner frequency in Hz. The corner is held
// below 0.45 of the rate, where the law still gives a stable filter.
inline float onePoleCoefficient (float frequency, float sampleRate) noexcept
{
    const float n = std::min (frequency / sampleRate, 0.45f);
    return ((n * n - n) * 17.7f + 6.2831855f) * n;
}

// One frame of a high-pass made as the input less `low`, a copy of it that follows at `coefficient` (as it
// stood before this frame). At a coefficient of 0 (a low cut at 0) the copy lets go of what it held, fading to 0
// over about 10 ms, rather than holding it: the filter then passes the signal and holds nothing, where a held
// copy would feed what follows a constant for ever.
inline float lowCutStep (float& low, float input, float coefficient, float sampleTime) noexcept
{
    const float previous = low;
    low += coefficient > 0.0f ? (input - low) * coefficient : -low * std::min (100.0f * sampleTime, 1.0f);
    return input - previous;
}
