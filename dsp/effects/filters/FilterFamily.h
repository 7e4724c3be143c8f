#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"

#include <atomic>

// The filter effects, in the order of their effect ids: the vintage filter, the shelf EQ, the hi/lo filter and
// the enhancer. Each is defined in its own source file.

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
    // The shares of the envelope in the cutoff and in the LFO rate that the envelope mode asks for.
    float envelopeCutoffShare() const noexcept { return envelopeMode == 3 ? 0.0f : 1.0f; }
    float envelopeRateShare() const noexcept { return envelopeMode >= 3 ? 1.0f : 0.0f; }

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
    // Where the envelope acts (the cutoff, the LFO rate or both) glides over a few milliseconds of control
    // ticks when the envelope mode changes, so that a follower that is up does not move the cutoff at once.
    ParameterGlide envelopeCutoffNow, envelopeRateNow;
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

// Shelf EQ: a bass and a treble shelf from one-pole sections on both channels. A boost adds a squared share
// with a low bass corner and a very high treble corner; a cut subtracts a linear share with the corners moved
// inwards. Output and the two shelf gains glide; each shelf changes corner as its gliding gain passes 0, where
// the section is silent.
class MorFX_ShelfEQ final : public MorFX
{
public:
    enum Parameter
    {
        outputParameter = 0,
        bassParameter = 2,
        trebleParameter = 3,
    };

    MorFX_ShelfEQ();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getBassGain() const noexcept { return bassGain; }
    float getTrebleGain() const noexcept { return trebleGain; }
    float getTrebleCoefficient() const noexcept { return trebleCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f;
    float bassGain = 0.0f, trebleGain = 0.0f;
    float bassBoostCoefficient = 0.0f, bassCutCoefficient = 0.0f, trebleBoostCoefficient = 0.0f,
          trebleCutCoefficient = 0.0f;
    float trebleCoefficient = 0.0f;
    float bassState[2] = {}, trebleState[2] = {};
    ParameterGlide outputNow, bassNow, trebleNow;
};

// Hi/lo filter: a 6 dB per octave low cut and high cut on both channels, their corners moving smoothly towards
// new settings, and an output gain that glides.
class MorFX_HiLoFilter final : public MorFX
{
public:
    enum Parameter
    {
        outputParameter = 0,
        loCutParameter = 2,
        hiCutParameter = 3,
        slopeParameter = 4,
    };

    MorFX_HiLoFilter();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getLowCutCoefficient() const noexcept { return lowCut.value; }
    float getHighCutCoefficient() const noexcept { return highCut.value; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f;
    float lowCutTarget = 0.0f, highCutTarget = 1.0f;
    BlockRamp lowCut, highCut;
    float lowState[2] = {}, highState[2] = {};
    ParameterGlide outputNow;
};

// Enhancer: a high-band exciter built on a state-variable filter per channel, plus a low-band boost from a
// mono low-pass of both channels. The two depths and the high band's tuning glide.
class MorFX_Enhancer final : public MorFX
{
public:
    enum Parameter
    {
        hiDepthParameter = 0,
        hiTuneParameter = 2,
        loDepthParameter = 3,
        loTuneParameter = 4,
    };

    MorFX_Enhancer();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getFilterCoefficient() const noexcept { return filterCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // Frames between new filter settings while Hi Tune glides.
    static constexpr int tuneStretch = 4;

    void tuneFilter (float v) noexcept;
    void renderFrames (float* frames, int count) noexcept;

    float highDepth = 0.0f, tune = 0.5f, filterCoefficient = 0.0f, damping = 0.9f;
    float tuneTarget = 0.5f, tunedAt = -1.0f;
    float lowDepth = 0.0f, lowCoefficient = 0.0f;
    float band[2] = {}, low[2] = {}, previous[2] = {};
    float lowOne = 0.0f, lowTwo = 0.0f;
    ParameterGlide highNow, lowNow, tuneNow;
};
