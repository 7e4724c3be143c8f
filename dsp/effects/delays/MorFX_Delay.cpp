/*
 * Plays a mono line, fed by the mean of both input channels, through a left and a right tap, with
 * damped feedback taken from the longer tap. Parameter and tempo changes only set target values.
 * At the start of a block, render either settles on those targets or starts gliding to them, and
 * then runs the per-frame loop, with or without diffuser sections. The filter state and the line
 * carry the sound from one block to the next, and the display and parse methods turn values into
 * text and back under the same sync setting and buffer length.
 */
#include "dsp/effects/delays/MorFX_Delay.h"

#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr MorFX::ParameterTable delayTable (const char* name, bool diffused) noexcept
{
    // Both forms share the same kinds and defaults; only the diffused one gives the seventh
    // parameter a name.
    return MorFX::withNames (
        { { MorFX::kindMix, MorFX::kindSync, MorFX::kindRate, MorFX::kindFeedback, MorFX::kindPercent, MorFX::kindHfDamp },
          { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f } },
        name, { nullptr, nullptr, "Delay", nullptr, "Balance", nullptr, diffused ? "Diffusion" : nullptr });
}
} // namespace

MorFX_Delay::MorFX_Delay() : MorFX_Delay (1.51f, "Delay", false) {}

MorFX_Delay::MorFX_Delay (float bufferSeconds, const char* name, bool diffusedTaps)
    : MorFX (delayTable (name, diffusedTaps)), diffused (diffusedTaps), maxSeconds (bufferSeconds)
{
    // A virtual call made during this constructor reaches MorFX_Delay's overrides at most, not
    // those of a class derived from it.
    applyStoredParameters();
}

MorFX_Delay::~MorFX_Delay() = default;

MorFX_LongDel::MorFX_LongDel() : MorFX_Delay (4.01f, "Long Delay", false) {}

MorFX_DiffuserDel::MorFX_DiffuserDel() : MorFX_Delay (1.51f, "Diffuser Delay", true) {}

void MorFX_LongDel::getParameterName (int index, char* text, std::size_t capacity) const
{
    // Indices below -1 are folded onto -1 and the rest pass unchanged: -5 becomes -1, 3 stays 3.
    MorFX_Delay::getParameterName (std::max (index, -1), text, capacity);
}

void MorFX_Delay::prepare()
{
    const float rate = sampleRate;
    filterState = 0.0f;
    // The length is cut to whole frames and is at least 9: 1.51 seconds at 44100 Hz gives 66591
    // frames.
    line.prepare (std::max (9, static_cast<int> (rate * maxSeconds)));
    // The sections are sized by the line's length, so the line has to be prepared first.
    if (diffused)
        for (auto* sections : { &leftSections, &rightSections })
            sections->prepare (line.frames(), rate);

    feedbackNow.setRate (rate);
    dampingNow.setRate (rate);
}

void MorFX_Delay::afterRate()
{
    // The gains start on their targets here instead of ramping from older values. The curves keep
    // both signals strong around the middle: mix 0.5 gives 0.75 wet and 0.75 dry, 0 gives only
    // dry, 1 only wet.
    settle (wetGain, 2.0f * mix - mix * mix);
    settle (dryGain, 1.0f - mix * mix);
}

void MorFX_Delay::applyTempo()
{
    computeTaps();
}

void MorFX_Delay::computeTaps() noexcept
{
    // The result depends on the line's length and the tempo as well as the settings. It is only a
    // target, which render passes to the tap fade, so the reads do not jump when it changes.
    taps = tapsForSettings (syncOn(), storedValue (delayParameter), storedValue (balanceParameter), line.frames(),
                            samplesPerBeat(), freeFraction);
}

void MorFX_Delay::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case syncParameter:
        case delayParameter:
        case balanceParameter: computeTaps(); break;
        // The factor keeps the loop gain below one even at the top of the range, so repeats die
        // away: 0.5 gives 0.4975, 1 gives 0.995.
        case feedbackParameter: feedback = 0.995f * v; break;
        // The coefficient depends on the sample rate, so it holds only for the rate it was
        // computed at.
        case hfDampParameter: damping = hfDampingCoefficient (v, sampleRate); break;
        default: break;
    }
}

