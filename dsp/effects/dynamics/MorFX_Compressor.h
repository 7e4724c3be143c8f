#pragma once

#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/dynamics/LevelDetector.h"

// Single-band compressor: a stereo-linked peak envelope (the larger of |L| and |R|) with a fast attack and a
// release that starts slowly after every attack step and accelerates; above the threshold the gain falls as
// G / (1 + K (e / T - 1)). Output, threshold and ratio glide, so that turning them does not click.
class MorFX_Compressor final : public DynamicsEffect
{
public:
    enum Parameter
    {
        threshParameter = 2,
        ratioParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Compressor();

    float getEnvelope() const noexcept { return level.envelope; }
    float getThreshold() const noexcept { return threshold; }
    float getOutputGain() const noexcept { return outputGain; }
    float getRatioFactor() const noexcept { return ratioFactor; }
    float getAttackCoefficient() const noexcept { return attack; }
    double getReleaseTarget() const noexcept { return releaseTarget; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f, attack = 1.0f, threshold = 0.1f, ratioFactor = 0.15f;
    LevelDetector level;
    // The release multiplier creeps towards its target by (1 - R)^2 per frame at first, far below a float's
    // resolution near 1 for slow releases: both are kept in double, or the envelope would never fall.
    double releaseTarget = 0.0, releaseMultiplier = 0.0;
    ParameterGlide outputNow, inverseThresholdNow, ratioNow;
};
