#pragma once

#include "dsp/effects/drive/DriveEffect.h"

// Overdrive: an even-order shaper on the squared, biased and driven signal, its static offset for a silent input
// taken off, a DC blocker after it, and a dry/wet mix. Every control moves smoothly.
class MorFX_Overdrive final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        biasParameter = 3,
        outParameter = 4,
    };

    MorFX_Overdrive();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    DriveControl drive, bias, biasOffset, output;
    float dc[2] = {};
    float dcCoefficient = 0.0f;
};
