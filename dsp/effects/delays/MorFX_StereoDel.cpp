/*
 * Turns stored parameters into taps, loop gains and a damping coefficient, and plays them as a
 * two-channel feedback delay. applyParameter works out the targets, and render hands them to ramps
 * and glides before its frame loop. For each frame the taps are read, swapped between the channels
 * as far as the crossing says, scaled, summed with the input, low-passed and written back. Delay
 * times come from the inherited computeTaps; the loop gains and the crossing are worked out here.
 */
#include "dsp/effects/delays/LineDelayFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MorFX_StereoDel::MorFX_StereoDel()
    : TapDelayEffect (readingShownTexts ({ { kindMix, kindSync, kindRate, kindFeedback, kindPercent, kindHfDamp },
                                           { 0.5f, 0.0f, 0.5f, 0.75f, 0.5f, 1.0f },
                                           "Stereo Delay",
                                           { nullptr, nullptr, "Delay", nullptr, "Balance", "HF Damp" } },
                                         { 3 }),
                      DelayLine { 2 }, 1.5f)
{
    // Called from this constructor, where virtual calls already reach this class's own
    // applyParameter.
    applyStoredParameters();
}

void MorFX_StereoDel::prepare()
{
    const float rate = sampleRate;
    // Filter memory left from an earlier run would otherwise sound in the first frames.
    lowPassLeft = lowPassRight = 0.0f;
    prepareLine();
    for (auto* glide : { &gainLeftNow, &gainRightNow, &dampingNow, &crossNow })
        glide->setRate (rate);
}

void MorFX_StereoDel::computeLoopGains() noexcept
{
    const float g = std::fabs (feedback);
    gainLeft = gainRight = g;
    if (feedback > 0.0f)
    {
        // The shorter channel loses as much level per second as the longer one.
        const float o = storedValue (balanceParameter) - 0.5f;
        // With g = 0.64 and balance 0.75, o is 0.25 and the right gain becomes 0.64 + (0.8 - 0.64)
        // * 0.5 = 0.72, while the left keeps 0.64. At either end of the balance the lift reaches
        // the square root of g, still below 1.
        const float lifted = g + (std::sqrt (g) - g) * 2.0f * std::fabs (o);
        if (o > 0.0f)
            gainRight = lifted;
        else
            gainLeft = lifted;
    }
}

void MorFX_StereoDel::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case syncParameter:
        case delayParameter: computeTaps(); break;
        // Balance also decides which loop gain is lifted and how far, so both results must follow
        // it.
        case balanceParameter:
            computeTaps();
            computeLoopGains();
            break;
        case feedbackParameter:
            // 0.75 gives 0.495, 0.5 gives 0 and 0.25 gives -0.495; the ends stop at 0.99, short of
            // unity gain.
            feedback = 1.98f * v - 0.99f;
            computeLoopGains();
            break;
        case hfDampParameter: damping = hfDampingCoefficient (v, sampleRate); break;
        default: break;
    }
}

void MorFX_StereoDel::render (float* frames, int count, double, bool* silent)
{
    // Mix 0 is dry only, 1 is wet only, and 0.5 gives 0.75 to both.
    const float wetTarget = 2.0f * mix - mix * mix;
    const float dryTarget = 1.0f - mix * mix;
    const float crossTarget = feedback > 0.0f ? 0.0f : 1.0f;
    followTargets (
        blockSettles, count, { { &wetGain, wetTarget }, { &dryGain, dryTarget } },
        { { &gainLeftNow, gainLeft }, { &gainRightNow, gainRight }, { &dampingNow, damping }, { &crossNow, crossTarget } });
    tapFade.follow (blockSettles, taps, tapFadeStep (sampleRate));

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        const auto reads = tapFade.read ([this] (int length, int channel) { return line.at (length, channel); });
        const float tL = reads.left, tR = reads.right;
        tapFade.advance();

        // Straight: each channel takes its own tap; crossed: the other one.
        const float cross = crossNow.next();
        // The blend is linear, so a + b equals tL + tR at any crossing.
        const float a = tL + (tR - tL) * cross;
        const float b = tR + (tL - tR) * cross;

        // Drawn once per frame so that both channels filter with the same coefficient; at 1 the
        // low-pass lets its input through unchanged.
        const float damp = dampingNow.next();
        lowPassLeft += (a * gainLeftNow.next() + xL - lowPassLeft) * damp;
        lowPassRight += (b * gainRightNow.next() + xR - lowPassRight) * damp;
        // The tiny offset keeps a fading loop out of the denormal range, where arithmetic can be
        // slow.
        line.write (lowPassLeft + 1.0e-8f, lowPassRight + 1.0e-8f);

        // The wet signal is taken before the loop gain, so feedback sets the level of the repeats
        // but not of the first echo.
        frame[0] = a * wetGain.value + xL * dryGain.value;
        frame[1] = b * wetGain.value + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();
        line.moveDown();
    }

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_StereoDel::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (writeTapText (index, v, text, capacity))
        return;
    switch (index)
    {
        case feedbackParameter:
            // The text gives the distance from the centre: 0.75 reads "L/R 50%", though the loop
            // gain there is 0.495.
            if (v >= 0.5f)
                writeText (text, capacity, "L/R %.0f%%", static_cast<double> ((v - 0.5f) * 200.0f));
            else
                writeText (text, capacity, "R/L %.0f%%", static_cast<double> ((0.5f - v) * 200.0f));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
