#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "platform/UnforkedPages.h"

#include <vector>

// The delay-line pitch shifters. Each channel reads its own 1.2 s line through a pair of taps a window apart
// whose offset drifts at the channel's speed and wraps within the window; the two taps cross-fade so that the
// wrap is never heard. A channel's pitch ratio is 1 - speed. A new delay or window cross-fades from the taps'
// old place to the new one over 5 ms.
//
// `MorFX_Detune` shifts the left side slightly down and the right slightly up. `MorFX_Pitch` (sharing the
// engine) shifts each side by up to an octave either way, after a delay (free or tempo-synced) with feedback
// routed between the sides.
class MorFX_Detune : public MorFX
{
public:
    enum Parameter
    {
        mixIndex = 0,
        detuneIndex = 2,
        detuneLatencyIndex = 3,
    };

    MorFX_Detune();
    ~MorFX_Detune() override;

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    float getSpeed (int channel) const noexcept { return speed[channel & 1]; }
    int getWindow() const noexcept { return window; }
    int getDelayOffset() const noexcept { return delayOffset; }

protected:
    // The shifter with the names of `table` (its kinds and defaults are the detune's).
    explicit MorFX_Detune (const ParameterTable& table);

    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (lines[0].empty() || lines[1].empty()); }
    void prepare() override;
    void applyParameter (int index) override;
    void setWindow (float v) noexcept;

    // Feedback sources of the (left line, right line): 0 left, 1 right; routing 2 has no feedback and no delay.
    int routing = 1;
    float speed[2] = {};
    int window = 220;
    int delayOffset = 0;
    float feedback = 0.0f;
    float mix = 0.5f;

private:
    vantor::platform::UnforkedVector<float> lines[2];
    int length = 0;
    int writeIndex = 0;
    float offset[2] = {};
    float lastOutput[2] = {};
    // What the taps play: speed and feedback follow their settings with a 50 ms time constant.
    float speedNow[2] = {};
    float feedbackNow = 0.0f, follower = 1.0f;
    BlockRamp wet, dry;
    // Where the taps read now, and where they read before a change while the output cross-fades from there.
    int readDelay = 0, readWindow = 220;
    int fadeDelay = 0, fadeWindow = 220, fadeRemaining = 0;
    float fadeOffset[2] = {};
    float fadeStep = 0.0f;
    // Each line's feedback source (0 left, 1 right) and whether there is feedback at all, gliding.
    ParameterGlide sourceNow[2], feedbackOnNow;
};

class MorFX_Pitch final : public MorFX_Detune
{
public:
    enum PitchParameter
    {
        syncIndex = 1,
        leftIndex = 2,
        rightIndex = 3,
        latencyIndex = 4,
        delayIndex = 5,
        feedbackIndex = 6,
        routingIndex = 7,
    };

    MorFX_Pitch();
    ~MorFX_Pitch() override;

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

protected:
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeDelay() noexcept;
};
