#pragma once

#include <cmath>

// Small formulas shared by the part's cooking and texts.
namespace part_math
{
// 2 (x - 0.5) |x - 0.5|: -0.5 to 0.5.
inline float signedSquare (float x)
{
    return 2.0f * (x - 0.5f) * std::fabs (x - 0.5f);
}

// A normalised value held inside 0..1 (NaN gives 0), for indexing text tables.
inline float clamp01 (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
} // namespace part_math
