#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"

#include <atomic>
#include <vector>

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
        float run (MorFX_AmpSim& amp, std::vector<float>& ring, float x, float drive, float treble, int w, int ra,
                   int rb) noexcept;
        bool finite() const noexcept;
    };

    // Puts the stored model's voicing in force.
    void applyVoicing() noexcept;
    // Puts the model and mode asked for in force.
    void takeSwitches() noexcept;
    bool switchWanted() const noexcept;

    std::atomic<const float*> keyTrackPitch { nullptr };
    float lastPitch = -10.0f;
    std::vector<float> cabinetLeft, cabinetRight, feedbackRing;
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
