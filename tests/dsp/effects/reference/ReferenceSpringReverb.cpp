/*
 * Simulates a spring reverb: the input is summed to mono, delayed, convolved with a spring kernel
 * at a reduced rate, tone-shaped, diffused by four all-pass stages and fed to a tank of four
 * cross-coupled delay lines. One long buffer, inputLine, holds both the pre-delay and the all-pass
 * memories in separate stretches. Positions run downwards, so a larger offset means an older
 * sample. prepare must have sized the lines and picked the kernel before render, which recomputes
 * its read positions from the write positions at the start of each block.
 */
#include "tests/dsp/effects/reference/ReferenceSpringReverb.h"

#include "dsp/effects/reverbs/SpringKernels.h"
#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/common/TextBuffer.h"

#include <cmath>

namespace
{
constexpr float logTen = 2.3025851f;
constexpr float logFifty = 3.9120231f;
// Each delay of the tank, and each all-pass after the first, is this fraction of the one before:
// tank lines of 200 ms, 144 ms, about 104 ms and about 75 ms.
constexpr float loopRatio = 0.72f;

// Indexed directly by parameter number, so the order has to match the indices from preDelay to
// mix.
const char* const parameterNames[] = { "Pre Delay", "Time", "Low Cut", "Diffusion", "Width", "Mix" };

// Positions run downwards through their lines.
inline void stepDown (int& position, int length) noexcept
{
    if (--position < 0)
        position = length - 1;
}

// The sum of a[k] b[k] over n taps, in eight interleaved partial sums that the compiler keeps in vector
// registers (one running sum would wait on every addition before it); the partial sums join in a fixed order.
inline float dotProduct (const float* __restrict a, const float* __restrict b, int n) noexcept
{
    constexpr int lanes = 8;
    float partial[lanes] = {};
    int k = 0;
    for (; k + lanes <= n; k += lanes)
        for (int j = 0; j < lanes; ++j)
            partial[j] += a[k + j] * b[k + j];
    // The leftover taps go into the first partial sums: with n = 266, 33 rounds of eight leave
    // two, added to partial[0] and partial[1]. With n = 0 the result is 0.
    for (int j = 0; k < n; ++k, ++j)
        partial[j] += a[k] * b[k];
    return ((partial[0] + partial[4]) + (partial[1] + partial[5]))
           + ((partial[2] + partial[6]) + (partial[3] + partial[7]));
}
} // namespace

ReferenceSpringReverb::ReferenceSpringReverb()
{
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = i < 4 ? i + 1 : kindPercent;
        parameterValues[i] = 0.0f;
    }
}

int ReferenceSpringReverb::preDelayFor (float value) const noexcept
{
    return static_cast<int> (unitValue (value) * 0.25f * sampleRate);
}

void ReferenceSpringReverb::prepare()
{
    const float rate = sampleRate;
    inputWrite = 0;

    // Has to exceed the farthest all-pass read, which render places at about 0.43 s.
    inputLength = static_cast<int> (0.65f * rate) + 1;
    inputLine.assign (static_cast<std::size_t> (inputLength), 0.0f);
    tankWrite = 0;
    tankSize = static_cast<float> (static_cast<int> (0.2f * rate));
    // One more than tankSize, so that the longest read distance is still the oldest sample in the
    // line and does not wrap onto the newest one.
    tankLength = static_cast<int> (0.2f * rate) + 1;
    for (auto& line : tank)
        line.assign (static_cast<std::size_t> (tankLength), 0.0f);

    lowCutState = y1 = y2 = y3 = y4 = 0.0f;
    toneCoefficient = onePoleCoefficient (2500.0f, rate);
    inputFilter.design (11000.0 / rate);
    outputFilter.design (11000.0 / rate);
    heldValue = 0.0f;
    history.fill (0.0f);
    // With a countdown of 1 the first frame already computes a kernel output, and historyIndex
    // steps from 1 to 0 for it.
    decimationCountdown = 1;
    historyIndex = 1;

    // Higher rates are halved down to the base range while the factor doubles, so the kernel runs
    // at a similar rate everywhere: 48 kHz uses factor 3 and 96 kHz factor 6, both 16 kHz; 44.1
    // kHz gives 14.7 kHz. The kernel is then chosen by the base rate.
    float decimatedRate = rate;
    decimationFactor = 3;
    while (decimatedRate > 64000.0f)
    {
        decimatedRate *= 0.5f;
        decimationFactor *= 2;
    }
    if (decimatedRate > 46000.0f)
    {
        kernel = springKernel266;
        kernelLength = 266;
    }
    else
    {
        kernel = springKernel244;
        kernelLength = 244;
    }
}

