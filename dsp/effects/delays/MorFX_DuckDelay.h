#pragma once

#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/delays/LineDelayEffect.h"

#include <atomic>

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
