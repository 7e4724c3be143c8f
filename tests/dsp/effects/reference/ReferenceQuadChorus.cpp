/*
 * Turns a stereo signal into a chorus: four moving taps read one mono delay line, two of them
 * summed into each output channel, and the sum of all four is fed back through a tone filter into
 * that line. The writer runs downwards, so a tap's distance above writeIndex is its delay in
 * frames. beginBlock hands most parameter targets to glides, while updateModulation slews
 * pre-delay and depth. Within a frame the taps are read before the writer stores and steps.
 * setSampleRate has to accept a rate before render runs, since it allocates the line.
 */
#include "tests/dsp/effects/reference/ReferenceQuadChorus.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr float secondLfoRatio = 1.41f;
// The shortest line, so that every index the taps and the writer use stays inside it at absurd rates.
constexpr int minimumLineLength = 4;
// The tone filter's frequency coefficient stays below the value at which the filter turns unstable
// (rates under 44.1 kHz would otherwise push the widest setting past it).
constexpr float maximumToneCoefficient = 1.0f;
// How far the pre-delay and depth the taps aim at may move per modulation update, in frames: the taps then
// read at most 3 % faster or slower than the line is written.
constexpr float delayMovePerUpdate = 0.03f * 256.0f;

// Limits the change per call to most: approach (100, 130, 7.68) gives 107.68, while a target
// within reach is returned exactly, so the value lands without overshoot.
float approach (float value, float target, float most) noexcept
{
    return target > value + most ? value + most : (target < value - most ? value - most : target);
}

// Expects a phase from 0 to 2 and folds it into 0 to 1 and back: 0.5 gives 0.5, and so does 1.5.
float triangle (float phase) noexcept
{
    return phase > 1.0f ? 2.0f - phase : phase;
}
} // namespace

ReferenceQuadChorus::ReferenceQuadChorus()
{
    parameterKinds[1] = kindPercent;
}

void ReferenceQuadChorus::setSampleRate (float rate)
{
    // The negated comparison also rejects NaN, for which every ordered comparison is false. A
    // rejected rate leaves the previous state untouched.
    if (! (rate > 0.0f) || ! std::isfinite (rate))
        return;

    // A countdown of 1 makes the very first frame run updateModulation; until then the taps have a
    // step of 0.
    updateCountdown = 1;
    lfoPhase1 = lfoPhase2 = 0.0f;
    toneBand = toneLow = 0.0f;
    writeIndex = 0;
    for (int k = 0; k < 4; ++k)
    {
        tapIndex[k] = 0;
        tapFraction[k] = 0.0f;
        tapStep[k] = 0.0f;
    }
    sampleRate = rate;
    sampleTime = 1.0f / rate;

    lineLength = std::max (static_cast<int> (0.1f * rate), minimumLineLength);
    // The element at lineLength mirrors line[0], so that readTap can interpolate from the last
    // index without wrapping.
    line.assign (static_cast<std::size_t> (lineLength) + 2, 0.0f);

    for (auto* glide : { &wetNow, &dryNow, &toneNow, &highPassNow })
        glide->setRate (rate);
    // Feedback reaches 96 % loop gain at its most: it glides over 80 ms, since a faster change of so much
    // feedback overshoots while the loop rings up.
    feedbackNow.setRate (rate, 0.08f);

    // Must follow the assignment of sampleRate, because the delay lengths, the LFO increment and
    // the tone coefficient are all derived from it.
    applyStoredParameters();
    startSettled = true;
}

void ReferenceQuadChorus::beginBlock() noexcept
{
    const float highPass = toneHighPass ? 1.0f : 0.0f;
    if (blockSettles)
    {
        wetNow.jumpTo (wetGain);
        dryNow.jumpTo (dryGain);
        toneNow.jumpTo (toneCoefficient);
        highPassNow.jumpTo (highPass);
        feedbackNow.jumpTo (feedback);
        preDelayNow = preDelaySamples;
        depthNow = depthSamples;
        return;
    }
    // Pre-delay and depth have no glide here: updateModulation moves them towards their targets by
    // a bounded amount per update.
    wetNow.moveTo (wetGain);
    dryNow.moveTo (dryGain);
    toneNow.moveTo (toneCoefficient);
    highPassNow.moveTo (highPass);
    feedbackNow.moveTo (feedback);
}

