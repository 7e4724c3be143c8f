/*
 * Records a mono sum of the input and the feedback through two tone stages and a short wavering
 * line onto a tape, and plays it back at four head positions. The parameter methods turn stored
 * values into targets: computeTapeLength gives the common length, placeHeads turns it into four
 * delays, and applyVintage sets the tone, wow and compressor coefficients together. render glides
 * towards those targets and cross-fades moved heads. In each frame it reads the heads, forms the
 * output, works out the feedback, and then writes the tape and moves it on.
 */
#include "dsp/effects/delays/MorFX_TapeDel.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/Random.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/delays/DelayTaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MorFX_TapeDel::MorFX_TapeDel()
    : MorFX ({ { kindMix, kindSync, kindDelay, kindFeedback },
               { 0.5f, 0.0f, 0.5f, 0.5f },
               "Tape Delay",
               { nullptr, nullptr, nullptr, nullptr, "Vintage", "Head 1", "Head 2", "Head 3", "Head 4", "Pan 3+4",
                 "Vol 3+4" } })
{
    applyStoredParameters();
}

void MorFX_TapeDel::prepare()
{
    const float rate = sampleRate;
    lowCutState = toneState = 0.0f;
    wowWrite = wowReadIndex = 0;
    wowReadFraction = 0.0f;
    // A step of -1 moves the reader down one cell per frame, level with the writer, which holds
    // the wow delay constant.
    wowStep = -1.0f;
    compressorGain = 1.0f;
    makeSilent (wow, wowCells + 2);
    // Stays zero until applyVintage works it out from the new wowMaxDelay below.
    wowDepth = 0.0f;
    // The wow line holds 256 cells: its delay stays inside them at any rate.
    wowMaxDelay = std::min (rate * 0.0013f, static_cast<float> (wowCells - 2));
    // The longest free time is 2.95 + 0.05 = 3.0 s, so 3.01 s leaves a margin: 132741 against
    // 132300 at 44100 Hz.
    tape.prepare (std::max (9, static_cast<int> (3.01f * rate)));
    for (auto* glide : { &loopGainNow, &headsVolumeNow, &headsPanNow, &colourNow, &lowCutNow, &toneNow, &compressorNow })
        glide->setRate (rate);
}

void MorFX_TapeDel::applyTempo()
{
    if (syncOn)
    {
        // placeHeads reads tapeLength, so the length has to come first. An unsynced length does
        // not depend on the tempo.
        computeTapeLength();
        placeHeads();
    }
}

void MorFX_TapeDel::computeTapeLength() noexcept
{
    // When synced the knob runs backwards through the divisions, hence 1 - d. When free, a square
    // law gives finer control of short times: d = 0.5 is 0.7875 s.
    const float d = storedValue (delayParameter);
    if (syncOn)
        tapeLength = samplesPerBeat() / static_cast<double> (syncDivisionFactor (1.0f - d));
    else
        tapeLength = (2.95 * d * d + 0.05) * sampleRate;
}

void MorFX_TapeDel::placeHeads() noexcept
{
    // The heads sit inside the tape: a length that does not fit is halved until it does.
    const double length = halvedToFit (tapeLength, static_cast<double> (tape.frames() - 1));
    // A head at 0 sits at one eighth of the length and at 1 at its full end; 0.4 on a length of
    // 44100 gives 0.475 * 44100, cut to 20947.
    for (int i = 0; i < headCount; ++i)
        headDelay[static_cast<std::size_t> (i)] = static_cast<int> ((0.875 * storedValue (head1Parameter + i) + 0.125)
                                                                    * length);
    headsPan = 0.5f - 0.5f * storedValue (pan34Parameter);
    const float volume = storedValue (vol34Parameter);
    headsVolume = 2.0f * volume * volume;
}

// At 44100 Hz, moving v from 0 to 1 lowers the tone coefficient from about 0.73 to 0.15, raises
// the low cut's from 0 to about 0.11, and widens the wow step from 0 to about 1.15 cells.
// wowMaxDelay must already fit the current rate.
void MorFX_TapeDel::applyVintage (float v) noexcept
{
    vintage = v;
    lowCutCoefficient = 1.0f - std::exp (-5000.0f * v / sampleRate);
    toneCoefficient = 1.0f - std::exp ((50000.0f * v - 57000.0f) / sampleRate);
    wowDepth = v * wowMaxDelay * 0.02f;
    compressorCoefficient = 1.0f - std::exp (-std::exp (6.9f * v) / sampleRate);
}

void MorFX_TapeDel::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        // The cases that return leave the heads alone; those that break go on to placeHeads, which
        // also serves the head, pan and volume parameters.
        case mixParameter: mix = v; return;
        case feedbackParameter: feedback = 0.25f * v * v; return;
        case vintageParameter: applyVintage (v); return;
        case syncParameter:
            syncOn = v > 0.5f;
            computeTapeLength();
            break;
        case delayParameter: computeTapeLength(); break;
        default: break;
    }
    placeHeads();
}

