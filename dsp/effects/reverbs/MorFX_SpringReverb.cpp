#include "dsp/effects/reverbs/MorFX_SpringReverb.h"

#include "dsp/effects/reverbs/SpringKernels.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float logTen = 2.3025851f;
constexpr float logFifty = 3.9120231f;
constexpr float loopRatio = 0.72f;

const char* const parameterNames[] = { "Pre Delay", "Time", "Low Cut", "Diffusion", "Width", "Mix" };

// Positions run downwards through their lines.
inline void stepDown (int& position, int length) noexcept
{
    if (--position < 0)
        position = length - 1;
}

// The sum of a[k] b[k] over n taps (n a multiple of kernelLanes), in sixteen interleaved partial sums held in
// four vector registers (one running sum would wait on every addition before it); they join in a fixed order.
inline float dotProduct (const float* __restrict a, const float* __restrict b, int n) noexcept
{
    using Lanes = float __attribute__ ((vector_size (16)));
    const auto load = [] (const float* p)
    {
        Lanes v;
        std::memcpy (&v, p, sizeof v);
        return v;
    };
    Lanes s0 {}, s1 {}, s2 {}, s3 {};
    for (int k = 0; k < n; k += 16)
    {
        s0 += load (a + k) * load (b + k);
        s1 += load (a + k + 4) * load (b + k + 4);
        s2 += load (a + k + 8) * load (b + k + 8);
        s3 += load (a + k + 12) * load (b + k + 12);
    }
    const Lanes s = (s0 + s2) + (s1 + s3);
    return (s[0] + s[2]) + (s[1] + s[3]);
}
} // namespace

MorFX_SpringReverb::MorFX_SpringReverb()
{
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = i < 4 ? i + 1 : kindPercent;
        parameterValues[i] = 0.0f;
    }
}

int MorFX_SpringReverb::preDelayFor (float value) const noexcept
{
    return static_cast<int> (unitValue (value) * 0.25f * sampleRate);
}

void MorFX_SpringReverb::prepare()
{
    const float rate = sampleRate;
    inputWrite = 0;

    inputLength = static_cast<int> (0.65f * rate) + 1;
    inputLine.assign (static_cast<std::size_t> (inputLength), 0.0f);
    tankWrite = 0;
    tankSize = static_cast<float> (static_cast<int> (0.2f * rate));
    tankLength = static_cast<int> (0.2f * rate) + 1;
    for (auto& line : tank)
        line.assign (static_cast<std::size_t> (tankLength), 0.0f);

    lowCutState = y1 = y2 = y3 = y4 = 0.0f;
    toneCoefficient = onePoleCoefficient (2500.0f, rate);
    inputFilter.design (11000.0 / rate);
    outputFilter.design (11000.0 / rate);
    heldValue = 0.0f;
    history.fill (0.0f);
    decimationCountdown = 1;
    historyIndex = 1;

    float decimatedRate = rate;
    decimationFactor = 3;
    while (decimatedRate > 64000.0f)
    {
        decimatedRate *= 0.5f;
        decimationFactor *= 2;
    }
    const float* taps = decimatedRate > 46000.0f ? springKernel266 : springKernel244;
    kernelLength = decimatedRate > 46000.0f ? 266 : 244;
    // Zero taps pad the kernel to whole groups of lanes; they add nothing to the sum.
    paddedKernelLength = (kernelLength + kernelLanes - 1) / kernelLanes * kernelLanes;
    kernel.fill (0.0f);
    std::copy (taps, taps + kernelLength, kernel.begin());
}

void MorFX_SpringReverb::afterRate()
{
    const float rate = sampleRate;

    settle (wetNow, wetTarget);
    settle (dryNow, dryTarget);
    settle (widthNow, widthTarget);
    settle (timeNow, timeGain);
    settle (diffusion1Now, diffusion1);
    settle (diffusion2Now, diffusion2);
    settle (lowCutCoefficientNow, lowCutCoefficient);
    settle (lowCutMixNow, lowCutMix);

    preDelayPending = false;
    holdCounter = 0;
    preDelaySamples = preDelayFor (storedValue (preDelay));
    tankSize = static_cast<float> (static_cast<int> (0.2f * rate));
}

void MorFX_SpringReverb::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);

    switch (index)
    {
        case preDelay:
            if (std::abs (v - appliedPreDelay) > 0.001f)
            {
                appliedPreDelay = v;
                preDelayPending = true;
                holdCounter = static_cast<int> (0.1f * sampleRate);
            }
            break;
        case time:
            timeGain = 0.4f * v + 0.5f;
            applyDiffusion();
            break;
        case lowCut:
            lowCutCoefficient = onePoleCoefficient (1000.0f * v * v + 100.0f, sampleRate);
            lowCutMix = 4.0f * (1.0f - v) * (1.0f - v) - 1.0f;
            break;
        case diffusion: applyDiffusion(); break;
        case width:
            widthTarget = 0.5f - 0.5f * v;
            applyMix();
            break;
        case mix: applyMix(); break;
        default: break;
    }
}

