#pragma once

#include "dsp/effects/drive/DriveEffect.h"

#include <cstdint>

// Bit reduction: the input is sampled every H frames and cut to fewer bits (linearly, or in proportion to its
// level in compand mode); between samples the output glides towards the held value along a slope that covers
// 1.5 times the distance per hold period, limited by the slew rate; a dry/wet mix. The mix moves smoothly.
class MorFX_Degrade final : public DriveEffect
{
public:
    enum Parameter
    {
        rateParameter = 2,
        depthParameter = 3,
        slewParameter = 4,
        modeParameter = 5,
    };

    MorFX_Degrade();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    int getHoldFrames() const noexcept { return holdFrames; }
    std::uint32_t getMask() const noexcept { return mask; }
    // The quantised value of one sample, as the held values are taken.
    float quantise (float x) const noexcept;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void rebuildQuantiser() noexcept;

    int holdFrames = 1, holdCounter = 1;
    float slopeScale = 1.5f;
    std::uint32_t mask = 0xffffffffu;
    float addOffset = 0.0f, subtractOffset = 0.0f;
    float slewLimit = 10.0f;
    float level[2] = {}, slope[2] = {};
};
