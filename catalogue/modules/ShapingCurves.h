#pragma once

#include "catalogue/modules/EffectModule.h"
#include "catalogue/modules/ModuleHelpers.h"

// Shaping curves of the distortions, compressors and saturating delays, and the four-times oversampling
// frame that the distortions wrap around their curve.

// The asymmetric soft clipper: the identity on [-0.65, 0.75], quadratic knees that flatten at about +0.95
// and -0.95, and nearly flat lines beyond 1.15 and below -1.25.
float asymmetricSoftClip (float v);

// The two-sided soft-knee clipper: identity between -negative.kneeLow and positive.kneeLow, a knee on each
// side and then lines of slope 0.001 at +positiveThreshold and -negativeThreshold. Both records are set by
// setSoftKnee with slope 0.001 and a positive threshold.
float softKneeClip (float v, const SoftKnee& positive, const SoftKnee& negative, float positiveThreshold,
                    float negativeThreshold);

// The 16 kHz low-pass at 176400 Hz of the oversampled path; designed once, shared by every instance.
const OversampledLowpassCoefficients& oversamplingLowpass();

// Per-instance state of the oversampling frame; zero after reset.
struct OversamplingState
{
    float previous[2]; // last driven input sample of each channel
    OversampledLowpassState pass1[2];
    OversampledLowpassState pass2[2];
};

// One channel's block at four times the rate: phase p of frame k at 64 * p + k.
inline constexpr int fourPhaseBlockSize = 4 * moduleBlockFrames;

// Drives one channel (input times drive) into a four-phase block by linear interpolation from the previous
// driven sample; the frame reaches the shaper one frame late.
void upsampleFourPhase (float& previous, const float* input, float drive, float* fourPhase);

// The oversampled nonlinearity: upsample, low-pass, shape every sub-sample, low-pass again and keep phase
// 0 of each frame. `left` and `right` are 64 samples each, replaced by the result.
template <class Shape>
void runOversampledShaper (OversamplingState& state, float* left, float* right, float drive, Shape&& shape)
{
    float blocks[2][fourPhaseBlockSize];
    float* channels[2] = { left, right };
    const OversampledLowpassCoefficients& lowpass = oversamplingLowpass();
    for (int c = 0; c < 2; ++c)
        upsampleFourPhase (state.previous[c], channels[c], drive, blocks[c]);
    runOversampledLowpassPair (lowpass, state.pass1[0], blocks[0], state.pass1[1], blocks[1]);
    for (int c = 0; c < 2; ++c)
        for (float& x : blocks[c])
            x = shape (x);
    runOversampledLowpassPair (lowpass, state.pass2[0], blocks[0], state.pass2[1], blocks[1]);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < moduleBlockFrames; ++k)
            channels[c][k] = blocks[c][k];
}