void ReferenceQuadChorus::setRate (float v) noexcept
{
    // An exponential law from 0.05 Hz at 0 through 1 Hz at 0.5 to 20 Hz at 1.
    rateHz = std::exp (5.991464f * v - 2.995732f);
    lfoIncrement = 108.8f * rateHz / sampleRate;
    cookDepth();
}

void ReferenceQuadChorus::cookDepth() noexcept
{
    const float rate = unitValue (storedValue (rateIndex));
    const float depth = unitValue (storedValue (depthIndex));
    // The sweep narrows as the LFO gets faster: at full depth it spans 48 ms at rate 0 but 16 ms
    // at rate 1. That is why setRate has to call this as well. With at most 24 ms of pre-delay and
    // one frame on top, the longest delay of about 72 ms fits the 100 ms line.
    depthSamples = (0.048f - 0.032f * rate) * sampleRate * depth * depth;
}

void ReferenceQuadChorus::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);
    switch (index)
    {
        case mixIndex:
            mix = v;
            // The wet gain carries a factor of a quarter because four taps share it in pairs of
            // two per channel; mix 0.5 gives 0.1875 wet and 0.75 dry.
            wetGain = (2.0f * mix - mix * mix) * 0.25f;
            dryGain = 1.0f - mix * mix;
            break;
        case rateAlias:
        case rateIndex: setRate (v); break;
        case depthIndex: cookDepth(); break;
        case preDelayIndex: preDelaySamples = 0.024f * sampleRate * v + 1.0f; break;
        case toneIndex:
        {
            // The lower half is a low-pass that opens from 4 kHz at 0 to 44 kHz at 0.5; above 0.5
            // the high-pass takes over from 50 Hz and reaches 8050 Hz at 1.
            toneHighPass = v > 0.5f;
            const float hz = toneHighPass ? 32000.0f * (v - 0.5f) * (v - 0.5f) + 50.0f : 160000.0f * v * v + 4000.0f;
            toneCoefficient = std::min (hz / sampleRate, maximumToneCoefficient);
            break;
        }
        // Negative over the whole range from 0 to 1. The gain applies to the sum of four taps, so
        // -0.24 at the top makes 0.96 around the loop.
        case feedbackIndex: feedback = -0.01f - 0.23f * v; break;
        default: break;
    }
}

void ReferenceQuadChorus::updateModulation() noexcept
{
    float targets[4];
    preDelayNow = approach (preDelayNow, preDelaySamples, delayMovePerUpdate);
    depthNow = approach (depthNow, depthSamples, delayMovePerUpdate);
    // These locals hide the members of the same names: from here on the names mean the slewed
    // values, not the targets.
    const float preDelaySamples = preDelayNow;
    const float depthSamples = depthNow;

    lfoPhase1 += lfoIncrement;
    if (lfoPhase1 > 2.0f)
        lfoPhase1 -= 2.0f;
    const float tri1 = triangle (lfoPhase1);
    targets[0] = preDelaySamples + depthSamples * tri1;
    // Mirrors the first tap, so the two delays of a channel always add up to twice the pre-delay
    // plus the depth: one shortens while the other lengthens.
    targets[1] = preDelaySamples + depthSamples - depthSamples * tri1;

    lfoPhase2 += secondLfoRatio * lfoIncrement;
    if (lfoPhase2 > 2.0f)
        lfoPhase2 -= 2.0f;
    const float tri2 = triangle (lfoPhase2);
    targets[2] = preDelaySamples + depthSamples * tri2;
    targets[3] = preDelaySamples + depthSamples - depthSamples * tri2;

    for (int k = 0; k < 4; ++k)
    {
        int distance = tapIndex[k] - writeIndex;
        if (distance < 0)
            distance += lineLength;
        // A step of -1 per frame keeps pace with the writer and holds the delay constant. The
        // remaining error is spread over the update interval: a delay that must grow by a quarter
        // of the interval gives -0.75.
        const float step = (targets[k] - tapFraction[k] - static_cast<float> (distance))
                               / static_cast<float> (updateInterval)
                           - 1.0f;
        // A tap never moves against the direction of writing.
        tapStep[k] = step > 0.0f ? 0.0f : step;
    }
}

