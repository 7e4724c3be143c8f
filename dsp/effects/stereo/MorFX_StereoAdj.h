#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"

// Stereo width: the side signal scaled by the width (1 leaves the signal as it is, 0 folds it to mono). The
// width glides.
class MorFX_StereoAdj final : public MorFX
{
public:
    MorFX_StereoAdj();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float width = 0.5f;
    ParameterGlide widthNow;
};

// Volume: a gain of 4 v^2 (unity at the middle) that moves smoothly towards a new setting.
class MorFX_Vol final : public MorFX
{
public:
    MorFX_Vol();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getGain() const noexcept { return gain; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    float target = 1.0f, gain = 1.0f;
};
