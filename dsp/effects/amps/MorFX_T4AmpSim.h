#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"

#include <vector>

// Amp-cab simulator: three valve-like stages with a 220 Hz feedback loop, a presence filter and a top boost, a
// bass/mid/treble tone stack, and a cabinet model (three state-variable filters and a two-tap comb) chosen
// from eleven. It fades in from dry to wet over a quarter of a second after every sample-rate change. Drive,
// top boost, the third stage's gain and curve, and the output gain move smoothly.
class MorFX_T4AmpSim final : public MorFX
{
public:
    enum Parameter
    {
        driveParameter = 0,
        softClipParameter = 1,
        topBoostParameter = 2,
        biasParameter = 3,
        feedbackParameter = 4,
        bassParameter = 5,
        midParameter = 6,
        midFreqParameter = 7,
        trebleParameter = 8,
        outputParameter = 9,
        cabParameter = 10,
        stereoParameter = 11,
    };

    MorFX_T4AmpSim();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    int getNumSteps (int index) const override;

    int getTap (int which) const noexcept { return which == 0 ? tap1 : tap2; }
    float getFade() const noexcept { return fade; }
    float getLevelCompensation() const noexcept { return levelCompensation; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (feedbackRing.empty() || cabinetLeft.empty()); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    struct Channel
    {
        float dc1 = 0.0f, dc2 = 0.0f, dc3 = 0.0f, l1 = 0.0f, l2 = 0.0f, h1 = 0.0f, h2 = 0.0f;
        float bl = 0.0f, mb = 0.0f, ml = 0.0f, tb = 0.0f, tl = 0.0f;
        float cb = 0.0f, cl = 0.0f, sb = 0.0f, sl = 0.0f, ob = 0.0f, ol = 0.0f, previousComb = 0.0f;
        bool finite() const noexcept;
    };

    float warp (float c) const noexcept;
    float svf (float hz, float damping) const noexcept;
    void computeDriveSet() noexcept;
    void loadCabinet (int index) noexcept;
    float runChannel (Channel& s, std::vector<float>& ring, float x, float fb, int w, int ra, int rb) noexcept;

    std::vector<float> feedbackRing, cabinetLeft, cabinetRight;
    int feedbackLength = 0, cabinetLength = 0;
    int feedbackWrite = 0, cabinetWrite = 0;
    int feedbackDelay = 0;
    float feedbackFraction = 0.0f;

    // The gains and curve that Drive, Soft Clip, Top Boost, Feedback and Output set ramp toward their targets, so
    // that a step of them does not click.
    BlockRamp drive, topBoost, stageGain, stageCurve, feedbackAmount, output;
    float levelCompensation = 1.0f;
    float stageCoefficient = 0.0f;
    bool stageClamp = false;
    float bias = 0.55f, biasFollower = 0.0f, secondBiasFollower = 0.0f;
    float bassGain = 0.0f, bassCoefficient = 0.0f, midGain = 0.0f, midCoefficient = 0.0f, trebleCoefficient = 0.0f;
    bool stereo = false;
    float fade = 0.0f, fadeIncrement = 0.0f;
    float cab[12] = {};
    float highPassCoefficient = 0.0f, highPassDamping = 0.0f, inputCoefficient = 0.0f, inputDamping = 0.0f;
    float bandGain = 0.0f, highPassGain = 0.0f, tapGain = 0.0f, bodyCoefficient = 0.0f, bodyDamping = 0.0f;
    int tap1 = 1, tap2 = 1;
    float k1 = 0.0f, k60 = 0.0f, k5500 = 0.0f;
    float coefficientRate = 44100.0f;
    Channel left, right;
};