void MorFX_Delay::render (float* frames, int count, double, bool* silent)
{
    const float wetTarget = 2.0f * mix - mix * mix;
    const float dryTarget = 1.0f - mix * mix;
    TapLengths lineTaps = taps;
    if (diffused)
    {
        // The shorter tap sets the section lengths for both sides, since left and right sections
        // get the same lengths.
        const auto lengths = DiffuserSections::lengthsFor (storedValue (diffusionParameter),
                                                           std::min (taps.left, taps.right));
        // Taken before follow, which may begin a hand-over; comparing the two states tells a new
        // hand-over from one already running.
        const bool handingOver = leftSections.isHandingOver();
        leftSections.follow (lengths, blockSettles);
        rightSections.follow (lengths, blockSettles);
        lineTaps = lineTapsBeforeSections (lengths);
        // A hand-over that starts here: the old sections keep reading where the taps read so far.
        if (! handingOver && leftSections.isHandingOver())
            sectionTapsBefore = tapFade;
    }
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it.
        settle (wetGain, wetTarget);
        settle (dryGain, dryTarget);
        tapFade.settle (lineTaps);
        feedbackNow.jumpTo (feedback);
        dampingNow.jumpTo (damping);
    }
    else
    {
        toward (wetGain, wetTarget, count);
        toward (dryGain, dryTarget, count);
        // Changed tap lengths are reached by a cross-fade, since moving a read point at once would
        // click.
        tapFade.beginBlock (lineTaps, tapFadeStep (sampleRate));
        feedbackNow.moveTo (feedback);
        dampingNow.moveTo (damping);
    }

    // The form is chosen once per block, so the plain loop is compiled without the section code.
    if (diffused)
        processLine<true> (frames, count);
    else
        processLine<false> (frames, count);

    // The loop works in place, so the frames examined here are the output, not the input.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

TapLengths MorFX_Delay::lineTapsBeforeSections (const DiffuserSections::Lengths& sectionLengths) const noexcept
{
    // The taps read the line before their sections, at least one frame back: a tap shorter than its sections
    // (the shortest delays at the highest Diffusion) is as long as they are and one frame.
    const int through = DiffuserSections::totalOf (sectionLengths);
    // A tap of 1000 frames with 400 frames of sections reads the line at 600; a tap of 300 with
    // 300 frames of sections reads at 1 and so sounds at 301.
    return { std::max (taps.left - through, 1), std::max (taps.right - through, 1) };
}

template <bool throughSections>
void MorFX_Delay::processLine (float* frames, int count) noexcept
{
    float s = filterState;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        // Both inputs are copied first because the outputs overwrite the same frame, and they are
        // bounded before they can enter the feedback loop.
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        const auto reads = tapFade.read ([this] (int length, int) { return line.at (length); });
        float tL = reads.left, tR = reads.right, fedBack = reads.fedBack;
        if constexpr (throughSections)
        {
            // Each tap has its sections; the feedback comes from the longer tap's, as the read does. While the
            // sections hand over, the new ones hear the taps and the old ones the taps as they were (the
            // sections' cross-fade moves the reads over).
            if (leftSections.isHandingOver())
            {
                const auto before = sectionTapsBefore.read ([this] (int length, int) { return line.at (length); });
                sectionTapsBefore.advance();
                tL = leftSections.process (tL, before.left);
                tR = rightSections.process (tR, before.right);
            }
            else
            {
                tL = leftSections.process (tL);
                tR = rightSections.process (tR);
            }
            const auto longer = [&] (const TapLengths& t) { return t.left > t.right ? tL : tR; };
            // While the taps fade, the feedback blends what the old lengths would choose with what
            // the new ones choose. If a Balance change makes the other side the longer one, it
            // moves over gradually: at position 0.25 it is still three quarters the old side.
            fedBack = longer (tapFade.to);
            if (tapFade.fading())
                fedBack = longer (tapFade.from) + (fedBack - longer (tapFade.from)) * tapFade.position;
        }
        // The fade advances only after the feedback blend has used its position, so reads and
        // blend agree within a frame.
        tapFade.advance();

        frame[0] = tL * wetGain.value + xL * dryGain.value;
        frame[1] = tR * wetGain.value + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();

        // A one-pole low-pass: s moves towards input plus feedback by the damping fraction, all
        // the way at 1 and halfway at 0.5. The feedback passes through it on each round, so
        // repeats grow duller. The tiny constant keeps the state from sinking into denormal
        // numbers in silence.
        s += (0.5f * (xL + xR) + 1.0e-8f + feedbackNow.next() * fedBack - s) * dampingNow.next();
        line.write (s);
        line.moveDown();
    }
    filterState = s;
}

void MorFX_Delay::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (index == delayParameter) // free time shows the delay in force, whatever value is asked about
        formatDelayTime (text, capacity, syncOn(), v, storedValue (delayParameter), maxSeconds);
    else if (index == balanceParameter)
        formatBalance (text, capacity, v);
    else
        formatParameterDisplay (index, text, capacity, v);
}

float MorFX_Delay::parseParameterText (int index, const char* text) const
{
    if (index == balanceParameter)
        return parseBalance (text);
    if (index != delayParameter)
        return MorFX::parseParameterText (index, text);
    // Takes the same sync state and longest time as the display, so a shown text is read on the
    // same scale.
    return parseDelayTime (text, syncOn(), maxSeconds);
}
