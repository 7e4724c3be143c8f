#pragma once

#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/delays/LineDelayEffect.h"

#include <atomic>

// The delays on the LineDelayEffect base, in the order of their effect ids: the stereo, ducking and grain
// delays. Each is defined in its own source file.

// The true-stereo delay: each channel has its own line (a 1.5-second buffer of stereo frames); the bipolar
// feedback feeds each channel back into itself (upper half, "L/R") or crosses them into a ping-pong (lower
// half, "R/L"). Sync, Delay and Balance set the taps as in the tempo-synced delay.
class MorFX_StereoDel final : public TapDelayEffect
{
public:
    enum Parameter
    {
        hfDampParameter = 5,
    };

    MorFX_StereoDel();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    // The signed feedback c in -0.99..0.99 and the per-channel loop gains it gives with the balance.
    float getFeedback() const noexcept { return feedback; }
    float getLeftLoopGain() const noexcept { return gainLeft; }
    float getRightLoopGain() const noexcept { return gainRight; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeLoopGains() noexcept;

    float feedback = 0.495f;
    float damping = 1.0f;
    float gainLeft = 0.495f, gainRight = 0.495f;
    float lowPassLeft = 0.0f, lowPassRight = 0.0f;
    // What the audio thread plays: loop gains, damping and the crossing (0 straight, 1 crossed) glide.
    ParameterGlide gainLeftNow, gainRightNow, dampingNow, crossNow;
};

// The ducking delay: the tempo-synced delay's buffer and taps with a wet level that follows an envelope of the
// input, either ducking the echoes while the input is loud (Depth above the middle) or gating them so that
// they sound only while it is loud (below); a low-cut in the feedback path, and a half-level wet mix.
class MorFX_DuckDelay final : public TapDelayEffect
{
public:
    enum Parameter
    {
        loDampParameter = 5,
        hfDampParameter = 6,
        depthParameter = 7,
        threshParameter = 8,
        attackParameter = 9,
        releaseParameter = 10,
    };

    MorFX_DuckDelay();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getThreshold() const noexcept { return threshold; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    std::atomic<const float*> keyTrackPitch { nullptr };
    float feedback = 0.4995f;
    float hfDamping = 1.0f;
    float lowPassState = 0.0f;
    float lowCutState = 0.0f;
    float lowCutCoefficient = 0.0f;
    float lowCutAmount = 0.0f;
    float duckGain = 0.0f;
    float threshold = 0.03f;
    float duckBase = 0.0f;
    float duckTarget = 1.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    ParameterGlide feedbackNow, hfDampingNow, lowCutAmountNow, duckBaseNow;
};

// The granular delay: two read heads (grains) play a three-second mono buffer at a chosen speed (forward or
// reverse, up to double); a new grain starts every grain length and cross-fades with the previous one, and
// can draw its speed, delay and pan from an alternating pattern, a random value, an envelope follower or an
// LFO. The delay can follow the tempo, the grain length the played key.
class MorFX_GrainDel final : public LineDelayEffect
{
public:
    enum Parameter
    {
        grainParameter = 4,
        pitchParameter = 5,
        pitchMod1Parameter = 6,
        pitchMod2Parameter = 7,
        pm2RateParameter = 8,
        delayModParameter = 9,
        panModParameter = 10,
    };

    MorFX_GrainDel();

    void setKeyTrackSource (const float* keyPitch) override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getDelaySeconds() const noexcept { return delaySeconds; }
    // Frames per grain of the grain in force (the last grain start).
    float getGrainFrames() const noexcept { return grainStep < 0.0f ? -1.0f / grainStep : 0.0f; }
    float getGrainIncrement() const noexcept { return incrementA; }
    float getGrainPan() const noexcept { return panA; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeDelay() noexcept;
    void startGrain() noexcept;
    float readAt (float position) const noexcept;

    std::atomic<const float*> keyTrackPitch { nullptr };
    float feedback = 0.4995f;
    float delaySeconds = 0.25f;
    float dcStateLeft = 0.0f, dcStateRight = 0.0f;
    float dcCoefficient = 20.0f / 44100.0f;
    float envelope = 0.0f, envelopeCoefficient = 0.0f;
    float lfoPhase = 0.0f, lfoIncrement = 0.0f;
    float positionA = 100.0f, positionB = 100.0f;
    float incrementA = 0.0f, incrementB = 0.0f;
    float panA = 0.0f, panB = 0.0f;
    float grainPhase = -1.0f, grainStep = -1.0f;
    int alternate = 0;
    ParameterGlide feedbackNow;
};
