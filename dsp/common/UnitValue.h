#pragma once

#include <cassert>
#include <cmath>
#include <limits>

// A normalised value held inside 0..1: values below 0 and NaN give 0, values above 1 (infinity included)
// give 1. Used wherever a computed value indexes a table or is cooked into a working value.
inline float unitValue (float v) noexcept
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Whether a parameter value is one the instrument's layers take: inside 0..1, and no NaN.
constexpr bool isUnitValue (float v) noexcept
{
    return v >= 0.0f && v <= 1.0f;
}

// A parameter value that comes in from outside the instrument (a host, an editor, a stored state or preset,
// a content record), cleaned by the one rule every entry applies: a NaN names no value and takes the neutral
// value the entry names (clamped itself); anything else is clamped to 0..1, and what lies below the smallest
// normal number (negatives, -0, the subnormals) is 0. A value inside 0..1 otherwise passes unchanged.
//
// The entries call it: the instrument's rows (every host, editor, state and preset value), the content records,
// and the VST3 client's controller (so that the host reads back the value the processor holds). The layers
// inside take plain floats and assert in debug builds (`assertUnitValue`) that they are inside 0..1; the rule
// itself is not applied again, but a law that turns a value into a table index or a step still clamps what it
// computes (unitValue, std::clamp), which a clean value passes unchanged.
inline float unitValueFromOutside (float raw, float neutral) noexcept
{
    if (std::isnan (raw))
        return std::isnan (neutral) ? 0.0f : unitValue (neutral);
    if (raw >= 1.0f)
        return 1.0f;
    if (raw >= std::numeric_limits<float>::min())
        return raw;
    return 0.0f;
}

// A debug build stops at a value outside 0..1; a release build trusts it (as every caller is an entry's
// cleaned value or a value the instrument computed inside 0..1).
inline void assertUnitValue ([[maybe_unused]] float v) noexcept
{
    assert (isUnitValue (v));
}
