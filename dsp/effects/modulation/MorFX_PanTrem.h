#pragma once

#include "dsp/effects/MorFX.h"

// Tremolo and auto-pan: each channel's gain follows a shaped wave (a trapezoid whose top widens or narrows to
// a pulse with Shape); the right channel's wave is offset by the Phase, so an offset of half a cycle pans.
// Gain targets are recomputed every 256 frames and reached by a straight glide.
class MorFX_PanTrem final : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        rateAlias = 1,
        rateIndex = 2,
        phaseIndex = 3,
        shapeIndex = 4,
    };

    static constexpr int controlStep = 256;

    MorFX_PanTrem();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    // The gain the wave gives at phase x (0 to 2) with the current settings.
    float gainAt (float x) const noexcept;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void controlUpdate() noexcept;

    int countdown = 1;
    float phase = 0.0f, phaseStep = 0.0f;
    float gain[2] = {}, increment[2] = {};
    float depth = 0.5f, offset = 1.0f, shape = -1.5f;
};
