#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"
#include "platform/UnforkedPages.h"

#include <vector>

// The stereo utilities, in the order of their effect ids: the wider, the enhancer, the width control with the
// plain volume. Each is defined in its own source file.

// Stereo wider: a delayed copy of the side (or mid) signal, weighted in three bands, added to and taken from
// the mid signal, or (in "Haas" mode) the mid on the left and the delayed copy on the right. Output, width and
// band weights glide; Delay and Mode cross-fade.
class MorFX_Stereo final : public MorFX
{
public:
    enum Parameter
    {
        outputParameter = 0,
        delayParameter = 2,
        widthParameter = 3,
        lowParameter = 4,
        midParameter = 5,
        highParameter = 6,
        modeParameter = 7,
    };

    static constexpr int modeCount = 4;

    MorFX_Stereo();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    int getDelayFrames() const noexcept { return delay; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! ring.empty(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    vantor::platform::UnforkedVector<float> ring;
    int ringFrames = 0, writeIndex = 0, delay = 0, mode = 0;
    float outputGain = 1.0f, width = 2.0f, lowGain = 0.0f, midGain = 0.0f, highGain = 0.0f;
    float lowPass1 = 0.0f, lowPass2 = 0.0f, coefficient1 = 0.0f, coefficient2 = 0.0f;
    ParameterGlide outputNow, lowNow, midNow, highNow;
    ParameterGlide midCopyNow, haasNow; // the share of the mid in the copy, the share of the Haas output
    ReadPointFade delayRead;
};

// Stereo enhancer: each channel through up to three first-order all-pass stages whose corners differ between
// left and right by the width factor, which decorrelates the two sides; a pan trim balances them. The pan
// trim glides, and the all-pass coefficients glide slowly (100 ms), since a quick change of phase is heard as a
// blip of pitch. All three stages always run; a new count of stages cross-fades the output from the old count's
// stage to the new one's over 10 ms.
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
    int stagesInUse = 1, stagesBefore = 1;
    float panTrim = 0.35f;
    Stage left[maxStages], right[maxStages];
    ParameterGlide panNow;
    ParameterGlide stageFade; // the share of the stage count in use while it takes over from the one before
};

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
