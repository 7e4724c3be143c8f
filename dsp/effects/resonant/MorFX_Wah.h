#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/ChainHandover.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/modulation/ControlClock.h"

// The moving-filter effects, whose filter position comes from a pedal value, an envelope follower and an LFO
// that can lock to the song position. Targets are recomputed every 32 frames.
//
// `MorFX_Wah`: a resonant band-pass ("Auto Wah", "Pedal Wah", "Mod Wah") whose coefficient glides toward the
// position between 1700 Hz and 14900 Hz of coefficient.
// `MorFX_TalkBox`: two formant resonators travelling along a fixed path of nineteen vowels.
class MorFX_Wah final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        syncIndex = 1,
        rateIndex = 2,
        depthIndex = 3,
        pedalIndex = 4,
        modeIndex = 5,
        resoIndex = 6,
        trackingIndex = 7,
    };

    static constexpr int controlStep = 32;

    MorFX_Wah();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getCoefficient() const noexcept { return coefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { envelope = 0.0f; }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void controlUpdate() noexcept;

    struct Channel
    {
        float low = 0.0f, band = 0.0f, state = 0.0f;
    };

    Channel channels[2];
    ControlClock clock;
    float phase = 0.0f, freeStep = 0.0f, syncBasis = 1.0f, step = 0.0f, syncOffset = 4.5f;
    bool sync = false;
    int mode = 0;
    float depth = 0.0f, pedal = 0.0f, damping = 0.415f, tracking = -1.5f, trackRelease = 0.0f, release = 0.0f;
    float envelopeSum = 0.0f, envelope = 0.0f;
    float coefficient = 0.1f;
    float floor = 0.04f, span = 0.3f, glide = 0.034f, inputCoefficient = 0.18f;
    float mix = 0.5f;
    BlockRamp mixNow;
    // The pedal the filter follows: the setting with a 50 ms time constant, so that a step does not click.
    float pedalNow = 0.0f, follower = 1.0f;
};

class MorFX_TalkBox final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        syncIndex = 1,
        rateIndex = 2,
        depthIndex = 3,
        vowelIndex = 4,
        envModIndex = 5,
        attackIndex = 6,
        releaseIndex = 7,
    };

    static constexpr int controlStep = 32;

    MorFX_TalkBox();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    // The formant frequencies (Hz) of the position the filter is heading for.
    float getFirstFormant() const noexcept { return formant1; }
    float getSecondFormant() const noexcept { return formant2; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void tailEnded (int) override { envelopeSum = 0.0f; }
    void applyParameter (int index) override;

private:
    struct Channel
    {
        float low1 = 0.0f, band1 = 0.0f, low2 = 0.0f, band2 = 0.0f;
    };

    // The two formant resonators of both channels at one placement on the vowel path (Env Mod and Vowel).
    struct FormantPair
    {
        Channel channels[2];
        float envMod = 0.0f, vowel = 0.0f;
        // The formants the filters play follow the path with a 50 ms time constant, so that the sweep's and the
        // envelope's movements glide rather than click.
        float formant1Now = 300.0f, formant2Now = 900.0f;
        bool settleFormants = true;
        // The formant coefficients glide over each control step toward the step's targets.
        float c1 = 0.04f, c2 = 0.13f, c1Step = 0.0f, c2Step = 0.0f;
    };

    static float formantFilter (Channel& c, float c1, float c2, float x) noexcept;
    void controlUpdate() noexcept;
    void steer (FormantPair& pair, float envelopeTerm, float tri) noexcept;

    FormantPair pairs[2];
    int live = 0;
    // A new Env Mod or Vowel throws the formants along the path, across the tone they filter: rather than sweep
    // the resonators there (which rings them up on the way), the second pair takes the new placement and the
    // output is handed over to it.
    ChainHandover handover;
    ControlClock clock;
    float phase = 0.0f, freeStep = 0.0f, syncBasis = 1.0f, step = 0.0f;
    bool sync = false;
    float depth = 0.0f, vowel = 0.0f, envMod = 0.0f, attack = 0.0f, release = 0.0f;
    // The sweep's width follows Depth with the formants' time constant: a step widens or narrows the sweep
    // instead of throwing the formants across the path.
    float depthNow = 0.0f;
    float envelopeSum = 0.0f, envelope = 0.0f;
    float formant1 = 300.0f, formant2 = 900.0f;
    float follower = 1.0f;
    float mix = 0.5f;
    BlockRamp wet, dry;
};
