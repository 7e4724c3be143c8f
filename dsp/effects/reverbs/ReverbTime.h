#pragma once

#include "dsp/common/TextBuffer.h"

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
    if (text == nullptr || std::sscanf (text, "%f", &seconds) != 1)
        return 0.0f;
    const float v = std::cbrt ((seconds - 0.5f) / 9.5f);
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}
