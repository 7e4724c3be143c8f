#pragma once

#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/drive/DriveEffect.h"

// Waveshaper: the input normalised by its own envelope, wrapped into -1..1 (what passes one end comes back at
// the other), bent by a cubic and scaled back by the envelope, so the number of folds follows the drive and not
// the level; a dry/wet mix. Mix, drive and output move smoothly.
class MorFX_Waveshaper final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        rateParameter = 3,
        outParameter = 4,
    };

    MorFX_Waveshaper();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getEnvelope() const noexcept { return envelope; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float coefficientForSpeed (float speed) const noexcept;

    static constexpr float speedGlideSeconds = 0.02f;

    DriveControl drive, output;
    float envelopeSpeed = 0.0f; // the follower's speed: e^envelopeSpeed per second
    ParameterGlide speedNow;
    float envelopeCoefficient = 0.0f;
    float envelope = 0.01f;
};
