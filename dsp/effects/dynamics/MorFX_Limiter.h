#pragma once

#include "dsp/effects/dynamics/DynamicsEffect.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/dynamics/LevelDetector.h"

// Peak limiter: the input is scaled by a drive, a stereo-linked envelope follows the driven peaks, and above
// 1 the gain G / e holds them at the output level G. A frame louder than the envelope (during the attack, or
// as the envelope sags between the peaks of a wave) is held by its own peak instead, so that the output never
// passes G. Output and drive glide.
class MorFX_Limiter final : public DynamicsEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        attackParameter = 3,
        releaseParameter = 4,
    };

    MorFX_Limiter();

    float getEnvelope() const noexcept { return level.envelope; }
    float getOutputGain() const noexcept { return outputGain; }
    float getDrive() const noexcept { return drive; }

protected:
    bool writeOwnText (int index, double v, char* text, std::size_t capacity) const override;
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { level.reset(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f, drive = 1.0f, attack = 1.0f, release = 1.0f;
    LevelDetector level;
    ParameterGlide outputNow, driveNow;
};
