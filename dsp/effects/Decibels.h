#pragma once

#include <cmath>

// The gain of a level in decibels (20 dB a factor of ten), in single and double precision, and the level of a gain.
inline float gainOfDecibels (float decibels) noexcept
{
    return std::pow (10.0f, decibels / 20.0f);
}

inline double gainOfDecibels (double decibels) noexcept
{
    return std::pow (10.0, decibels / 20.0);
}

inline double decibelsOfGain (double gain) noexcept
{
    return 20.0 * std::log10 (gain);
}