void MorFX_TapeDel::render (float* frames, int count, double, bool* silent)
{
    const float colour = 1.0f + vintage * vintage;
    const float wetTarget = mix * 0.25f;
    const float dryTarget = 1.0f - mix * mix;
    const float loopGain = feedback;
    followTargets (blockSettles, count, { { &wetGain, wetTarget }, { &dryGain, dryTarget } },
                   { { &loopGainNow, loopGain },
                     { &headsVolumeNow, headsVolume },
                     { &headsPanNow, headsPan },
                     { &colourNow, colour },
                     { &lowCutNow, lowCutCoefficient },
                     { &toneNow, toneCoefficient },
                     { &compressorNow, compressorCoefficient } });
    if (blockSettles)
    {
        // With no fade to play, both sets of reads are the current head positions.
        fadeFrom = fadeTo = headDelay;
        fadePosition = 1.0f;
    }
    else if (fadePosition >= 1.0f && fadeTo != headDelay)
    {
        // A new fade starts only once the last one has ended. Replacing fadeFrom halfway would
        // make the sound jump, so a head moved meanwhile is picked up by a later block.
        fadeFrom = fadeTo;
        fadeTo = headDelay;
        fadePosition = 0.0f;
    }
    const float fadeStep = tapFadeStep (sampleRate);

    float* line = wow.data();
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        float h[headCount];
        for (int k = 0; k < headCount; ++k)
            h[k] = tape.at (fadeTo[static_cast<std::size_t> (k)]);
        // The old positions are read only while a fade runs; at 0.25 a head is three quarters old
        // and one quarter new.
        if (fadePosition < 1.0f)
        {
            for (int k = 0; k < headCount; ++k)
            {
                const float old = tape.at (fadeFrom[static_cast<std::size_t> (k)]);
                h[k] = old + (h[k] - old) * fadePosition;
            }
            fadePosition = std::min (fadePosition + fadeStep, 1.0f);
        }

        const float pair = h[2] + h[3];
        // At a pan of 0.5 heads 3 and 4 are equal on both sides; at 0 head 4 is left and head 3
        // right. The right side takes pair - c, so their sum stays the same.
        const float c = h[3] + (h[2] - h[3]) * headsPanNow.next();
        const float volume = headsVolumeNow.next();
        const float tint = colourNow.next();
        const float wet = wetGain.value * tint;
        frame[0] = (volume * c + h[1]) * wet + xL * dryGain.value;
        frame[1] = (volume * (pair - c) + h[0]) * wet + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();

        const float f3 = 3.0f * std::fabs (pair);
        // The divisor climbs towards f3 while f3 is above it and otherwise falls back to 1, so it
        // never boosts. A steady pair of 0.5 settles at 1.5 and feeds back a third, before tint
        // and loop gain.
        const float target = f3 > compressorGain ? f3 : 1.0f;
        compressorGain -= (compressorGain - target) * compressorNow.next();
        const float f = pair * tint * loopGainNow.next() / compressorGain;

        const float u = lowCutStep (lowCutState, xL + xR + f, lowCutNow.next(), sampleTime);
        toneState += (u + f - toneState) * toneNow.next() + 1.0e-8f;

        line[wowWrite] = toneState;
        // The writer wraps every 256 frames, having just filled cell 0, so the reader's position p
        // is then its delay in frames.
        if (--wowWrite < 0)
        {
            wowWrite = wowCells - 1;
            // The guard cell repeats cell 0, so interpolating from cell 255 needs no wrap.
            line[wowCells] = line[0];
            const float p = static_cast<float> (wowReadIndex) + wowReadFraction;
            const float t = std::clamp (p + randomBipolar() * wowDepth, 1.0f, std::max (1.0f, wowMaxDelay));
            // Reaches delay t at the next wrap: from p = 20 to t = 21 the step is 1/256 - 1, and
            // 256 steps lead to -235, which wraps to 21.
            wowStep = (t - p) / static_cast<float> (wowCells) - 1.0f;
        }
        wowReadFraction += wowStep;
        for (int guard = 0; wowReadFraction < 0.0f && guard < 4; ++guard)
        {
            // Each borrow moves the reader down one cell: 0.3 - 0.996 = -0.696 becomes 0.304 in
            // the cell below. The guard count bounds the loop whatever the step is.
            wowReadFraction += 1.0f;
            wowReadIndex = wowReadIndex == 0 ? wowCells - 1 : wowReadIndex - 1;
        }
        wowReadFraction = std::clamp (wowReadFraction, 0.0f, 1.0f);
        const float a = line[wowReadIndex];
        tape.write (a + (line[wowReadIndex + 1] - a) * wowReadFraction);
        tape.moveDown();
    }
    if (fadePosition >= 1.0f)
        fadeFrom = fadeTo;

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_TapeDel::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        case syncParameter: copyText (text, capacity, v > 0.5f ? "ON" : "OFF"); break;
        case delayParameter:
            if (storedValue (syncParameter) > 0.5f)
                formatSyncDivision (text, capacity, 1.0f - unitValue (v));
            else
            {
                const double d = storedValue (delayParameter);
                writeText (text, capacity, "%.3f s", 2.95 * d * d + 0.05);
            }
            break;
        // Mirrors the share in placeHeads: a stored 0.4 shows 47.5 %, the head's place along the
        // tape length.
        case 5:
        case 6:
        case 7:
        case 8: writeText (text, capacity, "%.1f %%", static_cast<double> (87.5f * v + 12.5f)); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

// The Delay text reads back as the division or in seconds, the heads in percent, as they are shown.
float MorFX_TapeDel::parseParameterText (int index, const char* text) const
{
    if (index >= 5 && index <= 8) // the heads' levels, 12.5 to 100 %
        return parseLinearText (text, 12.5f, 100.0f, 0.0f);
    if (index != delayParameter)
        return MorFX::parseParameterText (index, text);
    if (storedValue (syncParameter) > 0.5f)
        return parseReversedSyncDivision (text);
    float seconds = 0.0f;
    if (! readTextNumber (text, seconds))
        return 0.0f;
    // Undoes the square law: 0.7875 s gives 0.25 and so 0.5. Times up to 0.05 s give 0, which
    // keeps negative values from the square root, and times above 3 s give 1.
    const float b = (seconds - 0.05f) / 2.95f;
    return b > 0.0f ? std::min (std::sqrt (b), 1.0f) : 0.0f;
}
