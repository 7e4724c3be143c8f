#pragma once

#include "dsp/effects/modulation/SweptEffect.h"

// The deep phaser: the mono sum, less its fed-back output, runs through twelve all-pass stages; the left side
// hears the twelfth, the right side one further stage on the eleventh with its own coefficient, swept half a
// cycle away. The input's envelope bends the left sweep toward one end or the other (Env Mod).
class MorFX_DeepPhaser final : public SweptEffect
{
public:
    enum Parameter
    {
        feedbackIndex = 4,
        centreIndex = 5,
        envModIndex = 6,
        envRateIndex = 7,
    };

    static constexpr int controlStep = 32;
    static constexpr int stages = 12;

    MorFX_DeepPhaser();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void controlUpdate() noexcept;

    float state[stages] = {};
    float rightState = 0.0f;
    float feedbackSample = 0.0f;
    float coefficientLeft = 0.0f, coefficientRight = 0.0f, incrementLeft = 0.0f, incrementRight = 0.0f;
    float envelopeSum = 0.0f, envelope = 0.0f;
    int countdown = 1;
    float phase = 0.0f;
    float sweep = 0.0f, centre = 0.0f, feedback = 0.0f, envMod = 0.0f, envRate = 0.0f;
    float upperLimit = 0.45f;
    // What the sweep and the loop play: they follow the cooked values with a 50 ms time constant.
    float sweepNow = 0.0f, centreNow = 0.0f, envModNow = 0.0f, feedbackNow = 0.0f;
    float stepFollower = 1.0f, frameFollower = 1.0f;
};
