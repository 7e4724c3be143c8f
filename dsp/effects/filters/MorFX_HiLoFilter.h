#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"

// Hi/lo filter: a 6 dB per octave low cut and high cut on both channels, their corners moving smoothly towards
// new settings, and an output gain that glides.
class MorFX_HiLoFilter final : public MorFX
{
public:
    enum Parameter
    {
        outputParameter = 0,
        loCutParameter = 2,
        hiCutParameter = 3,
        slopeParameter = 4,
    };

    MorFX_HiLoFilter();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getLowCutCoefficient() const noexcept { return lowCut.value; }
    float getHighCutCoefficient() const noexcept { return highCut.value; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float outputGain = 1.0f;
    float lowCutTarget = 0.0f, highCutTarget = 1.0f;
    BlockRamp lowCut, highCut;
    float lowState[2] = {}, highState[2] = {};
    ParameterGlide outputNow;
};
