#pragma once

#include "dsp/common/UnitValue.h"
#include "dsp/effects/delays/NuDelayDivisions.h"

#include <algorithm>
#include <cmath>

// The NuDelay's laws from a parameter's normalised value to what it sets: the sound, the text it shows and the
// tail it reports all read them here.
namespace nu_delay_laws
{
// The line holds this many seconds of each channel: a longer synced time is halved until it fits.
inline constexpr float lineSeconds = 4.0f;
// The free time: 1 ms at 0, 4 s at 1, along a square law.
inline constexpr float shortestFreeTimeMs = 1.0f;
inline constexpr float freeTimeSpanMs = 3999.0f;
inline constexpr float secondsPerMillisecond = 0.001f;
// The synced time's values are spread over the divisions this way: the last one takes the top 0.05 %.
inline constexpr float divisionSpread = 19.9f;
// The feedback path's low-pass and the resonant peak's frequency: 100 Hz at 0 to 16 kHz at 1, exponentially.
inline constexpr float lowestFilterHz = 100.0f;
inline constexpr float logOfFilterSpan = 5.0751738f; // ln 160
// The output's low cut: 20 Hz at 0 to 1 kHz at 1, exponentially.
inline constexpr float lowestLowCutHz = 20.0f;
inline constexpr float logOfLowCutSpan = 3.9120231f; // ln 50
// The resonant peak: a bell of this Q whose gain rises from 1 at 0 to 4 (+12 dB) at 1, along a square law.
inline constexpr float peakQ = 0.8f;
inline constexpr float peakGainSpan = 3.0f;
// The peak's frequency is held below this share of the rate, where its design would turn unstable at low rates.
inline constexpr float highestPeakShare = 0.45f;
// The feedback path's limiter holds every echo that leaves the loop at this level.
inline constexpr float limiterCeiling = 0.5f;

inline float freeTimeMs (float v) noexcept
{
    return freeTimeSpanMs * v * v + shortestFreeTimeMs;
}

inline int divisionIndex (float v) noexcept
{
    return std::clamp (static_cast<int> (unitValue (v) * divisionSpread), 0, nuDelayDivisionCount - 1);
}

inline float filterHz (float v) noexcept
{
    return lowestFilterHz * std::exp (v * logOfFilterSpan);
}

inline float lowCutHz (float v) noexcept
{
    return lowestLowCutHz * std::exp (v * logOfLowCutSpan);
}

inline float peakGain (float v) noexcept
{
    return 1.0f + peakGainSpan * v * v;
}

// The settings that decide how long the echoes ring.
struct TailSettings
{
    bool synced = true;
    float time = 0.5f;
    float feedback = 0.5f;
    float lowPass = 0.9f;
    float peakFrequency = 0.5f;
    float peakGain = 0.5f;
    float mix = 1.0f; // the wet gain's parameter ("Gain")
};

// The largest gain of one trip round the loop (the feedback times the most the low-pass and the peak pass of
// any frequency): 1 or more rings for ever, its limiter holding it.
double loopGain (const TailSettings& s) noexcept;

// Seconds between two echoes at `bpm` (synced) or at the free time.
double echoSeconds (const TailSettings& s, double bpm) noexcept;

// Seconds after a full-scale input ends until the echoes have fallen below `floorDb` dBFS for good, or infinity
// when the loop holds them for ever.
double tailSeconds (const TailSettings& s, double bpm, double floorDb) noexcept;
} // namespace nu_delay_laws
