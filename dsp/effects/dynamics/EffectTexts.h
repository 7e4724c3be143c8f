#pragma once

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"

#include <cmath>
#include <cstddef>

// Texts shared by the dynamics, filter, drive, amp and stereo effects, and readings of typed levels that other
// effects share too.

// "%+.1f dB" of a level in decibels.
inline void writeSignedDecibels (char* text, std::size_t capacity, double decibels)
{
    writeText (text, capacity, "%+.1f dB", decibels);
}

// A number to be shown with `decimals` decimals: one that rounds to nothing is shown as 0, never as "-0".
inline double shownNumber (double x, int decimals) noexcept
{
    return std::fabs (x) <= 0.5 * std::pow (10.0, -decimals) ? 0.0 : x;
}

// "%.0f %%" of 100 times a value.
inline void writePercent (char* text, std::size_t capacity, double value)
{
    writeText (text, capacity, "%.0f %%", 100.0 * value);
}

// The value of a number typed on a scale shown linearly from `low` (at 0) to `high` (at 1), held within 0..1;
// `none` for a text that holds no number.
inline float parseLinearText (const char* text, float low, float high, float none) noexcept
{
    float x = 0.0f;
    return readTextNumber (text, x) ? unitValue ((x - low) / (high - low)) : none;
}

// A recursive detector state that a non-finite value (or one past any signal's reach) has taken over is
// restarted from rest; everything else is kept.
inline float recoveredState (float state, float rest = 0.0f) noexcept
{
    return state > -1.0e6f && state < 1.0e6f ? state : rest;
}
