#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/delays/DelayLine.h"
#include "dsp/effects/delays/DelayTaps.h"

#include <atomic>

// The ducking delay: the tempo-synced delay's buffer and taps with a wet level that follows an envelope of the
// input, either ducking the echoes while the input is loud (Depth above the middle) or gating them so that
// they sound only while it is loud (below); a low-cut in the feedback path, and a half-level wet mix.
class MorFX_DuckDelay final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        syncParameter = 1,
        delayParameter = 2,
        feedbackParameter = 3,
        balanceParameter = 4,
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
    float parseParameterText (int index, const char* text) const override;

    int getLeftDelayFrames() const noexcept { return taps.left; }
    int getRightDelayFrames() const noexcept { return taps.right; }
    float getThreshold() const noexcept { return threshold; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! line.empty(); }
    std::int32_t tailRearm() const noexcept override { return tailLength + line.frames(); }
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeTaps() noexcept;

    static constexpr float bufferSeconds = 1.51f;

    std::atomic<const float*> keyTrackPitch { nullptr };
    DelayLine line;
    TapLengths taps;
    TapFade tapFade;
    float freeFraction = 0.25f;
    float feedback = 0.4995f;
    float hfDamping = 1.0f;
    float lowPassState = 0.0f;
    float mix = 0.5f;
    float lowCutState = 0.0f;
    float lowCutCoefficient = 0.0f;
    float lowCutAmount = 0.0f;
    float duckGain = 0.0f;
    float threshold = 0.03f;
    float duckBase = 0.0f;
    float duckTarget = 1.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    BlockRamp wetGain, dryGain;
    ParameterGlide feedbackNow, hfDampingNow, lowCutAmountNow, duckBaseNow;
};
