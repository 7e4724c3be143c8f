#pragma once

#include "dsp/common/UnitValue.h"

#include <cmath>

// The spring reverb's laws from a parameter's normalised value to what it sets: the sound, the text it shows and
// the tail it reports all read them here.
namespace spring_reverb_laws
{
// The pre-delay: 0 to 250 ms, in proportion.
inline constexpr float longestPreDelaySeconds = 0.25f;
// The tank's feedback gain per trip through a line: 0.5 at 0 to 0.9 at 1, in proportion.
inline constexpr float shortestTankGain = 0.5f;
inline constexpr float tankGainSpan = 0.4f;
// The time the text shows: 1 s at 0 to 10 s at 1, exponentially (a name for the setting, not a measure of the
// decay: see tailSeconds).
inline constexpr float logTen = 2.3025851f;
// The low cut the text shows: 20 Hz to 1 kHz, exponentially; the sound's corner runs 100 Hz to 1.1 kHz along a
// square law.
inline constexpr float shownLowestLowCutHz = 20.0f;
inline constexpr float logFifty = 3.9120231f;
inline constexpr float lowestLowCutHz = 100.0f;
inline constexpr float lowCutSpanHz = 1000.0f;
// The low cut's mix: 3 at 0, falling along a square law to -1 at 1.
inline constexpr float lowCutMixSpan = 4.0f;
// The diffusers' gains: the first two's half the Diffusion; the last two's from 0.25 (at no Time) to 0.4 (at full
// Time), up to twice that at full Diffusion.
inline constexpr float firstDiffusionScale = 0.5f;
inline constexpr float shortestSecondDiffusion = 0.25f;
inline constexpr float secondDiffusionPerTime = 0.15f;
// The wet gain: 0.4 at no width, 0.07 less at full width.
inline constexpr float narrowWetGain = 0.4f;
inline constexpr float wetGainPerWidth = 0.07f;

inline float preDelaySeconds (float v) noexcept
{
    return unitValue (v) * longestPreDelaySeconds;
}

inline float tankGain (float v) noexcept
{
    return tankGainSpan * v + shortestTankGain;
}

inline float shownTimeSeconds (float v) noexcept
{
    return std::exp (v * logTen);
}

inline float shownLowCutHz (float v) noexcept
{
    return shownLowestLowCutHz * std::exp (v * logFifty);
}

inline float lowCutHz (float v) noexcept
{
    return lowCutSpanHz * v * v + lowestLowCutHz;
}

inline float lowCutMix (float v) noexcept
{
    return lowCutMixSpan * (1.0f - v) * (1.0f - v) - 1.0f;
}

inline float firstDiffusion (float diffusion) noexcept
{
    return firstDiffusionScale * diffusion;
}

inline float secondDiffusion (float diffusion, float time) noexcept
{
    return (secondDiffusionPerTime * time + shortestSecondDiffusion) * (diffusion + 1.0f);
}

// The wet gain of the mix and width settings: the dry signal falls with the square of the mix.
inline float dryGain (float mix) noexcept
{
    return 1.0f - mix * mix;
}

inline float wetGain (float mix, float width) noexcept
{
    return (narrowWetGain - wetGainPerWidth * width) * (mix > 0.5f ? 0.5f * mix : mix * mix);
}

// The settings that decide how long the reverb rings.
struct TailSettings
{
    float preDelay = 0.0f;
    float time = 0.0f;
    float width = 0.0f;
    float mix = 0.0f;
};

// Seconds after a full-scale input ends until the reverb's output stays below `floorDb` dBFS.
double tailSeconds (const TailSettings& s, double floorDb) noexcept;
} // namespace spring_reverb_laws
