#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptEffect.h"
#include "dsp/effects/modulation/SweptLine.h"

// Three-voice ensemble: the summed input runs into one 50 ms line read by three gliding taps, each swept by
// a slow sine with a faster shimmer on top (9, 8 and 7 times the LFO); the taps' sum goes to both sides and
// the difference of the first two, scaled by Width, spreads them.
class MorFX_Ensemble final : public SweptEffect
{
public:
    enum Parameter
    {
        shimmerIndex = 4,
        widthIndex = 5,
    };

    static constexpr int controlStep = 32;

    MorFX_Ensemble();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getDepthSamples() const noexcept { return depthSamples; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! line.empty(); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void setRate (float v) noexcept;
    void cookDepth() noexcept;
    void controlUpdate() noexcept;

    SweptLine line;
    ControlClock clock;
    GlidingTap taps[3];
    float phase = 0.0f;
    float depthSamples = 0.0f, depthNow = 0.0f;
    float shimmer = 0.0f, shimmerNow = 0.0f;
    float width = 0.0f;
    BlockRamp widthNow;
};
