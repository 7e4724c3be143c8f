#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"

// Shelf EQ: a bass and a treble shelf from one-pole sections on both channels. A boost adds a squared share
// with a low bass corner and a very high treble corner; a cut subtracts a linear share with the corners moved
// inwards. Output and the two shelf gains glide; each shelf changes corner as its gliding gain passes 0, where
// the section is silent.
class MorFX_ShelfEQ final : public MorFX
{
public:
    enum Parameter
    {
        outputParameter = 0,
        bassParameter = 2,
        trebleParameter = 3,
    };

    MorFX_ShelfEQ();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getBassGain() const noexcept { return bassGain; }
    float getTrebleGain() const noexcept { return trebleGain; }
    float getTrebleCoefficient() const noexcept { return trebleCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f;
    float bassGain = 0.0f, trebleGain = 0.0f;
    float bassBoostCoefficient = 0.0f, bassCutCoefficient = 0.0f, trebleBoostCoefficient = 0.0f,
          trebleCutCoefficient = 0.0f;
    float trebleCoefficient = 0.0f;
    float bassState[2] = {}, trebleState[2] = {};
    ParameterGlide outputNow, bassNow, trebleNow;
};
