/*
 * Supplies the level and gain arithmetic for the compressors. Mapped row values become
 * coefficients, log10 thresholds and slopes; a block of envelope values then passes through
 * compressorLevel and one of the knee functions to become linear gains. The saturated output stage
 * applies such gains to the processed channels and blends them into the block. Nothing here keeps
 * state, so the callers own the envelopes, the knee and the smoothing.
 */
#include "catalogue/modules/CompressorCore.h"

#include "catalogue/modules/ShapingCurves.h"

#include <cmath>
#include <cstring>

float compressorWorkingValue (const char* rowName, float m, const float* table)
{
    if (std::strcmp (rowName, "Attack") == 0)
        return compressorCoefficient (table[0], table[1], m);
    if (std::strcmp (rowName, "Rels") == 0)
        return compressorCoefficient (table[2], table[3], m);
    if (std::strcmp (rowName, "Thresh") == 0 || std::strcmp (rowName, "Knee") == 0)
        return m * 4.0f;
    if (std::strcmp (rowName, "Ratio") == 0)
        return 1.0f / (m * 100.0f + 0.5f);
    return m;
}

float compressorLevel (float e)
{
    // Both comparisons fail for NaN, and the upper bound rejects infinity, so either gives -1000.
    return e > 0.0f && e <= 3.4e38f ? std::log10 (e) : -1000.0f;
}

float hardKneeGain (float level, float threshold, float slope)
{
    const float d = threshold - level;
    // Threshold -1, level -0.5 and slope 0.25 give d = -0.5 and a gain of -0.375, leaving a
    // quarter of the overshoot.
    return d < 0.0f ? d - d * slope : 0.0f;
}

float softKneeGain (float level, float threshold, float slope, const SoftKnee& knee)
{
    const float d = threshold - level;
    const float line = d - d * slope;
    // The quadratic yields the wanted output level; subtracting the input level turns it into a
    // gain.
    const float curve = level > knee.kneeLow ? ((knee.kneeA * level) * level + knee.kneeB * level + knee.kneeC) - level
                                             : 0.0f;
    return level > knee.kneeHigh ? line : curve;
}

void compressorGains (const float* envelope, float* gains, float threshold, float slope, bool soft, const SoftKnee& knee)
{
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        const float level = compressorLevel (envelope[k]);
        const float g = soft ? softKneeGain (level, threshold, slope, knee) : hardKneeGain (level, threshold, slope);
        const auto gain = static_cast<float> (std::pow (10.0, static_cast<double> (g)));
        gains[k] = std::isfinite (gain) ? gain : 1.0f;
    }
}

void saturatedCompressorOutput (float* block, float* left, float* right, const float* gains, float gainProduct,
                                float dryWet)
{
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        // The mix also scales the signal ahead of the clipper, so a lower mix drives it less.
        left[k] = ((gainProduct * gains[k]) * left[k]) * dryWet;
        right[k] = ((gainProduct * gains[k]) * right[k]) * dryWet;
    }
    for (int k = 0; k < moduleBlockFrames; ++k)
        left[k] = asymmetricSoftClip (left[k]);
    for (int k = 0; k < moduleBlockFrames; ++k)
        right[k] = asymmetricSoftClip (right[k]);
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        block[2 * k] = dryWet * left[k] + (1.0f - dryWet) * block[2 * k];
        block[2 * k + 1] = dryWet * right[k] + (1.0f - dryWet) * block[2 * k + 1];
    }
}
