#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"

#include <vector>

// Look-ahead peak limiter: the driven input goes into a delay ring and leaves it seven detection steps later
// under a gain that ramps linearly towards the inverse of a weighted history of step peaks, so that peaks
// leave at or below the output ceiling. The gain drops at once and recovers with an accelerating release.
// Drive and ceiling glide; a new look-ahead cross-fades from the old read point to the new one over 5 ms.
class MorFX_Maximizer final : public MorFX
{
public:
    enum Parameter
    {
        driveParameter = 0,
        syncParameter = 1,
        outputParameter = 2,
        lookAheadParameter = 3,
        releaseParameter = 4,
    };

    MorFX_Maximizer();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getStepFrames() const noexcept { return stepFrames; }
    int getLookAheadFrames() const noexcept { return lookAhead; }
    int getRingFrames() const noexcept { return ringFrames; }
    float getCeiling() const noexcept { return ceiling; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! ring.empty(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    static constexpr int historySize = 8;

    std::vector<float> ring;
    int ringFrames = 0;
    int writeFrame = 0;
    int stepFrames = 1, lookAhead = 7, stepCounter = 0;
    float history[historySize] = {};
    int historySlot = 0;
    float runningPeak = 0.0f, gainRamp = 1.0f, gainIncrement = 0.0f, outputGain = 1.0f, releaseState = 0.0f;
    float drive = 1.0f, ceiling = 1.0f, releaseCoefficient = 0.0f;
    ParameterGlide driveNow, ceilingNow;
    ReadPointFade readPoint;
};
