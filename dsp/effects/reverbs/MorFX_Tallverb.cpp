#include "dsp/effects/reverbs/MorFX_Tallverb.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "dsp/effects/reverbs/ReverbTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Section lengths at 48 kHz and Size 1, per chain; the sections' gains fall from 0.7 to 0.2.
constexpr int primeLengths[4][6] = {
    { 487, 719, 1069, 1567, 2309, 3407 },
    { 509, 761, 1123, 1657, 2447, 3607 },
    { 659, 971, 1433, 2113, 3119, 4603 },
    { 739, 1093, 1613, 2381, 3511, 5179 },
};
constexpr float sectionGains[6] = { 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f };
// A new Low EQ moves the input high-pass's corner over this long, as long as the hall and plate reverbs' pre-delay
// crossing: the corner also turns the phase of a tone near it, and over the 5 ms of the other glides the room's
// echoes of the old phase met the new ones out of step (+3.2 dB over the steady sample step at 0.75 -> 0.25, the
// corner from 1500 Hz to 500 Hz past a 440 Hz tone; +1.4 dB over this).
constexpr float lowEqGlideSeconds = 0.3f;

// The nominal decay time the Time text shows below 0.99.
double nominalSeconds (double v)
{
    return 0.3 * std::pow (16.308, 1.95 * std::pow (v, 5.0)) + 1.7 * v;
}
} // namespace

MorFX_Tallverb::MorFX_Tallverb()
    : MorFX ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp, kindPercent, kindHfDamp },
               { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.75f },
               "Tallverb",
               { nullptr, nullptr, "Time", "Pre Del", "Damping", "Low EQ", "High EQ", "Size", "Shape" } })
{
    applyStoredParameters();
}

void MorFX_Tallverb::prepare()
{
    const float rate = sampleRate;
    writeIndex = 0;
    damped1 = damped2 = out3 = out4 = 0.0f;
    lowPassL = lowPassR = highPassL = highPassR = 0.0f;
    bufferLength = static_cast<int> (0.33f * rate);
    resizeAndClear (preDelay, 2 * bufferLength);
    for (auto& chain : chains)
        resizeAndClear (chain, bufferLength);
    for (auto* glide : { &crossGainNow, &dampingNow, &highNow, &lateNow, &earlyNow })
        glide->setRate (rate);
    lowNow.setRate (rate, lowEqGlideSeconds);
    preDelayRead.setRate (rate);
    sizeDip.setRate (rate, 0.01f);
}

void MorFX_Tallverb::afterRate()
{
    sizeHold = 0;
    started = false;
}

void MorFX_Tallverb::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case timeParameter: crossGain = 0.7f * v; break;
        case preDelayParameter:
            preDelayFrames = std::clamp (static_cast<int> (0.25f * sampleRate * v * v), 0,
                                         std::max (bufferLength - 1, 0));
            break;
        case dampingParameter: dampingCoefficient = ::dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        case lowEqParameter: lowCoefficient = lowCutCoefficient (2000.0f, v, sampleRate); break;
        case highEqParameter: highCoefficient = ::dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        case sizeParameter: sizeHold = static_cast<int> (0.2f * sampleRate); break;
        case shapeParameter:
            lateWeight = 2.0f * v - v * v;
            earlyWeight = 1.0f - v * v;
            break;
        default: break;
    }
}

void MorFX_Tallverb::computeGeometry() noexcept
{
    const float s = sizeFactor * sampleRate / 48000.0f;
    const int ring = std::max (bufferLength, 2);
    for (std::size_t chain = 0; chain < 4; ++chain)
        for (std::size_t k = 0; k < 6; ++k)
            sectionLengths[chain][k] = sectionLength (s * static_cast<float> (primeLengths[chain][k]), ring);
}

