#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"

// Stereo enhancer: each channel through up to three first-order all-pass stages whose corners differ between
// left and right by the width factor, which decorrelates the two sides; a pan trim balances them. The pan
// trim glides, and the all-pass coefficients glide slowly (50 ms), since a quick change of phase is heard as a
// blip of pitch.
class MorFX_StereoEnh final : public MorFX
{
public:
    enum Parameter
    {
        widthParameter = 0,
        stage1Parameter = 2,
        stage2Parameter = 3,
        stage3Parameter = 4,
        stagesParameter = 5,
        panTrimParameter = 6,
    };

    static constexpr int maxStages = 3;

    MorFX_StereoEnh();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getStageCount() const noexcept { return stageCount; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void computeCoefficients() noexcept;

    struct Stage
    {
        float coefficient = 0.0f, previousIn = 0.0f, previousOut = 0.0f;
        ParameterGlide now;
    };

    int stageCount = 1;
    float panTrim = 0.35f;
    Stage left[maxStages], right[maxStages];
    ParameterGlide panNow;
};
