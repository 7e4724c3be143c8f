/*
 * Folds the input to one band-limited signal, delays and diffuses it along a ring buffer, then
 * feeds four recirculating delay lines that are cross-mixed into one another and tapped for left
 * and right. Parameter changes only set targets and recompute the lengths in wanted. Rendering
 * glides gains and coefficients frame by frame, but takes wanted into inUse only when a block
 * settles at once or when a short fade lets the buffers be emptied.
 */
#include "dsp/effects/reverbs/FourLineFamily.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>

MorFX_DiVade::MorFX_DiVade()
    : MorFX (withTexts ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp },
                          { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f },
                          "DiVade",
                          { nullptr, nullptr, "Time", "Pre Delay", "HF Damping", "Low EQ", "High EQ", "ER Length",
                            "Diffusion", "Size" } },
                        { { timeParameter, &reverbTimeText } }))
{
    applyStoredParameters();
}

void MorFX_DiVade::prepare()
{
    const float rate = sampleRate;
    y1 = y2 = y3 = y4 = 0.0f;
    d1 = d2 = 0.0f;
    core.prepare (rate);
    for (auto* glide : { &loopGainNow, &lineAllPassNow, &diffusionNow, &highNow, &lowNow, &dampingNow })
        glide->setRate (rate);
    geometryDip.setRate (rate, 0.01f);
}

void MorFX_DiVade::computeLengths() noexcept
{
    shortLength = FourLineCore::shortLength (sampleRate);
    mainLength = FourLineCore::mainLength (sampleRate);
    const int inputRing = std::max (core.inputLength, 2), lineRing = std::max (core.lineLength, 2);

    // The pre-delay spans 0.1 to 1.4 of shortLength, and the diffuser sections scale with it at
    // about 0.73, 0.37 and 0.28 of p, so Pre Delay also changes the diffusion pattern.
    const float p = (1.3f * storedValue (preDelayParameter) + 0.1f) * shortLength;
    const float q = 0.7309f * 0.5127f * p;
    wanted.preDelayFrames = std::clamp (static_cast<int> (p), 0, inputRing - 1);
    wanted.diffuserLengths = { sectionLength (0.7309f * p, inputRing), sectionLength (q, inputRing),
                               sectionLength (0.7534f * q, inputRing) };

    const float a = (0.7f * storedValue (sizeParameter) + 0.3f) * mainLength;
    const float e = (0.95f - 0.9f * storedValue (erLengthParameter)) * a;
    float share = 1.0f;
    for (std::size_t k = 0; k < 4; ++k)
    {
        wanted.lineLengths[k] = sectionLength (share * a, lineRing);
        wanted.allPassPoints[k] = std::min (sectionLength (share * e, lineRing), wanted.lineLengths[k]);
        share *= 0.78f;
    }
}

void MorFX_DiVade::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case timeParameter:
            loopGain = FourLineCore::loopGain (v);
            lineAllPassGain = 0.7f * v + 0.1f;
            break;
        // The leading :: picks the free function, because the member of the same name hides it
        // here.
        case hfDampingParameter: dampingCoefficient = ::dampingCoefficient (5000.0f, 95000.0f, v, sampleRate); break;
        case lowEqParameter: lowCoefficient = lowCutCoefficient (4000.0f, v, sampleRate); break;
        case highEqParameter: highCoefficient = ::dampingCoefficient (5000.0f, 95000.0f, v, sampleRate); break;
        case diffusionParameter: diffusionGain = 0.8f * v; break;
        default: break;
    }
    // Safe to run for any index: it only refreshes wanted, and lengths that come out unchanged
    // compare equal in render and start no fade.
    computeLengths();
}

