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
} // namespace part_math
