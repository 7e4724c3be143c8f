/*
 * Makes a swell that rises towards a copy of the input delayed by one window. Eight all-pass
 * sections spread the mono input across the window, a raw late copy joins them, and four more
 * sections smooth the sum. Time and tempo only move targetWindow; rendering adopts it behind a
 * fade, and not before changeCounter has risen above zero again. The raw stereo history outlives
 * such a change, whereas the mono buffer of the sections is emptied.
 */
#include "dsp/effects/reverbs/WindowFamily.h"

#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/delays/DelayTaps.h"
#include "dsp/effects/reverbs/Lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

MorFX_ReverseVerb::MorFX_ReverseVerb()
    : MorFX (mixSyncRateDepthTable ("Reverse Reverb", { nullptr, nullptr, "Time", "Diffusion", "Wet Mix", "Dry Mix" }))
{
    applyStoredParameters();
}

std::int32_t MorFX_ReverseVerb::countUp (std::int32_t counter, int frames) noexcept
{
    // The sum is formed in 64 bits and held at the 32-bit maximum, which 48 kHz reaches after
    // about 12 hours. A wrapped, negative counter would block window changes, since render wants
    // it above zero.
    const std::int64_t sum = static_cast<std::int64_t> (counter) + std::max (frames, 0);
    return static_cast<std::int32_t> (std::min<std::int64_t> (sum, std::numeric_limits<std::int32_t>::max()));
}

void MorFX_ReverseVerb::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    bufferLength = static_cast<int> (rate);
    resizeAndClear (stereoBuffer, 2 * bufferLength);
    resizeAndClear (monoBuffer, bufferLength);
    diffusionNow.setRate (rate);
    windowDip.setRate (rate, 0.01f);
    delayedRead.setRate (rate, 0.01f);
}

void MorFX_ReverseVerb::afterRate()
{
    window = targetWindow;
    wetGain = wetTarget;
    // A positive count lets the first change of window start without the quarter-second wait.
    changeCounter = 1;
}

void MorFX_ReverseVerb::computeTargetWindow() noexcept
{
    const double last = static_cast<double> (std::max (bufferLength - 1, 1));
    const float time = storedValue (timeParameter);
    double frames;
    if (syncOn())
        frames = halvedToFit (samplesPerBeat() / static_cast<double> (syncDivisionFactor (1.0f - time)), last);
    else
        frames = std::min ((0.98 * time + 0.02) * sampleRate, static_cast<double> (bufferLength));
    targetWindow = static_cast<float> (std::max (frames, 2.0));
    tailLength = static_cast<std::int32_t> (targetWindow);
}

void MorFX_ReverseVerb::applyParameter (int index)
{
    const float m = storedValue (mixParameter);
    switch (index)
    {
        // The cases fall through because Mix scales all three gains, Wet Mix also refreshes the
        // delayed gain, and Dry Mix only that one. Dry Mix thus sets the window-delayed copy, not
        // the direct signal. With all three at 0.5, the direct gain is 0.75, the wet target 0.1
        // and the delayed gain 0.25.
        case mixParameter: dryGain = 1.0f - m * m; [[fallthrough]];
        case wetMixParameter: wetTarget = 0.4f * storedValue (wetMixParameter) * m + 1.0e-8f; [[fallthrough]];
        case dryMixParameter: delayedGain = storedValue (dryMixParameter) * m; break;
        case diffusionParameter: diffusion = 0.45f * storedValue (index) + 0.05f; break;
        case syncParameter:
        case timeParameter: computeTargetWindow(); break;
        default: break;
    }
}

void MorFX_ReverseVerb::applyTempo()
{
    computeTargetWindow();
}

void MorFX_ReverseVerb::computeGeometry() noexcept
{
    const float c = window;
    const int n = std::max (bufferLength, 2);
    const float starts[3] = { 0.15f, 0.1f, 0.035f };
    std::size_t k = 0;
    // Three groups of four lengths, each 0.78 of the last. The first eight add up to about 0.72 of
    // the window, before the late point at 0.85, and all twelve to about 0.82, so the chain stays
    // inside the buffer.
    for (float start : starts)
    {
        float share = start;
        for (int j = 0; j < 4; ++j, ++k)
        {
            sectionLengths[k] = sectionLength (share * c, n);
            share *= 0.78f;
        }
    }
    latePoint = std::clamp (static_cast<int> (0.85f * c), 0, n - 1);
    windowEnd = std::clamp (static_cast<int> (c) - 1, 0, n - 1);
}