void MorFX_DiVade::render (float* frames, int count, double, bool* silent)
{
    const float dryTarget = FourLineCore::dryGain (mix, tag == sendEffectTag);
    const float wetTarget = FourLineCore::wetGain (mix, loopGain);
    followTargets (blockSettles, count, { { &wetGain, wetTarget }, { &dryGain, dryTarget } },
                   { { &loopGainNow, loopGain },
                     { &lineAllPassNow, lineAllPassGain },
                     { &diffusionNow, diffusionGain },
                     { &highNow, highCoefficient },
                     { &lowNow, lowCoefficient },
                     { &dampingNow, dampingCoefficient } });

    if (blockSettles)
    {
        inUse = wanted;
        geometryDip.reset();
    }

    const int c = core.inputLength, d = core.lineLength;
    float* in = core.input.data();
    for (int i = 0; i < count; ++i)
    {
        // New lengths rearrange what the buffers hold: the reverb's input and output fade out, it starts again
        // empty with the new lengths, and both fade in.
        bool moveNow = false;
        const float share = geometryDip.next (! (inUse == wanted), moveNow);
        if (moveNow)
        {
            // Making the two equal ends the request for a dip, so the fade-in can begin. The y and
            // d values are recirculating signal as well; left alone, they would put old sound into
            // the emptied lines.
            inUse = wanted;
            std::fill (core.input.begin(), core.input.end(), 0.0f);
            for (auto& line : core.lines)
                std::fill (line.begin(), line.end(), 0.0f);
            y1 = y2 = y3 = y4 = 0.0f;
            d1 = d2 = 0.0f;
        }
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        // Band-limiting: two high-pass-minus-low-pass stages.
        const float hi = highNow.next(), lo = lowNow.next();
        const float band = core.bandLimit (xL, xR, hi, lo, sampleTime);

        // Pre-delay, then the diffuser's sections chained after it along the input buffer.
        in[core.inputWrite] = band * share;
        // This frame's sample is stored before the read, so a pre-delay of 0 frames returns the
        // current sample, not the oldest one.
        int near = behind (core.inputWrite, inUse.preDelayFrames, c);
        float w = in[near];
        const float k = diffusionNow.next();
        for (int section : inUse.diffuserLengths)
            w = latticeSection (in, c, near, section, k, w);

        // Each line: a plain delay to its all-pass point, then an all-pass to its end; the diffused input
        // joins at the all-pass point.
        const float n = lineAllPassNow.next();
        float ends[4];
        for (std::size_t line = 0; line < 4; ++line)
        {
            float* l = core.lines[line].data();
            const int point = behind (core.lineWrite, inUse.allPassPoints[line], d);
            const float v = l[point];
            // With n = 0.45, w = 0 and a lone v of 1, the end value is -0.45 and 0.45 * -0.45 + 1
            // = 0.7975 goes back to the point. Both cells are read before the point is rewritten.
            ends[line] = l[behind (core.lineWrite, inUse.lineLengths[line], d)] - n * v;
            l[point] = n * ends[line] + v + w;
        }

        const float g = loopGainNow.next(), damping = dampingNow.next();
        const float p2 = y2, p3 = y3, p4 = y4;
        y1 = g * ends[0];
        core.lines[0][static_cast<std::size_t> (core.lineWrite)] = p2 + p3;
        y2 = g * ends[1];
        core.lines[1][static_cast<std::size_t> (core.lineWrite)] = p4 + y1;
        y3 = g * ends[2];
        d1 += (y1 - p4 - d1) * damping;
        core.lines[2][static_cast<std::size_t> (core.lineWrite)] = d1;
        y4 = g * ends[3];
        d2 += (y2 - y3 - d2) * damping;
        core.lines[3][static_cast<std::size_t> (core.lineWrite)] = d2;

        frame[0] = (ends[3] + w + ends[1]) * wetGain.value * share + xL * dryGain.value;
        frame[1] = xR * dryGain.value - (ends[0] + ends[2] + w) * wetGain.value * share;
        wetGain.advance();
        dryGain.advance();

        core.stepDown();
    }
    // A filter value that has decayed below 1e-8 is zeroed after the block, which stops it from
    // creeping into the slow denormal range.
    if (std::fabs (d1) < 1.0e-8f)
        d1 = 0.0f;
    if (std::fabs (d2) < 1.0e-8f)
        d2 = 0.0f;

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}
