#pragma once

#include <cstddef>

// Value texts of the engine. The longest texts are 9 characters (formatLevel, "-154.0 dB") and
// 7 characters (formatTime, "32.00 s"); every text is cut to the buffer's capacity.

// "<C>" around the centre, else "L%.0f" / "R%.0f" of the distance from 0.5 in 1/128 steps.
void formatPan (char* buffer, std::size_t capacity, float value);
// "%.0f ms" below 0.5, else "%.2f s", on the curve of timeFromValue.
void formatTime (char* buffer, std::size_t capacity, float value);
// "-oo" below 1e-4, else "%+.1f dB" of 20 log10 (2 x^2).
void formatLevel (char* buffer, std::size_t capacity, float value);

template <std::size_t N>
void formatPan (char (&b)[N], float v)
{
    formatPan (b, N, v);
}
template <std::size_t N>
void formatTime (char (&b)[N], float v)
{
    formatTime (b, N, v);
}
template <std::size_t N>
void formatLevel (char (&b)[N], float v)
{
    formatLevel (b, N, v);
}
