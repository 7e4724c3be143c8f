#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/drive/DriveControl.h"

// Tube drive: a biased soft (cubic) or hard (linear, limited) stage whose low band is replaced by the dry
// signal and whose top is rolled off, with a dry/wet mix, in mono (the left input to both sides) or stereo.
// Drive, mix and (for instances created with tag 7) the output gain move smoothly; the bias glides; Clip and
// Mode cross-fade from the old curve or channel path to the new one over 5 ms.
class MorFX_TubeDrive final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        driveParameter = 2,
        clipParameter = 3,
        biasParameter = 4,
        hiCutParameter = 5,
        loCutParameter = 6,
        modeParameter = 7,
        gainParameter = 8,
    };

    // The creation tag whose instances use the Gain setting.
    static constexpr int gainTag = 7;

    MorFX_TubeDrive();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void tailEnded (int) override { drive.snap(); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    // The clip curve: hard, soft (`softShare` 1), or a blend of both while Clip cross-fades.
    static float shape (float y, float softShare) noexcept;

    DriveControl drive, mix, gain;
    bool softClip = false, stereo = false;
    float bias = -1.0f, lowCut = 0.0f, highCut = 1.0f;
    float lowState[2] = {}, highState[2] = {};
    ParameterGlide biasNow, softNow, stereoNow;
};
