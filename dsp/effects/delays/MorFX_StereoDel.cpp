#include "dsp/effects/delays/MorFX_StereoDel.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MorFX_StereoDel::MorFX_StereoDel()
    : MorFX ({ { kindMix, kindSync, kindRate, kindFeedback, kindPercent, kindHfDamp },
               { 0.5f, 0.0f, 0.5f, 0.75f, 0.5f, 1.0f },
               "Stereo Delay",
               { nullptr, nullptr, "Delay", nullptr, "Balance", "HF Damp" } })
{
    applyStoredParameters();
}

void MorFX_StereoDel::prepare()
{
    const float rate = sampleRate;
    lowPassLeft = lowPassRight = 0.0f;
    line.prepare (std::max (9, static_cast<int> (bufferSeconds * rate)));
    for (auto* glide : { &gainLeftNow, &gainRightNow, &dampingNow, &crossNow })
        glide->setRate (rate);
}

void MorFX_StereoDel::applyTempo()
{
    computeTaps();
}

void MorFX_StereoDel::computeTaps() noexcept
{
    taps = tapsForSettings (storedValue (syncParameter) > 0.5f, storedValue (delayParameter),
                            storedValue (balanceParameter), line.frames(), samplesPerBeat(), freeFraction);
}

void MorFX_StereoDel::computeLoopGains() noexcept
{
    const float g = std::fabs (feedback);
    gainLeft = gainRight = g;
    if (feedback > 0.0f)
    {
        // The shorter channel loses as much level per second as the longer one.
        const float o = storedValue (balanceParameter) - 0.5f;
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
        case balanceParameter:
            computeTaps();
            computeLoopGains();
            break;
        case feedbackParameter:
            feedback = 1.98f * v - 0.99f;
            computeLoopGains();
            break;
        case hfDampParameter: damping = hfDampingCoefficient (v, sampleRate); break;
        default: break;
    }
}

void MorFX_StereoDel::render (float* frames, int count, double, bool* silent)
{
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
        const float a = tL + (tR - tL) * cross;
        const float b = tR + (tL - tR) * cross;

        const float damp = dampingNow.next();
        lowPassLeft += (a * gainLeftNow.next() + xL - lowPassLeft) * damp;
        lowPassRight += (b * gainRightNow.next() + xR - lowPassRight) * damp;
        line.write (lowPassLeft + 1.0e-8f, lowPassRight + 1.0e-8f);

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
    const float v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case delayParameter:
            formatDelayTime (text, capacity, storedValue (syncParameter) > 0.5f, v, storedValue (delayParameter),
                             bufferSeconds);
            break;
        case feedbackParameter:
            if (v >= 0.5f)
                writeText (text, capacity, "L/R %.0f%%", static_cast<double> ((v - 0.5f) * 200.0f));
            else
                writeText (text, capacity, "R/L %.0f%%", static_cast<double> ((0.5f - v) * 200.0f));
            break;
        case balanceParameter: formatBalance (text, capacity, v); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

// The Delay and Balance texts read back as the tempo-synced delay's do, so that a shown text parses to the
// value that shows it.
float MorFX_StereoDel::parseParameterText (int index, const char* text) const
{
    if (index == balanceParameter)
        return parseBalance (text);
    if (index != delayParameter)
        return MorFX::parseParameterText (index, text);
    return parseDelayTime (text, storedValue (syncParameter) > 0.5f, bufferSeconds);
}
