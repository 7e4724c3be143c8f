#pragma once

#include <cmath>

// A filter's stored state that has decayed below audibility, or gone bad, starts again from 0.
inline float settledState (float x) noexcept
{
    return std::fabs (x) < 1.0e-20f || ! std::isfinite (x) ? 0.0f : x;
}

// The same with the coarser floor of the drive and the high/low filter.
inline float settledCoarseState (float x) noexcept
{
    return std::fabs (x) < 1.0e-8f || ! std::isfinite (x) ? 0.0f : x;
}
