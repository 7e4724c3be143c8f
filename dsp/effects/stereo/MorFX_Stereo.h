#pragma once

#include "dsp/effects/MorFX.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"

#include <vector>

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
    std::vector<float> ring;
    int ringFrames = 0, writeIndex = 0, delay = 0, mode = 0;
    float outputGain = 1.0f, width = 2.0f, lowGain = 0.0f, midGain = 0.0f, highGain = 0.0f;
    float lowPass1 = 0.0f, lowPass2 = 0.0f, coefficient1 = 0.0f, coefficient2 = 0.0f;
    ParameterGlide outputNow, lowNow, midNow, highNow;
    ParameterGlide midCopyNow, haasNow; // the share of the mid in the copy, the share of the Haas output
    ReadPointFade delayRead;
};
