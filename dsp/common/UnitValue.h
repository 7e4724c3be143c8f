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

// A parameter value that has come in from outside the instrument (a host, an editor, a stored state or preset,
// a content record) and been cleaned by the one rule every entry applies: a NaN names no value and takes the
// neutral value the entry names (clamped itself); anything else is clamped to 0..1, and what lies below the
// smallest normal number (negatives, -0, the subnormals) is 0. A value inside 0..1 otherwise passes unchanged.
//
// Only `fromOutside` makes one. The layers inside trust the plain value it carries; they assert it in debug
// builds with `assertUnitValue` and never clean it again.
class UnitValue
{
public:
    static UnitValue fromOutside (float raw, float neutral) noexcept
    {
        if (std::isnan (raw))
            return UnitValue (std::isnan (neutral) ? 0.0f : unitValue (neutral));
        if (raw >= 1.0f)
            return UnitValue (1.0f);
        if (raw >= std::numeric_limits<float>::min())
            return UnitValue (raw);
        return UnitValue (0.0f);
    }

    float get() const noexcept { return value; }

private:
    explicit UnitValue (float cleaned) noexcept : value (cleaned) {}

    float value;
};

// A debug build stops at a value no entry has cleaned; a release build trusts it (as every caller is an entry's
// cleaned value or a value the instrument computed inside 0..1).
inline void assertUnitValue ([[maybe_unused]] float v) noexcept
{
    assert (isUnitValue (v));
}
