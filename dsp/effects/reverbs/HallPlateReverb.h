#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <vector>

// What the hall and the plate reverb share: a pre-delay ring, input band-limiting, a diffuser of lattice
// all-pass sections and a set of recirculating lines, mixed with the dry signal as a crossfade; their
// parameters, texts and rate hand-over.
class HallPlateReverb : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        preDelayParameter = 3,
        hfDampParameter = 4,
        lowEqParameter = 5,
        hiEqParameter = 6,
    };

    int getPreDelayFrames() const noexcept { return preDelayFrames; }
    int getDiffuserSize() const noexcept { return diffuserSize; }
    // Frames from the diffuser's write position to the far end of its last section.
    int getDiffuserSpan() const noexcept;

protected:
    void afterRate() override;
    void prepare() override;
    // `lineCount` recirculating lines of N frames; the diffuser ring holds `diffuserRings` times N frames.
    HallPlateReverb (const float (&defaults)[numParameters], int lineCount, int diffuserRings, const char* name);

    void applyParameter (int index) override;
    // The Time value cooked into the effect's own loop gain.
    virtual void applyTime (float v) = 0;
    // Called at the start of a block that runs: the effect's own glides follow their targets.
    virtual void followOwnTargets (bool settleNow) = 0;

    // Whether the buffers exist; `process` does nothing before.
    bool isPrepared() const noexcept override { return ready; }
    // Start of a block that runs: glides follow their targets (at once on the first block after a rate change).
    void beginBlock (int count) noexcept;
    // The input stage of one frame: pre-delay, band-limiting; gives the diffuser's input.
    float inputStage (float xL, float xR) noexcept;
    // Runs the diffuser's sections (gains and lengths) from its write position on u.
    template <std::size_t Count>
    float diffuse (float u, const std::array<float, Count>& gains) noexcept;
    // Moves every write position down by one frame.
    void advance() noexcept;
    // Ends a frame: writes the crossfade from the dry input to the wet signal by the mix, then moves the mix
    // and every write position on.
    void mixOut (float* frame, float xL, float xR, float wetL, float wetR) noexcept
    {
        const float m = mixNow.value;
        frame[0] = xL + (wetL - xL) * m;
        frame[1] = xR + (wetR - xR) * m;
        mixNow.advance();
        advance();
    }

    vantor::platform::UnforkedVector<float> preDelay, diffuser;
    std::vector<vantor::platform::UnforkedVector<float>> lines;
    int lineSize = 0, lineWrite = 0;
    int diffuserSize = 0, diffuserWrite = 0, diffuserRings = 1;
    int preDelaySize = 0, preDelayWrite = 0, preDelayFrames = 0;
    float baseLength = 3969.0f; // g: 0.09 s of frames
    float mix = 0.5f;
    float highCoefficient = 1.0f, lowPass = 0.0f, lowCoefficient = 0.0f, highPass = 0.0f;
    float hfDampCoefficient = 1.0f;
    std::array<int, 6> diffuserLengths {};
    BlockRamp mixNow;
    ParameterGlide highNow, lowNow;
    ReadPointFade preDelayRead;

private:
    bool ready = false;
};

// Six damped comb filters in parallel, three per side, after a four-section diffuser.
class MorFX_HallRev final : public HallPlateReverb
{
public:
    MorFX_HallRev();

    float getCombGain() const noexcept { return combGain; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyTime (float v) override;
    void followOwnTargets (bool settleNow) override;

private:
    float combGain = -0.78f;
    std::array<float, 6> combStates {};
    std::array<int, 6> combLengths {};
    ParameterGlide combGainNow, dampNow;
};

// A six-section diffuser followed by four recirculating lines mixed back by sums and differences.
class MorFX_PlateRev final : public HallPlateReverb
{
public:
    MorFX_PlateRev();

    float getLoopGain() const noexcept { return loopGain; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyTime (float v) override;
    void followOwnTargets (bool settleNow) override;

private:
    float loopGain = 0.5975f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, a4 = 0.0f;
    std::array<int, 4> tapLengths {};
    ParameterGlide loopGainNow;
};
