#pragma once

#include "dsp/effects/Decibels.h"
#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/TimbreProfiles.h"

#include <algorithm>

// The biquad stages a Timbre profile runs at a depth, designed once for the sound and for the tail law that
// reads how much of the vinyl noise they pass.
enum class TimbreStage
{
    highPass1,
    highPass2,
    lowPass1,
    lowPass2,
    colourLowPass, // the vinyl stage's: always on
    band1,
    band2,
    band3,
    band4,
};
inline constexpr int timbreStageCount = 9;

// The profile stages: a high-pass at 10 Hz or a low-pass at 20 kHz passes everything (Depth moves each stage from
// there to the profile's frequency); no stage is designed above this share of the rate (the biquad design's own
// limit), where it would turn unstable.
inline constexpr float openHighPassHz = 10.0f;
inline constexpr float openLowPassHz = 20000.0f;
inline constexpr float highestStageShare = highestBiquadShare;

inline bool isHighPassOn (float hz) noexcept
{
    return hz > 1.0f;
}
inline bool isLowPassOn (float hz) noexcept
{
    return hz < openLowPassHz;
}
inline bool isBandOn (const TimbreBand& band) noexcept
{
    return band.gainDb != 0.0f;
}

// Calls `design (stage, coefficients)` for each stage of the profile that is on at the depth `shaped` (the Depth
// value bent as the effect bends it), at `sampleRate`.
template <typename Design>
void designTimbreStages (const TimbreProfile& p, float shaped, float sampleRate, Design&& design) noexcept
{
    const auto stage = [&] (TimbreStage which, float frequency, float gain, float q, int type)
    { design (which, biquadCoefficients (frequency, gain, q, 1.0f, sampleRate, type)); };
    const auto highPassAt = [&] (float f) { return (f - openHighPassHz) * shaped + openHighPassHz; };
    const auto lowPassAt = [&] (float f) { return openLowPassHz - (openLowPassHz - f) * shaped; };
    const auto bandGain = [&] (const TimbreBand& b) { return gainOfDecibels (shaped * b.gainDb); };

    if (isHighPassOn (p.highPass1))
        stage (TimbreStage::highPass1, highPassAt (p.highPass1), 1.0f, 1.0f, GlidingBiquad::highPass);
    if (isHighPassOn (p.highPass2))
        stage (TimbreStage::highPass2, highPassAt (p.highPass2), 1.0f, 1.0f, GlidingBiquad::highPass);
    if (isLowPassOn (p.lowPass1))
        stage (TimbreStage::lowPass1, lowPassAt (p.lowPass1), 1.0f, 1.0f, GlidingBiquad::lowPass);
    if (isLowPassOn (p.lowPass2))
        stage (TimbreStage::lowPass2, lowPassAt (p.lowPass2), 1.0f, 1.0f, GlidingBiquad::lowPass);
    stage (TimbreStage::colourLowPass, p.colourLowPass, 1.0f, 1.0f, GlidingBiquad::lowPass);

    if (isBandOn (p.band1))
        stage (TimbreStage::band1, p.band1.frequency, bandGain (p.band1), p.band1.q,
               p.band1Shelf ? GlidingBiquad::lowShelf : GlidingBiquad::peaking);
    if (isBandOn (p.band2))
        stage (TimbreStage::band2, p.band2.frequency, bandGain (p.band2), p.band2.q, GlidingBiquad::peaking);
    if (isBandOn (p.band3))
        stage (TimbreStage::band3, p.band3.frequency, bandGain (p.band3), p.band3.q, GlidingBiquad::peaking);
    if (isBandOn (p.band4))
        stage (TimbreStage::band4, p.band4.frequency, bandGain (p.band4), p.band4.q,
               p.band4Shelf ? GlidingBiquad::highShelf : GlidingBiquad::peaking);
}
