#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"
#include "dsp/effects/amps/AmpCabinet.h"
#include "platform/UnforkedPages.h"

#include <atomic>
#include <vector>

// The amplifier simulations: the amp simulator and the amp with cabinet. Each is defined in its own source file.

// Amp simulator: a clipped input stage inside a state-variable filter, a two-tap comb for the cabinet, two
// cascaded body filters, a treble tilt, and a feedback loop tuned to the held key that rings at its pitch; eight
// voicings. Mono (both inputs summed, one result to both sides) or stereo. Mix, drive and treble glide; a new
// model or mode fades the amp's sound out to the dry signal and back in.
class MorFX_AmpSim final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        modelParameter = 2,
        driveParameter = 3,
        feedbackParameter = 4,
        trebleParameter = 5,
        modeParameter = 6,
    };

    static constexpr int voicingCount = 8;

    MorFX_AmpSim();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getFeedbackDelay() const noexcept { return feedbackDelay; }
    int getFeedbackRingFrames() const noexcept { return feedbackFrames; }
    int getCombDelay (int tap) const noexcept { return tap == 0 ? delay1 : delay2; }

protected:
    bool isPrepared() const noexcept override { return ! (cabinetLeft.empty() || feedbackRing.empty()); }
    bool passesUntouched() const noexcept override { return mix == 0.0f && mixNow.current() == 0.0f; }
    bool enterBlock (int count, bool* silent) override;
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;
    void afterRate() override;

private:
    struct Channel
    {
        float p1 = 0.0f, p2 = 0.0f, s1 = 0.0f, s2 = 0.0f, previousComb = 0.0f, s3 = 0.0f, s4 = 0.0f;
        float run (MorFX_AmpSim& amp, vantor::platform::UnforkedVector<float>& ring, float x, float drive, float treble,
                   int w, int ra, int rb) noexcept;
        bool finite() const noexcept;
    };

    // Puts the stored model's voicing in force.
    void applyVoicing() noexcept;
    // Puts the model and mode asked for in force.
    void takeSwitches() noexcept;
    bool switchWanted() const noexcept;

    std::atomic<const float*> keyTrackPitch { nullptr };
    float lastPitch = -10.0f;
    vantor::platform::UnforkedVector<float> cabinetLeft, cabinetRight, feedbackRing;
    int cabinetFrames = 0, cabinetWrite = 0;
    int feedbackFrames = 0, feedbackWrite = 0, feedbackDelay = 1;
    float feedbackFraction = 0.0f, feedbackDecay = 0.0f, feedbackAmount = 0.0f;
    float feedbackLowPass = 0.0f, feedbackCoefficient = 0.0f;
    Channel left, right;
    float mix = 0.5f, drive = 1.0f, treble = 0.0f;
    bool stereo = false;
    float outputCoefficient = 0.5f, bodyFeedback = 0.8f, inputDamping = 1.0f, inputCoefficient = 0.0f;
    float bodyCoefficient = 0.0f, gain1 = 0.0f, gain2 = 0.0f;
    int delay1 = 0, delay2 = 0;
    ParameterGlide mixNow, driveNow, trebleNow;
    float voicingWanted = 0.0f, voicingInUse = 0.0f; // model values
    bool stereoInUse = false;
    SwitchDip switchDip;
};

// Amp-cab simulator: three valve-like stages with a 220 Hz feedback loop, a presence filter and a top boost, a
// bass/mid/treble tone stack, and a cabinet model (three state-variable filters and a two-tap comb) chosen
// from eleven. It fades in from dry to wet over a quarter of a second after every sample-rate change. Drive,
// top boost, the third stage's gain and curve, and the output gain move smoothly. A new cabinet runs beside the
// old one while the output cross-fades to it over 10 ms; a switch between mono and stereo moves the inputs and
// the right output between the mono sum and each side over 10 ms.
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

    // The comb taps of the cabinet the latest settings ask for.
    int getTap (int which) const noexcept { return which == 0 ? wantedVoicing.tap1 : wantedVoicing.tap2; }
    float getFade() const noexcept { return fade; }
    float getLevelCompensation() const noexcept { return levelCompensation; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! feedbackRing.empty(); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // The amp's state for one channel, up to the cabinet.
    struct Channel
    {
        float dc1 = 0.0f, dc2 = 0.0f, dc3 = 0.0f, l1 = 0.0f, l2 = 0.0f, h1 = 0.0f, h2 = 0.0f;
        float bl = 0.0f, mb = 0.0f, ml = 0.0f, tb = 0.0f, tl = 0.0f;
        bool finite() const noexcept;
    };

    float warp (float c) const noexcept;
    float svf (float hz, float damping) const noexcept;
    void computeDriveSet() noexcept;
    CabinetVoicing voicingOf (int index) const noexcept;
    // At a block start: a new cabinet and a new stereo mode begin to take over.
    void takeSwitches() noexcept;
    // One sample of one channel through the stages and tone stack (what reaches the cabinet).
    float runAmp (Channel& s, float x, float fb) noexcept;
    // One sample of one channel through the amp and the cabinet in use (cross-faded from the one before by
    // `cabinetShare` below 1): with the cabinet's level for the output, and without it for the feedback loop.
    struct Sample
    {
        float out, fedBack;
    };
    Sample runChannel (Channel& s, int channel, float x, float fb, int write, float cabinetShare) noexcept;

    vantor::platform::UnforkedVector<float> feedbackRing;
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
    float k1 = 0.0f, k60 = 0.0f, k5500 = 0.0f;
    float coefficientRate = 44100.0f;
    Channel left, right;

    // Two cabinet slots (each a left and a right cabinet): the one in use, and the one it takes over from while
    // the cross-fade runs.
    CabinetVoicing wantedVoicing, voicings[2];
    AmpCabinet cabinets[2][2];
    int slotInUse = 0;
    ParameterGlide cabinetFade; // the share of the cabinet in use
    ParameterGlide stereoShare; // 1 in stereo, 0 in mono
    bool rightRunning = false; // the right channel runs: stereo, or on the way to or from it
};
