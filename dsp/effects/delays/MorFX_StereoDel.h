#pragma once

#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/delays/LineDelayEffect.h"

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