void MorFX_Tallverb::render (float* frames, int count, double, bool* silent)
{
    // A new Size waits until the control has rested for 0.2 s of processed audio. It then rearranges the
    // sections within the buffers: the reverb fades out, starts again empty in the new room and fades in.
    if (sizeHold > 0 && started)
        sizeHold = std::max (sizeHold - count, 0);
    else
        sizeWanted = 0.9f * storedValue (sizeParameter) + 0.1f;
    if (blockSettles || ! started)
    {
        sizeFactor = sizeWanted;
        sizeDip.reset();
    }
    started = true;
    computeGeometry();

    const float dryTarget = tag == sendEffectTag ? 0.0f : 1.0f - mix;
    followTargets (blockSettles, count, { { &wetGain, mix }, { &dryGain, dryTarget } },
                   { { &crossGainNow, crossGain },
                     { &dampingNow, dampingCoefficient },
                     { &highNow, highCoefficient },
                     { &lowNow, lowCoefficient },
                     { &lateNow, lateWeight },
                     { &earlyNow, earlyWeight } });
    preDelayRead.follow (preDelayFrames, blockSettles);

    const int n = bufferLength;
    for (int i = 0; i < count; ++i)
    {
        bool moveNow = false;
        const float dip = sizeDip.next (sizeWanted != sizeFactor, moveNow);
        if (moveNow)
        {
            sizeFactor = sizeWanted;
            computeGeometry();
            for (auto& chain : chains)
                std::fill (chain.begin(), chain.end(), 0.0f);
            damped1 = damped2 = out3 = out4 = 0.0f;
        }
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        // Pre-delay (frame pairs), then the input filters per side.
        const std::size_t writePair = 2 * static_cast<std::size_t> (writeIndex);
        preDelay[writePair] = xL;
        preDelay[writePair + 1] = xR;
        const std::size_t readPair = 2 * static_cast<std::size_t> (behind (writeIndex, preDelayRead.delay, n));
        float delayed[2] = { preDelay[readPair], preDelay[readPair + 1] };
        if (preDelayRead.isFading())
        {
            // A new pre-delay cross-fades from the old read point to the new one.
            const std::size_t oldPair = 2 * static_cast<std::size_t> (behind (writeIndex, preDelayRead.previous, n));
            const float share = preDelayRead.nextPreviousShare();
            for (std::size_t ch = 0; ch < 2; ++ch)
                delayed[ch] += (preDelay[oldPair + ch] - delayed[ch]) * share;
        }
        const float hi = highNow.next(), lo = lowNow.next();
        lowPassL += (delayed[0] + 1.0e-8f - lowPassL) * hi;
        lowPassR += (delayed[1] + 1.0e-8f - lowPassR) * hi;
        // (While the room changes, what enters the chains fades as well, so that it comes out of every
        // section of the empty room without an edge.)
        const float fL = lowCutStep (highPassL, lowPassL, lo, sampleTime) * dip;
        const float fR = lowCutStep (highPassR, lowPassR, lo, sampleTime) * dip;

        const float g = crossGainNow.next();
        const float inputs[4] = { (damped1 - damped2) * g + fL, (out3 - out4) * g + fR, fL - (out4 + out3) * g,
                                  (damped1 + damped2) * g + fR };
        float middles[4], ends[4];
        for (std::size_t chain = 0; chain < 4; ++chain)
        {
            float* ring = chains[chain].data();
            int near = writeIndex;
            float x = inputs[chain];
            for (std::size_t k = 0; k < 6; ++k)
            {
                x = latticeSection (ring, n, near, sectionLengths[chain][k], sectionGains[k], x);
                if (k == 2)
                    middles[chain] = x;
            }
            ends[chain] = x;
        }

        const float damping = dampingNow.next();
        damped1 += (ends[0] - damped1) * damping;
        damped2 += (ends[1] - damped2) * damping;
        out3 = ends[2];
        out4 = ends[3];

        const float late = lateNow.next(), early = earlyNow.next();
        const float wetL = (damped1 + out3) * late + (middles[0] + middles[2]) * early;
        const float wetR = (out4 + damped2) * late + (middles[1] + middles[3]) * early;
        frame[0] = wetL * wetGain.value * dip + xL * dryGain.value;
        frame[1] = wetR * wetGain.value * dip + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();

        stepDown (writeIndex, n);
    }

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}

void MorFX_Tallverb::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    const double d = v;
    switch (index)
    {
        case timeParameter:
            if (v > 0.99f)
                copyText (text, capacity, "60.0 s");
            else
                writeText (text, capacity, "%.1f s", nominalSeconds (d));
            break;
        case preDelayParameter: formatSquareMilliseconds (text, capacity, 250.0f, v, 1); break;
        case lowEqParameter: writeText (text, capacity, "%.0f Hz", 2000.0 * d); break;
        case highEqParameter: writeText (text, capacity, "%.0f %%", shownNumber (100.0 * d - 100.0, 0)); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}

float MorFX_Tallverb::parseParameterText (int index, const char* text) const
{
    if (index != timeParameter && index != preDelayParameter && index != lowEqParameter && index != highEqParameter)
        return MorFX::parseParameterText (index, text);
    if (index == preDelayParameter)
        return parseSquareMilliseconds (text, 250.0f);
    float x = 0.0f;
    if (! readTextNumber (text, x) || std::isnan (x))
        return 0.0f;
    if (index == lowEqParameter)
        return std::clamp (x / 2000.0f, 0.0f, 1.0f);
    if (index == highEqParameter)
        return std::clamp ((x + 100.0f) / 100.0f, 0.0f, 1.0f);
    // Time: the nominal seconds rise steadily with the value; beyond what 0.99 shows lies 1 ("60.0 s").
    if (static_cast<double> (x) > nominalSeconds (0.99))
        return 1.0f;
    double low = 0.0, high = 0.99;
    for (int i = 0; i < 40; ++i)
    {
        const double middle = 0.5 * (low + high);
        (nominalSeconds (middle) < static_cast<double> (x) ? low : high) = middle;
    }
    return static_cast<float> (low);
}