float ReferenceQuadChorus::readTap (int k) const noexcept
{
    const float* p = line.data() + tapIndex[k];
    return p[0] + (p[1] - p[0]) * tapFraction[k];
}

void ReferenceQuadChorus::advanceTap (int k) noexcept
{
    tapFraction[k] += tapStep[k];
    // Loops because a shrinking delay needs steps beyond -1: fraction 0.2 with step -1.5 becomes
    // -1.3, then 0.7 after moving the index back by two.
    while (tapFraction[k] < 0.0f)
    {
        tapFraction[k] += 1.0f;
        tapIndex[k] = tapIndex[k] == 0 ? lineLength - 1 : tapIndex[k] - 1;
    }
}

void ReferenceQuadChorus::render (float* frames, int count, double, bool* silent)
{
    beginBlock();

    for (int i = 0; i < count; ++i)
    {
        if (updateCountdown <= 1)
        {
            updateCountdown = updateInterval;
            updateModulation();
        }
        else
        {
            --updateCountdown;
        }

        float* frame = frames + 2 * i;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);

        const float wet = wetNow.next();
        const float dry = dryNow.next();
        const float wetL = readTap (0) + readTap (1);
        frame[0] = wetL * wet + inL * dry;
        advanceTap (0);
        advanceTap (1);

        const float wetR = readTap (2) + readTap (3);
        frame[1] = inR * dry + wetR * wet;
        advanceTap (2);
        advanceTap (3);

        // The offset keeps the recursion clear of denormals.
        const float high = inL + inR - toneLow - toneBand + (wetL + wetR) * feedbackNow.next() + 1.0e-8f;
        const float tone = toneNow.next();
        // The order matters: high uses both states of the previous frame, the band then integrates
        // high, and the low integrates the band just updated.
        toneBand += tone * high;
        toneLow += tone * toneBand;

        // The switch between the low-pass and the high-pass output cross-fades over the glide.
        const float blend = highPassNow.next();
        line[static_cast<std::size_t> (writeIndex)] = blend == 0.0f
                                                          ? toneLow
                                                          : (blend == 1.0f ? high : toneLow + (high - toneLow) * blend);
        if (--writeIndex < 0)
        {
            // Index 0 has just been written, so its copy past the end is refreshed before a tap
            // can interpolate across the wrap.
            line[static_cast<std::size_t> (lineLength)] = line[0];
            writeIndex = lineLength - 1;
        }
    }

    if (inputSilent)
        inaudibleTail.endAfter (frames, count, lineLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
}

void ReferenceQuadChorus::getParameterName (int index, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case -1: copyText (text, capacity, "Quad Chorus"); break;
        case preDelayIndex: copyText (text, capacity, "Pre Del"); break;
        case toneIndex: copyText (text, capacity, "Tone"); break;
        case feedbackIndex: copyText (text, capacity, "Feedback"); break;
        default: MorFX::getParameterName (index, text, capacity); break;
    }
}

void ReferenceQuadChorus::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    // A value of -1 asks for the text of the current setting.
    const double v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case preDelayIndex: writeText (text, capacity, "%4.1f ms", 24.0 * v); break;
        // The middle position reads 0 %, which is where the filter changes from low-pass to
        // high-pass; the ends read -100 % and 100 %.
        case toneIndex: writeText (text, capacity, "%.0f %%", 200.0 * v - 100.0); break;
        default: formatParameterDisplay (index, text, capacity, value); break;
    }
}
