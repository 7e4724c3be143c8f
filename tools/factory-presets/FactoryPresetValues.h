#pragma once

#include "dsp/effects/delays/NuDelayDivisions.h"

#include <string_view>

// Normalised values of the stepped parameters, each at the value a host's step grid gives for the
// step (step k of n is k / (n - 1)), so that presets and host automation agree.
namespace FactoryPresetValues
{
constexpr float step (int k, int steps)
{
    return (float) k / (float) (steps - 1);
}

inline constexpr float on = 1.0f;
inline constexpr float off = 0.0f;
inline constexpr float split = 0.0f;
inline constexpr float dual = 1.0f;

// A section's three-step octave control: one octave down, as voiced, one octave up.
constexpr float octave (int shift)
{
    return step (shift + 1, 3);
}

// The formant control's 25 steps, -12 to +12.
constexpr float formant (int shift)
{
    return step (shift + 12, 25);
}

// The delay's tempo divisions by their shown text; a text the table lacks fails the build.
constexpr float delayTime (std::string_view text)
{
    for (int i = 0; i < nuDelayDivisionCount; ++i)
        if (text == nuDelayDivisions[i].text)
            return step (i, nuDelayDivisionCount);
    throw "not a delay division";
}

// The tinctor's 32 playback-device profiles, by their place in the profile table.
constexpr float tinctorTimbre (int profile)
{
    return step (profile, 32);
}
} // namespace FactoryPresetValues
