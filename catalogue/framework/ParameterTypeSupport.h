#pragma once

#include <algorithm>
#include <cmath>

// Small numeric guards shared by the specialised parameter types.
namespace Halden::T4M::specialisedTypeSupport
{
// trunc (x), with a NaN counting as 0 and far-out values limited so that the conversion is defined.
inline int truncatedInt (double x)
{
    return std::isnan (x) ? 0 : (int) std::trunc (std::clamp (x, -1.0e9, 1.0e9));
}

// A normalised result limited to 0..1; fallback when it is not a number.
inline float limitedNormalised (float value, float fallback)
{
    return std::isnan (value) ? fallback : std::clamp (value, 0.0f, 1.0f);
}
} // namespace Halden::T4M::specialisedTypeSupport
