#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/modulation/ControlClock.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "dsp/effects/modulation/SweptEffect.h"
#include "dsp/effects/modulation/SweptLine.h"

// The effects that sweep taps along a delay line, in the order of their effect ids: the chorus with the space
// chorus, the ensemble, and the two flangers on their shared base. Each is defined in its own source file.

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

// The two flangers. Both channels share one interleaved line (left at the odd entry of a frame, right at the
// even one below it) and one gliding tap; the line is fed with the input plus the negated feedback of the
// last tap output, and the wet tap is subtracted from the dry signal.
//
// `MorFX_Flanger`: a 25 ms line swept by a sine; a sweep that would pass zero delay reflects.
// `MorFX_StepFlange`: a 12 ms line swept by a triangle, plus a stepped (sample-and-hold) offset that jumps at
// the Step Rate (or at a tempo division locked to the song position) and cross-fades from its old position
// over 64 frames.
//
// `FlangerEffect` holds what both share: the line, its tap and the sweep span, the fed-back output and the
// feedback that follows its setting, the block start and the frame's feed and output.
class FlangerEffect : public SweptEffect
{
protected:
    using SweptEffect::SweptEffect;

    bool isPrepared() const noexcept override { return ! line.empty(); }

    // Clears the tap, the fed-back output and the control clock, and sizes the line for `lineFrames` frames (at
    // least 8) with `guards` guard entries.
    void prepareLine (int lineFrames, int guards = 2);
    // Block start: the wet and dry ramps head for their targets; the first block after a rate settles the span
    // and the feedback and places the tap where the sweep is.
    void beginBlock (int count);
    // Feeds the line one frame: the input plus the fed-back last output.
    void feedLine (float inL, float inR) noexcept
    {
        line.write (inL + feedbackNow * lastLeft + 1.0e-8f, inR + feedbackNow * lastRight + 1.0e-8f);
    }
    // Writes the dry signal less the wet tap into the frame, keeps the tap for the feedback and moves the tap,
    // the ramps and the feedback on by a frame.
    void writeFrame (float* frame, float inL, float inR, float tapL, float tapR) noexcept
    {
        lastLeft = tapL;
        lastRight = tapR;
        frame[0] = inL * dry.value - tapL * wet.value;
        frame[1] = inR * dry.value - tapR * wet.value;
        line.advance (tap);
        wet.advance();
        dry.advance();
        feedbackNow += (feedback - feedbackNow) * follower;
    }

    SweptLine line { 2 };
    ControlClock clock;
    GlidingTap tap;
    float lastLeft = 0.0f, lastRight = 0.0f;
    float depthSamples = 0.0f, preDelaySamples = 0.0f;
    SweepSpan span;
    float feedback = 0.0f, feedbackNow = 0.0f, follower = 1.0f;
    bool placeTap = false;
};

class MorFX_Flanger final : public FlangerEffect
{
public:
    enum Parameter
    {
        feedbackIndex = 4,
        preDelayIndex = 5,
    };

    static constexpr int controlStep = 256;

    MorFX_Flanger();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void controlUpdate() noexcept;

    float phase = 0.0f;
};

class MorFX_StepFlange final : public FlangerEffect
{
public:
    enum Parameter
    {
        syncIndex = 1, // in the place of the older Rate
        feedbackIndex = 4,
        preDelayIndex = 5,
        stepRateIndex = 6,
        stepDepthIndex = 7,
    };

    static constexpr int controlStep = 64;

    MorFX_StepFlange();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void controlUpdate() noexcept;
    int offsetIndex (int offset) const noexcept;

    float sweepPhase = 0.0f;
    float stepPhase = 0.0f, stepStep = 0.0f, stepHz = 1.0f, syncFactor = 1.0f;
    bool sync = false;
    int currentOffset = 0, previousOffset = 0; // entries
    float fade = 0.0f, fadeStep = 0.0f;
    float stepDepth = 0.0f;
};
