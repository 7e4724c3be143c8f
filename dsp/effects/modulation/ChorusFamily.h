#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/ParameterGlide.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptEffect.h"
#include "dsp/effects/modulation/SweptLine.h"

// The choruses, in the order of their effect ids: the chorus with the space chorus, and the ensemble. Each is
// defined in its own source file.

// The two modulated-delay choruses.
//
// `MorFX_Chorus`: the summed input runs into one 50 ms line read by two gliding taps, the left swept by a
// sine, the right by a cosine 1.41 times faster; the wet taps join the dry channels.
//
// `MorFX_SpaceChorus`: each channel has its own 100 ms line; a crossover keeps the lows dry and sends the highs
// into the line; one triangle LFO sweeps the two taps in opposite directions, and each side hears the
// difference of the two taps.
//
// Both ramp their wet and dry gains over a block, and follow a step of Pre Del or Depth at a bounded speed, so
// that neither clicks.
class MorFX_Chorus : public SweptEffect
{
public:
    enum Parameter
    {
        preDelayIndex = 4,
    };

    static constexpr int controlStep = 256;

    MorFX_Chorus();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getDepthSamples() const noexcept { return depthSamples; }
    float getPreDelaySamples() const noexcept { return preDelaySamples; }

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
    GlidingTap left, right;
    float phaseLeft = 0.0f, phaseRight = 0.0f;
    float depthSamples = 0.0f, preDelaySamples = 1.0f;
    SweepSpan span;
    bool placeTaps = false;
};

class MorFX_SpaceChorus : public SweptEffect
{
public:
    enum Parameter
    {
        preDelayIndex = 4,
        crossoverIndex = 5,
    };

    static constexpr int controlStep = 256;

    MorFX_SpaceChorus();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

    float getDepthSamples() const noexcept { return depthSamples; }
    float getCrossoverCoefficient() const noexcept { return crossover; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (lineLeft.empty() || lineRight.empty()); }
    void prepare() override;
    void applyParameter (int index) override;

private:
    void setRate (float v) noexcept;
    void cookDepth() noexcept;
    void controlUpdate() noexcept;

    SweptLine lineLeft, lineRight; // written together: the taps read both at the same delays
    ControlClock clock;
    GlidingTap left, right;
    float phase = 0.0f;
    float depthSamples = 0.0f, preDelaySamples = 1.0f;
    SweepSpan span;
    float crossover = 0.0f;
    ParameterGlide crossoverNow;
    float bandLeft = 0.0f, lowLeft = 0.0f, bandRight = 0.0f, lowRight = 0.0f;
};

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
