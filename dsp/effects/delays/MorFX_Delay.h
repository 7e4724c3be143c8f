#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/delays/DelayLine.h"
#include "dsp/effects/delays/DelayTaps.h"
#include "dsp/effects/delays/DiffuserSections.h"

// The tempo-synced delay: one mono buffer fed by the mid of the input, read by a left and a right tap whose
// lengths follow a free time or a tempo division (Balance shortens one of them), with damped feedback from
// the longer tap. A 1.51-second buffer.
class MorFX_Delay : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        syncParameter = 1,
        delayParameter = 2,
        feedbackParameter = 3,
        balanceParameter = 4,
        hfDampParameter = 5,
        diffusionParameter = 6,
    };

    MorFX_Delay();
    ~MorFX_Delay() override;

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    // Buffer length in frames, and the tap lengths the latest settings ask for (the taps reach them by a
    // short cross-fade).
    int getBufferFrames() const noexcept { return line.frames(); }
    int getLeftDelayFrames() const noexcept { return taps.left; }
    int getRightDelayFrames() const noexcept { return taps.right; }
    float getFeedbackGain() const noexcept { return feedback; }
    float getDampingCoefficient() const noexcept { return damping; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! line.empty(); }
    std::int32_t tailRearm() const noexcept override { return tailLength + line.frames(); }
    void afterRate() override;
    void prepare() override;
    // A delay with a buffer of `bufferSeconds`, named `name`, whose taps pass diffuser sections when `diffusedTaps`.
    MorFX_Delay (float bufferSeconds, const char* name, bool diffusedTaps);

    void applyParameter (int index) override;
    void applyTempo() override;
    // Where the taps read the line when each passes its reads through diffuser sections of these lengths
    // (which delay them further by their own lengths).
    TapLengths lineTapsBeforeSections (const DiffuserSections::Lengths& sectionLengths) const noexcept;
    template <bool throughSections>
    void processLine (float* frames, int count) noexcept;
    void computeTaps() noexcept;
    bool syncOn() const noexcept { return storedValue (syncParameter) > 0.5f; }

    const bool diffused = false;
    const float maxSeconds = 1.51f;

private:
    DelayLine line; // mono
    TapLengths taps;
    TapFade tapFade; // in frames behind the line's writer (before the taps' sections, when diffused)
    // While the diffused taps' sections hand over to new lengths, the taps the old sections go on reading: the
    // taps as they were when the hand-over began (a fade they were in goes on to its end; no later change).
    TapFade sectionTapsBefore;
    DiffuserSections leftSections, rightSections;
    float freeFraction = 0.25f;
    float feedback = 0.4975f;
    float damping = 1.0f;
    float filterState = 0.0f;
    float mix = 0.5f;
    BlockRamp wetGain, dryGain;
    ParameterGlide feedbackNow, dampingNow;
};

// The same delay with a 4.01-second buffer.
class MorFX_LongDel final : public MorFX_Delay
{
public:
    MorFX_LongDel();
    // Any index below 0 names the effect (hosts of the long delay have always been answered so).
    void getParameterName (int index, char* text, std::size_t capacity) const override;
};

// The delay with a chain of four all-pass sections after each tap, their lengths set by Diffusion and the
// shorter tap; each tap's delay counts its sections in. The sections have rings of their own, so a change of
// their lengths moves the taps' reads as in the plain delay and cross-fades the sections' own reads.
class MorFX_DiffuserDel final : public MorFX_Delay
{
public:
    MorFX_DiffuserDel();
};
