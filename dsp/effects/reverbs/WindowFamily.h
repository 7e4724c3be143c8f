#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/ReadPointFade.h"
#include "dsp/effects/SwitchDip.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <cstdint>
#include <vector>

// The reverbs that sound over a window of time, in the order of their effect ids: the reverse reverb and the
// non-linear (gated) reverb. Each is defined in its own source file.

// The reverse reverb: a dense, swelling tail inside a window whose length follows a free time or a tempo
// division. The mono input runs through a long chain of all-pass sections spread across the window, is joined
// by a stereo copy of the input from late in the window and passes a final diffuser; a copy of the input
// delayed by the whole window can be mixed in. A new window fades the wet signal out over 10 ms, starts the
// swell again empty (it fades in) and waits a quarter second before the next one may start; the delayed copy
// cross-fades to its new read point.
class MorFX_ReverseVerb final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        syncParameter = 1,
        timeParameter = 2,
        diffusionParameter = 3,
        wetMixParameter = 4,
        dryMixParameter = 5,
    };

    MorFX_ReverseVerb();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    // The window in force and the one asked for, in frames.
    float getWindow() const noexcept { return window; }
    float getTargetWindow() const noexcept { return targetWindow; }

    // The change counter after `frames` more frames: it grows, and holds at its largest value instead of
    // wrapping round to a negative count (which would lock out every later window change).
    static std::int32_t countUp (std::int32_t counter, int frames) noexcept;

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (monoBuffer.empty() || stereoBuffer.empty()); }
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    bool syncOn() const noexcept { return storedValue (syncParameter) > 0.5f; }
    void computeTargetWindow() noexcept;
    void computeGeometry() noexcept;
    // Starts the window asked for: the sections begin empty and the wet signal swells in again.
    void takeTargetWindow() noexcept;

    vantor::platform::UnforkedVector<float> stereoBuffer; // interleaved L, R
    vantor::platform::UnforkedVector<float> monoBuffer;
    int bufferLength = 0;
    int writeIndex = 0;
    std::int32_t changeCounter = 1;
    float targetWindow = 22491.0f;
    float window = 22491.0f;
    float diffusion = 0.275f;
    float dryGain = 0.75f;
    float wetTarget = 1.0e-8f;
    float delayedGain = 0.0f;
    float wetGain = 1.0e-8f;
    std::array<int, 12> sectionLengths {};
    int latePoint = 0, windowEnd = 0;
    BlockRamp dryNow, delayedNow;
    ParameterGlide diffusionNow;
    SwitchDip windowDip; // the wet signal around a window change
    ReadPointFade delayedRead; // the delayed copy's read point, the window's end
};

// The non-linear (gated) reverb: the diffused input is summed over a fixed window by running-sum lines, so the
// reverb holds a dense, even level for the gate time and then stops abruptly. The window is a multiple of
// 2520 frames, which every shorter line divides exactly. A Time change restarts the reverb from silence (the
// reverb fades out and in around the restart).
class MorFX_NonLinRev final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        lowEqParameter = 3,
        highEqParameter = 4,
    };

    MorFX_NonLinRev();

    int getGateUnits() const noexcept { return gateUnits; }
    // Lengths of the five lines in frames (line 0 is the plain delay of the whole window).
    std::array<int, 5> getLineLengths() const noexcept;

protected:
    bool isPrepared() const noexcept override { return ! (lines[4].empty() || diffuserBuffer.empty()); }
    void render (float* frames, int count, double position, bool* silent) override;
    void afterRate() override;
    void prepare() override;
    void applyParameter (int index) override;

private:
    void clearState() noexcept;
    // Puts the asked-for gate time in force.
    void takeTime() noexcept;
    std::array<int, 5> lineLengthsFor (int gate) const noexcept;

    bool resetPending = false;
    vantor::platform::UnforkedVector<float> diffuserBuffer;
    std::array<vantor::platform::UnforkedVector<float>, 5> lines;
    int diffuserLength = 0, lineLength = 0;
    int diffuserWrite = 0, lineWrite = 0;
    int gateUnits = 4;
    float highCoefficient = 1.0f, lowPass = 0.0f, lowCoefficient = 0.0f, highPass = 0.0f;
    float diffuserBase = 735.0f;
    float mix = 0.5f;
    std::array<int, 4> diffuserLengths {};
    int unitsInUse = 4;
    float baseInUse = 735.0f;
    SwitchDip restartDip;
    BlockRamp wetGain, dryGain;
    ParameterGlide highNow, lowNow;
};
