#pragma once

#include <algorithm>

// Guards for the values the control rows read from patches and host state.
namespace control_math
{
// A value held inside 0..1 the way the engine holds parameter values: above 1 gives 1, below 0 and NaN
// give 0.
inline float unitValue (float v) noexcept
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// int(v * scale) of a value held inside 0..1, kept inside 0..count - 1: every code or index the rows
// derive from a stored value goes through here.
inline int scaledIndex (float v, float scale, int count) noexcept
{
    if (count <= 0)
        return 0;
    return std::clamp (static_cast<int> (unitValue (v) * scale), 0, count - 1);
}
} // namespace control_math