void ReferenceSpringReverb::afterRate()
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

void ReferenceSpringReverb::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    const float v = storedValue (index);

    switch (index)
    {
        case preDelay:
            // The comparison is with the last accepted value, so small moves add up until they
            // pass the threshold. A jump of the read position would click, so the change is only
            // marked here; render carries it out once the wet signal has faded. Each accepted
            // change restarts the 0.1 s hold.
            if (std::abs (v - appliedPreDelay) > 0.001f)
            {
                appliedPreDelay = v;
                preDelayPending = true;
                holdCounter = static_cast<int> (0.1f * sampleRate);
            }
            break;
        case time:
            timeGain = 0.4f * v + 0.5f;
            // The second diffusion gain depends on the time setting as well.
            applyDiffusion();
            break;
        case lowCut:
            lowCutCoefficient = onePoleCoefficient (1000.0f * v * v + 100.0f, sampleRate);
            // The weight of the low band added back to the signal: 3 at v = 0 boosts the lows, 0
            // at v = 0.5 leaves them alone, and -1 at v = 1 subtracts them, which makes a
            // high-pass.
            lowCutMix = 4.0f * (1.0f - v) * (1.0f - v) - 1.0f;
            break;
        case diffusion: applyDiffusion(); break;
        case width:
            // This is a cross-blend amount, so it falls as the width rises: 0.5 at width 0 gives
            // both channels the mean of the two tank taps, 0 at width 1 keeps the taps apart.
            widthTarget = 0.5f - 0.5f * v;
            // The wet gain drops slightly with width, from 0.4 to 0.33 before the mix law.
            applyMix();
            break;
        case mix: applyMix(); break;
        default: break;
    }
}

void ReferenceSpringReverb::applyDiffusion()
{
    const float v = unitValue (storedValue (diffusion));
    diffusion1 = 0.5f * v;
    // Ranges from 0.25 with both settings at 0 to 0.8 with both at 1, so the all-pass gain stays
    // below 1.
    diffusion2 = (0.15f * unitValue (storedValue (time)) + 0.25f) * (v + 1.0f);
}

void ReferenceSpringReverb::applyMix()
{
    const float v = unitValue (storedValue (mix));
    dryTarget = 1.0f - v * v;
    // The two branches meet at v = 0.5, where both give 0.25, so the gain has no step there.
    wetTarget = (0.4f - 0.07f * unitValue (storedValue (width))) * (v > 0.5f ? 0.5f * v : v * v);
}

