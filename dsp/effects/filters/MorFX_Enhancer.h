#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"

// Enhancer: a high-band exciter built on a state-variable filter per channel, plus a low-band boost from a
// mono low-pass of both channels. The two depths and the high band's tuning glide.
class MorFX_Enhancer final : public MorFX
{
public:
    enum Parameter
    {
        hiDepthParameter = 0,
        hiTuneParameter = 2,
        loDepthParameter = 3,
        loTuneParameter = 4,
    };

    MorFX_Enhancer();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getFilterCoefficient() const noexcept { return filterCoefficient; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // Frames between new filter settings while Hi Tune glides.
    static constexpr int tuneStretch = 4;

    void tuneFilter (float v) noexcept;
    void renderFrames (float* frames, int count) noexcept;

    float highDepth = 0.0f, tune = 0.5f, filterCoefficient = 0.0f, damping = 0.9f;
    float tuneTarget = 0.5f, tunedAt = -1.0f;
    float lowDepth = 0.0f, lowCoefficient = 0.0f;
    float band[2] = {}, low[2] = {}, previous[2] = {};
    float lowOne = 0.0f, lowTwo = 0.0f;
    ParameterGlide highNow, lowNow, tuneNow;
};
