#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"

#include <atomic>

// Vintage filter: a four-stage resonant ladder with saturated feedback and six output taps, its cutoff moved
// by a sine or sample-and-hold LFO and by an envelope that follows the input level or the instrument's keys.
// Modulation runs once per 16 frames. Stereo mode gives each channel its own ladder; mono mode filters the
// left channel twice per frame and sends the result to both sides. The mix glides; resonance and envelope depth
// follow their settings at the control rate, as the cutoff does. A new type cross-fades from the old tap to
// the new one; a new stereo mode fades the filtered signal out and in.
class MorFX_Filter final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        cutoffParameter = 2,
        resoParameter = 3,
        typeParameter = 4,
        lfoRateParameter = 5,
        lfoDepthParameter = 6,
        envDepthParameter = 7,
        envModeParameter = 8,
        attackParameter = 9,
        releaseParameter = 10,
        stereoParameter = 11,
    };

    static constexpr int typeCount = 6;
    static constexpr int envelopeModeCount = 5;

    MorFX_Filter();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getStageCoefficient() const noexcept { return stage; }
    float getEnvelope() const noexcept { return envelope; }
    int getGateState() const noexcept { return gateState; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    struct Ladder
    {
        float x0 = 0.0f, y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f, band = 0.0f, high = 0.0f;
        void clear() noexcept { *this = Ladder(); }
    };

    // One step of the ladder; gives the output tap of the type in force (`typeShare` of it, the rest from the
    // type before, while a new type takes over).
    float runLadder (Ladder& ladder, float x, float offset, float typeShare) const noexcept;
    static float tap (const Ladder& ladder, int tapType) noexcept;
    void controlUpdate() noexcept;
    float targetCutoff() const noexcept;

    std::atomic<const float*> keyTrackPitch { nullptr };
    Ladder left, right;
    float mix = 0.5f;
    float cutoffTarget = 0.0f, cutoffSmoothed = 0.0f;
    float resonance = 0.0f, blockResonance = 0.0f;
    int type = 0;
    bool stereo = false;
    float logRate = 10.694f;
    float lfoHz = 0.05f, lfoIncrement = 0.0f, lfoPhase = 0.0f, sampleHold = 0.0f;
    bool sampleAndHold = true;
    float lfoDepth = 0.0f;
    int envelopeMode = 0;
    float envelopeDepthSmoothed = 0.0f, resonanceSmoothed = 0.0f;
    float envelopeDepth = 0.0f, attack = 1.0f, release = 1.0f, envelope = 0.0f;
    int gateState = 1;
    float energy = 0.0f;
    int controlCounter = 1;
    float stage = 0.0f, feedback = 0.0f, ceiling = 0.5f;
    ParameterGlide mixNow;
    int typeInUse = 0, typeBefore = 0;
    ParameterGlide typeFade; // the share of the type in use while it takes over from the one before
    bool stereoInUse = false;
    SwitchDip stereoDip;
};
