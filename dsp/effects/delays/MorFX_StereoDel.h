#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/delays/DelayLine.h"
#include "dsp/effects/delays/DelayTaps.h"

// The true-stereo delay: each channel has its own line (a 1.5-second buffer of stereo frames); the bipolar
// feedback feeds each channel back into itself (upper half, "L/R") or crosses them into a ping-pong (lower
// half, "R/L"). Sync, Delay and Balance set the taps as in the tempo-synced delay.
class MorFX_StereoDel final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        syncParameter = 1,
        delayParameter = 2,
        feedbackParameter = 3,
        balanceParameter = 4,
        hfDampParameter = 5,
    };

    MorFX_StereoDel();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    int getLeftDelayFrames() const noexcept { return taps.left; }
    int getRightDelayFrames() const noexcept { return taps.right; }
    // The signed feedback c in -0.99..0.99 and the per-channel loop gains it gives with the balance.
    float getFeedback() const noexcept { return feedback; }
    float getLeftLoopGain() const noexcept { return gainLeft; }
    float getRightLoopGain() const noexcept { return gainRight; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! line.empty(); }
    std::int32_t tailRearm() const noexcept override { return tailLength + line.frames(); }
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeTaps() noexcept;
    void computeLoopGains() noexcept;

    static constexpr float bufferSeconds = 1.5f;

    DelayLine line { 2 }; // stereo frames
    TapLengths taps;
    TapFade tapFade;
    float freeFraction = 0.25f;
    float feedback = 0.495f;
    float damping = 1.0f;
    float gainLeft = 0.495f, gainRight = 0.495f;
    float lowPassLeft = 0.0f, lowPassRight = 0.0f;
    float mix = 0.5f;
    BlockRamp wetGain, dryGain;
    // What the audio thread plays: loop gains, damping and the crossing (0 straight, 1 crossed) glide.
    ParameterGlide gainLeftNow, gainRightNow, dampingNow, crossNow;
};
