#pragma once

#include "catalogue/framework/DspNode.h"
#include "catalogue/framework/SmoothedBiquad.h"
#include "catalogue/framework/SquareWaveFilter.h"
#include "catalogue/framework/WorkBuffer.h"

#include <cstdint>

namespace Halden::T4M
{
// Stereo square-wave clipper: high-passes the input, replaces each channel by a square wave that follows the
// sign of a tracked difference signal at the level of the input's envelope, optionally smooths it with the
// twice-oversampled square-wave filter, filters the result again and mixes it with the dry input.
// prepare must run before the first process; the owner serialises all calls.
class DiodeClip : public T4Effect
{
public:
    enum Parameter
    {
        inputHighPassParameter = 0,
        envelopeRateParameter,
        outputHighPassParameter,
        outputLowPassParameter,
        wideParameter,
        soloParameter,
        oversamplingParameter,
        levelParameter
    };

    DiodeClip (uint64_t tag, T4HostContext* context);
    ~DiodeClip() override;

    bool prepare (T4HostContext* context) override;
    // in and out hold two channel pointers each and may be the same arrays.
    void process (float** in, float** out, int count, int* flags, int offset) override;
    void setParameter (int index, float value) override;

    // Derived state, for the owner's diagnostics and tests.
    float getEnvelopeCoefficient() const noexcept { return envCoeff; }
    float getLevelTarget() const noexcept { return levelTarget; }
    float getHoldLength() const noexcept { return holdLength; }
    float getHoldMax() const noexcept { return holdMax; }
    int32_t getHoldUpdatePeriod() const noexcept { return holdUpdatePeriod; }
    float getTrackCoefficient() const noexcept { return trackCoeff; }
    float getQuantiserOffset() const noexcept { return quantOffset; }
    const SquareWaveFilter& getSquareWaveFilter() const noexcept { return squareFilter; }

private:
    void processFrames (float** in, float** out, int count, int offset);
    void recoverNonFiniteState();
    float plainValueOf (int index) const;

    WorkBuffer bufferLeft, bufferRight;
    SmoothedBiquad inputHighPass1, inputHighPass2, outputHighPass, outputLowPass;
    SquareWaveFilter squareFilter;
    float envLeft = 1.0e-8f, envRight = 1.0e-8f;
    float levelTarget = 0.0f;
    float levelCurrent = 0.0f;
    float envCoeff = 0.0f;
    bool invertRight = false;
    bool oversample = false;
    float dryGain = 1.0f;
    float prevDiffLeft = 0.0f, prevDiffRight = 0.0f;
    int32_t holdUpdateCounter = 1;
    int32_t holdUpdatePeriod = 0;
    float quantOffset = 0.0f;
    float quantScale = 0.0f;
    float quantStep = 0.0f;
    float holdPhase = 0.5f;
    float holdLogLength = 0.0f;
    float holdLength = 1.0f;
    float holdMax = 1.0f;
    float heldLeft = 0.0f, heldRight = 0.0f;
    float trackLeft = 0.0f, trackRight = 0.0f;
    float trackCoeff = 0.0f;
};
} // namespace Halden::T4M
