#pragma once

#include <array>

// The values a fresh engine holds before any patch is applied: the global parameters (part 0) and the
// parameters of a new part. Patches start from these and change what they need, so that every value an
// image carries is one the engine would accept.
const std::array<float, 256>& engineGlobalDefaults();
const std::array<float, 256>& enginePartDefaults();

// The normalised value whose int(value * scale) is n: the middle of step n, safe against rounding.
constexpr float stepValue (int n, float scale)
{
    return (static_cast<float> (n) + 0.5f) / scale;
}
