#include "catalogue/modules/ShapingCurves.h"

float asymmetricSoftClip (float v)
{
    if (v > -1.0e-16f && v < 1.0e-16f)
        v = 0.0f;
    const float candidates[5] = {
        v,
        2.8748124f * v + (-1.249875f) * v * v - 0.70305467f,
        0.0001f * v + 0.95f,
        2.083225f * v - (-0.83325005f) * v * v - (-0.35204816f),
        0.0001f * v - 0.95f,
    };
    const int index = (v > 1.15f ? 1 : 0) + (v < -0.65f ? 3 : 0) + (v < -1.25f ? 1 : 0) + (v > 0.75f ? 1 : 0);
    return candidates[index];
}

float softKneeClip (float v, const SoftKnee& positive, const SoftKnee& negative, float positiveThreshold,
                    float negativeThreshold)
{
    const float candidates[5] = {
        v,
        positive.kneeA * v * v + positive.kneeB * v + positive.kneeC,
        0.001f * v + positiveThreshold,
        (-negative.kneeA) * v * v + negative.kneeB * v + (-negative.kneeC),
        0.001f * v - negativeThreshold,
    };
    const int index = (v < -negative.kneeLow ? 3 : 0) + (v < -negative.kneeHigh ? 1 : 0)
                      + (v > positive.kneeLow ? 1 : 0) + (v > positive.kneeHigh ? 1 : 0);
    return candidates[index];
}

const OversampledLowpassCoefficients& oversamplingLowpass()
{
    static const OversampledLowpassCoefficients coefficients = designOversampledLowpass (16000.0f);
    return coefficients;
}

void upsampleFourPhase (float& previous, const float* input, float drive, float* fourPhase)
{
    float p = previous;
    for (int k = 0; k < moduleBlockFrames; ++k)
    {
        const float x = drive * input[k];
        fourPhase[k] = p;
        fourPhase[moduleBlockFrames + k] = 0.25f * x + 0.75f * p;
        fourPhase[2 * moduleBlockFrames + k] = 0.5f * x + 0.5f * p;
        fourPhase[3 * moduleBlockFrames + k] = 0.75f * x + 0.25f * p;
        p = x;
    }
    previous = p;
}
