#pragma once

#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/dynamics/LevelDetector.h"

#include <atomic>

// Punch compressor: a stereo-linked peak follower with a fixed fast decay, a gain law t = a / p + b above the
// threshold (continuous at the threshold), a gain state that rises with the release coefficient and falls
// with the attack coefficient, and a make-up gain (the output level times the law's own make-up). Output,
// drive and ratio change the law, which is worked out again on the audio side at the next block; the law's
// values and the output level glide, and the gain state absorbs a step of the law's make-up.
class MorFX_Punch final : public DynamicsEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        ratioParameter = 3,
        attackParameter = 4,
        releaseParameter = 5,
    };

    MorFX_Punch();

    float getThreshold() const noexcept { return threshold; }
    float getMakeUp() const noexcept { return outputGain * lawMakeUp; }
    float getGainState() const noexcept { return gainState; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    // The tail has ended: the peak follower and the gain come to rest, so the next note meets the punch as the
    // first one did.
    void tailEnded (int) override
    {
        level.reset();
        gainState = 1.0f;
    }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeLaw() noexcept;

    int changeCounter = 0;
    int counterSeen = 0;
    LevelDetector level;
    float peakDecay = 0.99f;
    float threshold = 0.25f, lawA = 0.0f, lawB = 1.0f;
    float gainState = 1.0f;
    float releaseCoefficient = 0.99f, attackCoefficient = 0.99f;
    float outputGain = 1.0f, lawMakeUp = 1.0f;
    ParameterGlide thresholdNow, lawANow, lawBNow, outputNow;
};