void ReferenceSpringReverb::render (float* frames, int count, double, bool* silent)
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

    // The read position only jumps while the wet gain is practically zero, and only at the start
    // of a block.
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
    // The offsets lay out the all-pass chain behind the input stretch. It starts at 0.29 s, just
    // beyond the farthest input read of 0.25 s pre-delay plus 0.038 s, so the chain overwrites
    // input samples only after both taps have read them.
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
    // The wet signal is held at zero until the new pre-delay is in place and the hold has run out,
    // then returns to its target.
    toward (wetNow, preDelayPending || holdCounter > 0 ? 0.0f : wetTarget, count);

    float* line = inputLine.data();
    float* line1 = tank[0].data();
    float* line2 = tank[1].data();
    float* line3 = tank[2].data();
    float* line4 = tank[3].data();

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 2 * n;
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);

        // Written before the taps are read, so a pre-delay of 0 hears the current frame. The small
        // constant keeps the recursive stages from decaying into denormals.
        line[inputWrite] = inL + inR + 1.0e-8f;
        stepDown (inputWrite, inLength);
        const float a = line[q];
        const float b = line[p];
        stepDown (p, inLength);
        stepDown (q, inLength);

        const float v = static_cast<float> (inputFilter.process ((0.5f * a + b) * 0.5f));
        if (--decimationCountdown <= 0)
        {
            decimationCountdown = decimationFactor;
            stepDown (historyIndex, historySize);
            history[static_cast<std::size_t> (historyIndex)] = v;
            // The newest sample sits at historyIndex and older ones follow upwards, wrapping at
            // the end. The product is split there: ten entries left before the end with a kernel
            // of 244 means 10 taps from there and 234 from the start of the array.
            const int unwrapped = std::min (kernelLength, historySize - historyIndex);
            heldValue = dotProduct (kernel, history.data() + historyIndex, unwrapped)
                        + dotProduct (kernel + unwrapped, history.data(), kernelLength - unwrapped);
        }
        // The kernel output is held between its updates; this filter smooths the resulting steps
        // at the full rate.
        const float s = static_cast<float> (outputFilter.process (0.5f * heldValue));

        lowCutState += lowCutCoefficientNow.value * (s - lowCutState);
        const float spring = s + lowCutMixNow.value * lowCutState + 1.0e-8f;
        lowCutCoefficientNow.advance();
        lowCutMixNow.advance();

        const float g1 = diffusion1Now.value;
        const float g2 = diffusion2Now.value;
        // Four all-pass stages share their borders: the position where one stage reads its oldest
        // sample is where the next stores its newest. Each border must therefore be read before it
        // is overwritten, as with line[h] here and three statements later.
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

        diffusion1Now.advance();
        diffusion2Now.advance();
        timeNow.advance();
        stepDown (tankWrite, N);

        const float g = timeNow.value;
        // Writing x - g * y to each line applies an energy-preserving mix scaled by g. With y1 =
        // 1, the others 0, g = 0.9 and no input, the lines receive -0.45, 0.45, 0.45 and 0.45,
        // whose energy is 0.81, or g squared. As timeGain runs from 0.5 to 0.9, the loop decays.
        const float x = ((y1 + y2 + y3 + y4) * g + e4) * 0.5f;
        line1[tankWrite] = x - g * y1;
        line2[tankWrite] = x - g * y2;
        line3[tankWrite] = x - g * y3;
        line4[tankWrite] = x - g * y4;

        stepDown (r1, N);
        y1 = line1[r1];
        stepDown (o1, N);
        const float t1 = line1[o1];
        stepDown (r2, N);
        y2 = line2[r2];
        stepDown (o2, N);
        const float t2 = line2[o2];
        stepDown (r3, N);
        // The two shorter lines pass through a one-pole low-pass, y3 and y4 being its states, so
        // high frequencies die away faster in the tank.
        y3 += toneCoefficient * (line3[r3] - y3);
        stepDown (r4, N);
        y4 += toneCoefficient * (line4[r4] - y4);

        widthNow.advance();
        wetNow.advance();
        dryNow.advance();
        // Moves each channel's tap towards the other's: at 0.5 both outputs get (t1 + t2) / 2. The
        // spring signal itself stays identical in both channels.
        const float side = (t2 - t1) * widthNow.value;
        frame[0] = (side + spring + t1) * wetNow.value + dryNow.value * inL;
        frame[1] = (spring - side + t2) * wetNow.value + dryNow.value * inR;
    }

    if (inputSilent)
    {
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
        inaudibleTail.endAfter (frames, count,
                                inputLength + tankLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
    }
}

void ReferenceSpringReverb::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == -1)
        copyText (text, capacity, "Spring Reverb");
    else if (index >= preDelay && index <= mix)
        copyText (text, capacity, parameterNames[index]);
    else
        copyText (text, capacity, "");
}

void ReferenceSpringReverb::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = value == -1.0f ? getParameter (index) : value;
    switch (index)
    {
        case preDelay: writeText (text, capacity, "%.0f ms", static_cast<double> (250.0f * v)); break;
        // The text follows its own exponential scale from 1 s to 10 s, so 0.5 reads 3.16 s.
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
