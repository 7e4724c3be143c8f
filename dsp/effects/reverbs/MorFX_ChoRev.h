#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/reverbs/HallPlateReverb.h"
#include "platform/UnforkedPages.h"

#include <vector>

// A stereo chorus followed by a hall reverb in series. The chorus reads a short mono line at two points that
// sweep in opposite directions along a triangle LFO; the reverb is a complete hall reverb that this effect
// owns, configures through its own parameters and runs on the chorus output. Cho<>Rev shares the overall Mix
// between the chorus and the reverb.
class MorFX_ChoRev final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        rateShadowParameter = 1, // unnamed; cooked like Rate
        rateParameter = 2,
        depthParameter = 3,
        balanceParameter = 4, // Cho<>Rev
        revTimeParameter = 5,
        preDelayParameter = 6,
        dampingParameter = 7,
        loCutParameter = 8,
        hiCutParameter = 9,
    };

    MorFX_ChoRev();

    float getLfoHz() const noexcept { return lfoHz; }
    float getDepthFrames() const noexcept { return depthFrames; }
    float getChorusMix() const noexcept { return chorusMix; }
    const MorFX_HallRev& getReverb() const noexcept { return reverb; }
    // How far each read point trails the write point, in frames.
    float getDelayLeft() const noexcept { return trailing (readLeft) + fractionLeft; }
    float getDelayRight() const noexcept { return trailing (readRight) + fractionRight; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! buffer.empty(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void setLfoRate (float v) noexcept;
    void computeDepth() noexcept;
    void updateReadSpeeds() noexcept;
    float trailing (int read) const noexcept
    {
        const int d = read - writeIndex;
        return static_cast<float> (d < 0 ? d + bufferLength : d);
    }

    vantor::platform::UnforkedVector<float> buffer; // N + 2 cells; cell N mirrors cell 0
    int updateCounter = 1;
    int bufferLength = 0;
    int writeIndex = 0;
    int readLeft = 0, readRight = 0;
    float lfoHz = 1.0f;
    float lfoPhase = 0.0f;
    float lfoStep = 0.0f;
    float baseDelay = 265.6f;
    float depthFrames = 0.0f; // asked for
    float depthNow = 0.0f; // in force: follows depthFrames at a bounded pace
    float chorusMix = 0.5f;
    float fractionLeft = 0.0f, fractionRight = 0.0f;
    float stepLeft = 0.0f, stepRight = 0.0f;
    MorFX_HallRev reverb;
    BlockRamp chorusMixNow;
};
