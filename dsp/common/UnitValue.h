#pragma once

// A normalised value held inside 0..1: values below 0 and NaN give 0, values above 1 (infinity included)
// give 1. Used wherever a parameter value indexes a table or is cooked into a working value.
inline float unitValue (float v) noexcept
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
