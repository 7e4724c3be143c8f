#pragma once

#include "engine/voices/VoiceGenerators.h"

#include <algorithm>

// The analog voice's four-stage ladder: four one-pole stages (each s += g (u + u_prev - 2 s)) in a loop
// whose feedback is taken from the last stage of the previous sample through a soft cubic, so that the
// resonance saturates instead of running away.
namespace voice_ladder
{
// Coefficients from the low-update coefficient X of the control update (at most 3.25) and the damping d.
inline void setCoefficients (VoiceLadder& l, float x, float d) noexcept
{
    const float j = 0.28f * x;
    const float q = (j - 0.366f) * (j - 0.366f);
    l.g = (1.0f - j) * 0.8f * j + j;
    l.k = ((q * 20.0f + 7.0f) * q + 2.5f) * (1.0f - d) * (1.0f - j);
}

// One sample through the ladder with the stage coefficient g; returns the stage heard.
inline float process (VoiceLadder& l, float x, float g) noexcept
{
    float y = l.stage[3];
    if (! (y < 2.0f))
        y = y != y ? 0.0f : 2.0f;
    else if (y <= -2.0f)
        y = -2.0f;
    const float u = (x - (y - 0.083333f * y * y * y) * 1.0576f) * l.k + 2.0f * x;
    float input = u, previous = l.previousInput;
    for (float& s : l.stage)
    {
        const float old = s;
        s += g * (input + previous - 2.0f * s);
        input = s;
        previous = old;
    }
    l.previousInput = u;
    return l.stage[std::clamp (l.output, 0, 3)];
}
} // namespace voice_ladder
