#pragma once

#include <algorithm>

// Coefficient of the one-pole filter y <- y + c * (x - y) for a corner frequency in Hz. The corner is held
// below 0.45 of the rate, where the law still gives a stable filter.
inline float onePoleCoefficient (float frequency, float sampleRate) noexcept
{
    const float n = std::min (frequency / sampleRate, 0.45f);
    return ((n * n - n) * 17.7f + 6.2831855f) * n;
}
