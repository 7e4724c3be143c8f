#pragma once

#include <algorithm>

// The stored playback-device profiles of the Timbre effect: two high-pass and two low-pass stages, four
// equaliser bands, the colour low-pass of the vinyl stage and an output gain.
struct TimbreBand
{
    float frequency; // Hz
    float gainDb; // 0 disables the band
    float q;
};

struct TimbreProfile
{
    const char* name;
    float highPass1, highPass2; // Hz; 1 or below disables the stage
    float lowPass1, lowPass2; // Hz; 20000 or above disables the stage
    bool band1Shelf; // low shelf instead of peaking
    TimbreBand band1, band2, band3;
    bool band4Shelf; // high shelf instead of peaking
    TimbreBand band4;
    float colourLowPass; // Hz
    float outputGainDb;
};

inline constexpr int numTimbreProfiles = 32;

// The profile of an index; indices outside 0..31 are clamped into the table.
const TimbreProfile& timbreProfile (int index) noexcept;

// The Timbre's Profile law: the profiles spread evenly over the setting, the last one taking its top 0.3 %.
inline constexpr float timbreProfileSpread = 31.9f;
inline int timbreProfileIndex (float v) noexcept
{
    return std::min (static_cast<int> (v * timbreProfileSpread), numTimbreProfiles - 1);
}