void MorFX_ReverseVerb::takeTargetWindow() noexcept
{
    window = targetWindow;
    computeGeometry();
    // Only the sections' buffer holds signal shaped by the old lengths; the stereo buffer holds
    // plain input, which is valid at any delay. The negative count then makes the next change
    // wait: at 48 kHz it starts from -12000.
    std::fill (monoBuffer.begin(), monoBuffer.end(), 0.0f);
    changeCounter = -static_cast<std::int32_t> (sampleRate) / 4;
    wetGain = 0.0f;
    delayedRead.follow (windowEnd, false);
}

void MorFX_ReverseVerb::render (float* frames, int count, double, bool* silent)
{
    if (blockSettles)
    {
        // The first block after a rate change starts with the window and gains configured since.
        window = targetWindow;
        wetGain = wetTarget;
        windowDip.reset();
    }
    computeGeometry();
    // Has to follow computeGeometry, which sets the windowEnd used here.
    if (blockSettles)
        delayedRead.follow (windowEnd, true);
    followTargets (blockSettles, count, { { &dryNow, dryGain }, { &delayedNow, delayedGain } },
                   { { &diffusionNow, diffusion } });

    const int n = bufferLength;
    float* mono = monoBuffer.data();
    float* stereo = stereoBuffer.data();
    for (int i = 0; i < count; ++i)
    {
        // A new window may start once the last one has run a quarter second. The sections' input and the wet
        // signal fade out first; the sections start again empty, and their input fades back in.
        bool startWindow = false;
        const float dip = windowDip.next (targetWindow != window && changeCounter > 0, startWindow);
        if (startWindow)
            takeTargetWindow();
        changeCounter = countUp (changeCounter, 1);

        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        const std::size_t w = static_cast<std::size_t> (writeIndex);
        stereo[2 * w] = xL;
        stereo[2 * w + 1] = xR;

        // Eight sections spread across the window, then the late stereo copy joins, then four more sections.
        int near = writeIndex;
        const float k = diffusionNow.next();
        float z = (xL + xR) * dip;
        for (std::size_t s = 0; s < 8; ++s)
            z = latticeSection (mono, n, near, sectionLengths[s], k, z);
        const std::size_t late = 2 * static_cast<std::size_t> (behind (writeIndex, latePoint, n));
        float e = (2.0f * z + stereo[late] + stereo[late + 1]) * wetGain;
        // Covers one ten-thousandth of the remaining distance per frame, so after a restart from 0
        // the wet signal reaches about 63 % of its target in 10000 frames.
        wetGain += (wetTarget - wetGain) * 1.0e-4f;
        for (std::size_t s = 8; s < 12; ++s)
            e = latticeSection (mono, n, near, sectionLengths[s], 0.5f, e);
        e *= dip;

        // The copy delayed by the whole window, cross-faded from the old window's end after a change.
        const std::size_t end = 2 * static_cast<std::size_t> (behind (writeIndex, delayedRead.delay, n));
        float delayedL = stereo[end], delayedR = stereo[end + 1];
        if (delayedRead.isFading())
        {
            const float share = delayedRead.nextPreviousShare();
            const std::size_t before = 2 * static_cast<std::size_t> (behind (writeIndex, delayedRead.previous, n));
            // The share belongs to the old read point: with 0.8 there, 0.4 at the new one and a
            // share of 0.25, the result is 0.5.
            delayedL += (stereo[before] - delayedL) * share;
            delayedR += (stereo[before + 1] - delayedR) * share;
        }
        frame[0] = delayedL * delayedNow.value + xL * dryNow.value + e;
        frame[1] = delayedR * delayedNow.value + xR * dryNow.value + e;
        dryNow.advance();
        delayedNow.advance();
        stepDown (writeIndex, n);
    }

    // The swell crests late in the window and its final diffuser rings on past it: the effect keeps running
    // while its output still sounds, so that the tail fades out instead of being cut one window after the input.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}

void MorFX_ReverseVerb::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index != timeParameter)
        formatParameterDisplay (index, text, capacity, v);
    else if (syncOn())
        formatSyncDivision (text, capacity, 1.0f - unitValue (v));
    else
        writeText (text, capacity, "%.0f ms", 1000.0 * static_cast<double> (v));
}

float MorFX_ReverseVerb::parseParameterText (int index, const char* text) const
{
    if (index != timeParameter)
        return MorFX::parseParameterText (index, text);
    if (syncOn())
        return parseReversedSyncDivision (text);
    float milliseconds = 0.0f;
    if (! readTextNumber (text, milliseconds))
        return 0.0f;
    // Takes the number as milliseconds, matching the display: 250 gives 0.25.
    return unitValue (milliseconds / 1000.0f);
}
