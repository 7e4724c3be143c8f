#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

// What the four compressors share: the working values of their rows, the knee kept in step with the
// smoothed threshold, slope and knee width, the level-to-gain arithmetic in log10 units and the saturated
// output form.

// Row indexes of the three compressors with "Knee".
namespace compressorRow
{
inline constexpr int dryWet = 0;
inline constexpr int input = 1;
inline constexpr int attack = 2;
inline constexpr int release = 3;
inline constexpr int threshold = 4;
inline constexpr int ratio = 5;
inline constexpr int knee = 6;
inline constexpr int output = 7;
} // namespace compressorRow

// The one-pole coefficient of a 0..1 working value between the fastest and the slowest coefficient.
inline float compressorCoefficient (float slowest, float fastest, float m)
{
    return (fastest - slowest) * (1.0f - m) + slowest;
}

// Working value of a compressor row named `rowName` from its mapped value m; `table` holds Q0..Q3.
float compressorWorkingValue (const char* rowName, float m, const float* table);

// log10 of a detector value; -1000 for 0 or below (and for anything not a number).
float compressorLevel (float e);

// Gain in log10 units of a level L for threshold T and slope s.
float hardKneeGain (float level, float threshold, float slope);
float softKneeGain (float level, float threshold, float slope, const SoftKnee& knee);

// Per-frame linear gains of 64 detector values; any gain that is not finite counts as unity.
void compressorGains (const float* envelope, float* gains, float threshold, float slope, bool soft, const SoftKnee& knee);

// Smooths "Thresh", "Ratio" and "Knee" of a compressor with "Knee" and refreshes the knee when any of them
// moved; then the other five rows. Returns true when the block uses the soft knee.
template <int Count>
bool smoothCompressorParameters (ParameterBlock<Count>& params, SoftKnee& knee, float c)
{
    bool moved = false;
    for (int i : { compressorRow::threshold, compressorRow::ratio, compressorRow::knee })
    {
        const float before = params.smoothed[i];
        if (! (params.smooth (i, c) == before))
            moved = true;
    }
    if (moved)
        setSoftKnee (knee, params.smoothed[compressorRow::threshold], params.smoothed[compressorRow::ratio],
                     params.smoothed[compressorRow::knee]);
    for (int i : { compressorRow::dryWet, compressorRow::input, compressorRow::output, compressorRow::attack,
                   compressorRow::release })
        params.smooth (i, c);
    return params.smoothed[compressorRow::knee] >= 0.5f;
}

template <int Count>
void snapCompressorParameters (ParameterBlock<Count>& params, SoftKnee& knee)
{
    params.snap();
    setSoftKnee (knee, params.smoothed[compressorRow::threshold], params.smoothed[compressorRow::ratio],
                 params.smoothed[compressorRow::knee]);
}

// The saturated output: the gained, processed signal scaled by the mix is clipped, then mixed with the dry
// block (interleaved, replaced by the result).
void saturatedCompressorOutput (float* block, float* left, float* right, const float* gains, float gainProduct,
                                float dryWet);
