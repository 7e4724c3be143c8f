#pragma once

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/MorFX.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

// The nominal time text of the reverbs' Time control: 9.5 v^3 + 0.5 seconds (0.5 s to 10 s), and its reading.
inline void formatReverbTime (char* text, std::size_t capacity, float v)
{
    writeText (text, capacity, "%.2f s", 9.5 * v * v * v + 0.5);
}

inline float parseReverbTime (const char* text)
{
    float seconds = 0.0f;
    if (! readTextNumber (text, seconds))
        return 0.0f;
    const float v = std::cbrt ((seconds - 0.5f) / 9.5f);
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

// A time that grows with the square of the value, shown in milliseconds: `scale` v^2 ms ("%.0f ms", or with
// one decimal when `decimals` is 1), and its reading (sqrt (t / scale) for a positive t, else 0).
inline void formatSquareMilliseconds (char* text, std::size_t capacity, float scale, float v, int decimals = 0)
{
    writeText (text, capacity, decimals == 1 ? "%.1f ms" : "%.0f ms", static_cast<double> (scale) * v * v);
}

inline float parseSquareMilliseconds (const char* text, float scale)
{
    float milliseconds = 0.0f;
    if (! readTextNumber (text, milliseconds) || ! (milliseconds > 0.0f))
        return 0.0f;
    return std::min (std::sqrt (milliseconds / scale), 1.0f);
}

// The Time law of the reverbs as a parameter's text law.
inline constexpr MorFX::TextLaw reverbTimeText { formatReverbTime, parseReverbTime };

// The square-law time of up to `scale` milliseconds, whole milliseconds shown, as a parameter's text law.
template <int scale>
inline constexpr MorFX::TextLaw squareMillisecondsText {
    [] (char* text, std::size_t capacity, float v)
    { formatSquareMilliseconds (text, capacity, static_cast<float> (scale), v); },
    [] (const char* text) { return parseSquareMilliseconds (text, static_cast<float> (scale)); }
};
