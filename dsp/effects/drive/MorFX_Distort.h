#pragma once

#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/drive/DriveEffect.h"

// Distortion: a one-pole tone filter (its low-pass, or what the low-pass leaves above it) before a cubic
// clipper whose curve the bias bends from a soft to a harder shape, and a dry/wet mix. Drive, bias, output and
// mix move smoothly; Tone crossing its middle cross-fades between the filter's two sides.
class MorFX_Distort final : public DriveEffect
{
public:
    enum Parameter
    {
        driveParameter = 2,
        biasParameter = 3,
        outParameter = 4,
        toneParameter = 5,
    };

    MorFX_Distort();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getToneCoefficient() const noexcept { return toneCoefficient; }
    bool isToneHigh() const noexcept { return toneHigh; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    DriveControl drive, bias, output;
    float toneCoefficient = 1.0f;
    bool toneHigh = false;
    ParameterGlide highSideNow; // the share of the high side
    float toneState[2] = {};
};