void MorFX_SpringReverb::applyDiffusion()
{
    const float v = unitValue (storedValue (diffusion));
    diffusion1 = 0.5f * v;
    diffusion2 = (0.15f * unitValue (storedValue (time)) + 0.25f) * (v + 1.0f);
}

void MorFX_SpringReverb::applyMix()
{
    const float v = unitValue (storedValue (mix));
    dryTarget = 1.0f - v * v;
    wetTarget = (0.4f - 0.07f * unitValue (storedValue (width))) * (v > 0.5f ? 0.5f * v : v * v);
}

void MorFX_SpringReverb::render (float* frames, int count, double, bool* silent)
{
    if (blockSettles)
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it:
        // the lines are still empty, so the pre-delay needs no fade either.
        preDelayPending = false;
        holdCounter = 0;
        preDelaySamples = preDelayFor (storedValue (preDelay));
        settle (wetNow, wetTarget);
        settle (dryNow, dryTarget);
        settle (widthNow, widthTarget);
        settle (timeNow, timeGain);
        settle (diffusion1Now, diffusion1);
        settle (diffusion2Now, diffusion2);
        settle (lowCutCoefficientNow, lowCutCoefficient);
        settle (lowCutMixNow, lowCutMix);
    }

    if (preDelayPending && wetNow.value < 1.0e-4f)
    {
        preDelayPending = false;
        preDelaySamples = preDelayFor (storedValue (preDelay));
        tankSize = static_cast<float> (static_cast<int> (0.2f * sampleRate));
    }
    if (holdCounter > 0)
        holdCounter -= count;

    // Positions of this block, relative to the write positions.
    const int inLength = inputLength;
    const auto inputAt = [&] (int offset) { return (inputWrite + offset) % inLength; };
    int p = inputAt (preDelaySamples);
    int q = inputAt (preDelaySamples + static_cast<int> (0.038f * sampleRate));
    const float e = 0.275f * loopRatio * tankSize;
    const int fOffset = static_cast<int> (0.29f * sampleRate);
    const int hOffset = fOffset + static_cast<int> (0.275f * tankSize);
    const int iOffset = hOffset + static_cast<int> (e);
    const int mOffset = iOffset + static_cast<int> (loopRatio * e);
    const int tOffset = mOffset + static_cast<int> (loopRatio * loopRatio * e);
    int f = inputAt (fOffset), h = inputAt (hOffset), i = inputAt (iOffset), m = inputAt (mOffset), t = inputAt (tOffset);

    const int N = tankLength;
    const auto tankAt = [&] (float distance) { return (tankWrite + static_cast<int> (distance)) % N; };
    int r1 = tankAt (tankSize);
    int r2 = tankAt (loopRatio * tankSize);
    int r3 = tankAt (loopRatio * loopRatio * tankSize);
    int r4 = tankAt (loopRatio * loopRatio * loopRatio * tankSize);
    int o1 = tankAt (0.05f * loopRatio * loopRatio * loopRatio * tankSize);
    int o2 = o1;

    toward (diffusion1Now, diffusion1, count);
    toward (diffusion2Now, diffusion2, count);
    toward (timeNow, timeGain, count);
    toward (lowCutCoefficientNow, lowCutCoefficient, count);
    toward (lowCutMixNow, lowCutMix, count);
    toward (widthNow, widthTarget, count);
    toward (dryNow, dryTarget, count);
    toward (wetNow, preDelayPending || holdCounter > 0 ? 0.0f : wetTarget, count);

    // The loop runs on local copies of every position, filter, ramp and recursion (the members could alias the
    // frames and would be reloaded after every store); they are handed back after it.
    float* const line = inputLine.data();
    float* const line1 = tank[0].data();
    float* const line2 = tank[1].data();
    float* const line3 = tank[2].data();
    float* const line4 = tank[3].data();
    float* const past = history.data();
    const float* const taps = kernel.data();
    const int taps16 = paddedKernelLength;
    const int decimation = decimationFactor;
    const float tone = toneCoefficient;
    int write = inputWrite, tw = tankWrite, countdown = decimationCountdown, newest = historyIndex;
    float held = heldValue, lowCutHeld = lowCutState;
    float z1 = y1, z2 = y2, z3 = y3, z4 = y4;
    HalfbandPair inFilter = inputFilter, outFilter = outputFilter;
    BlockRamp cutCoefficient = lowCutCoefficientNow, cutMix = lowCutMixNow, g1Now = diffusion1Now,
              g2Now = diffusion2Now, gNow = timeNow, widthRamp = widthNow, wetRamp = wetNow, dryRamp = dryNow;

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 2 * n;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);

        line[write] = inL + inR + 1.0e-8f;
        stepDown (write, inLength);
        const float a = line[q];
        const float b = line[p];
        stepDown (p, inLength);
        stepDown (q, inLength);

        const float v = static_cast<float> (inFilter.process ((0.5f * a + b) * 0.5f));
        if (--countdown <= 0)
        {
            countdown = decimation;
            // Every value is written twice, so that the newest kernel-length stretch is always contiguous.
            stepDown (newest, historySize);
            past[newest] = v;
            past[newest + historySize] = v;
            held = dotProduct (taps, past + newest, taps16);
        }
        const float s = static_cast<float> (outFilter.process (0.5f * held));

        lowCutHeld += cutCoefficient.value * (s - lowCutHeld);
        const float spring = s + cutMix.value * lowCutHeld + 1.0e-8f;
        cutCoefficient.advance();
        cutMix.advance();

        const float g1 = g1Now.value;
        const float g2 = g2Now.value;
        const float e1 = line[h] - g1 * spring;
        line[f] = g1 * e1 + spring;
        const float e2 = line[i] - g1 * e1;
        line[h] = g1 * e2 + e1;
        const float e3 = line[m] - g2 * e2;
        line[i] = g2 * e3 + e2;
        const float e4 = line[t] - g2 * e3;
        line[m] = g2 * e4 + e3;
        stepDown (f, inLength);
        stepDown (h, inLength);
        stepDown (i, inLength);
        stepDown (m, inLength);
        stepDown (t, inLength);

        g1Now.advance();
        g2Now.advance();
        gNow.advance();
        stepDown (tw, N);

        const float g = gNow.value;
        const float x = ((z1 + z2 + z3 + z4) * g + e4) * 0.5f;
        line1[tw] = x - g * z1;
        line2[tw] = x - g * z2;
        line3[tw] = x - g * z3;
        line4[tw] = x - g * z4;

        stepDown (r1, N);
        z1 = line1[r1];
        stepDown (o1, N);
        const float t1 = line1[o1];
        stepDown (r2, N);
        z2 = line2[r2];
        stepDown (o2, N);
        const float t2 = line2[o2];
        stepDown (r3, N);
        z3 += tone * (line3[r3] - z3);
        stepDown (r4, N);
        z4 += tone * (line4[r4] - z4);

        widthRamp.advance();
        wetRamp.advance();
        dryRamp.advance();
        const float side = (t2 - t1) * widthRamp.value;
        frame[0] = (side + spring + t1) * wetRamp.value + dryRamp.value * inL;
        frame[1] = (spring - side + t2) * wetRamp.value + dryRamp.value * inR;
    }

    inputWrite = write;
    tankWrite = tw;
    decimationCountdown = countdown;
    historyIndex = newest;
    heldValue = held;
    lowCutState = lowCutHeld;
    y1 = z1;
    y2 = z2;
    y3 = z3;
    y4 = z4;
    inputFilter = inFilter;
    outputFilter = outFilter;
    lowCutCoefficientNow = cutCoefficient;
    lowCutMixNow = cutMix;
    diffusion1Now = g1Now;
    diffusion2Now = g2Now;
    timeNow = gNow;
    widthNow = widthRamp;
    wetNow = wetRamp;
    dryNow = dryRamp;

    if (inputSilent)
    {
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
        inaudibleTail.endAfter (frames, count,
                                inputLength + tankLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
    }
}

void MorFX_SpringReverb::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "Spring Reverb");
    else if (index >= preDelay && index <= mix)
        copyText (text, capacity, parameterNames[index]);
    else
        copyText (text, capacity, "");
}

void MorFX_SpringReverb::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case preDelay: writeText (text, capacity, "%.0f ms", static_cast<double> (250.0f * v)); break;
        case time: writeText (text, capacity, "%.2f s", static_cast<double> (std::exp (v * logTen))); break;
        case lowCut:
            writeText (text, capacity, "%.0f Hz", static_cast<double> (20.0f * std::exp (v * logFifty)));
            break;
        case diffusion:
        case width:
        case mix: writeText (text, capacity, "%.0f %%", static_cast<double> (100.0f * v)); break;
        default: copyText (text, capacity, ""); break;
    }
}
