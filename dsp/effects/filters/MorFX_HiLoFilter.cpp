/*
 * Runs each stereo channel through a one-pole low cut, then a one-pole high cut, and scales the
 * result by an output gain. Settings become a gain and two coefficient targets, which the
 * coefficients approach block by block while the gain glides separately. The filter states live
 * between blocks, copied to locals for the loop and written back after it. After a rate change the
 * targets must be worked out anew before the coefficients settle on them.
 */
#include "dsp/effects/filters/FilterFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/SettledState.h"

#include <algorithm>
#include <cmath>

namespace
{
// One step of a filter whose smoothed coefficient moves by 0.1 % of the remaining distance per frame in blocks
// up to 1000 frames, or over the whole block in longer ones, and takes its target once within 0.001.
void rampToward (BlockRamp& ramp, float target, int count) noexcept
{
    ramp.target = target;
    // The gap is measured anew in each block, so the approach slows down: in blocks of 256 frames
    // a gap of 0.4 shrinks to about 0.298, then 0.221.
    const float distance = target - ramp.value;
    if (std::fabs (distance) > 0.001f)
        ramp.step = count <= 1000 ? distance * 0.001f : distance / static_cast<float> (count);
    else
        ramp.snap();
}
} // namespace

MorFX_HiLoFilter::MorFX_HiLoFilter()
    : MorFX ({ { kindMix, kindPercent, kindRate, kindDepth },
               { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
               "Hi/Lo Filter",
               { "Output", "", "Lo Cut", "Hi Cut", "Slope" } })
{
    applyStoredParameters();
}

void MorFX_HiLoFilter::prepare()
{
    const float rate = sampleRate;
    std::fill (std::begin (lowState), std::end (lowState), 0.0f);
    std::fill (std::begin (highState), std::end (highState), 0.0f);
    tailLength = static_cast<std::int32_t> (0.5f * rate);
    outputNow.setRate (rate);
}

void MorFX_HiLoFilter::afterRate()
{
    // A coefficient is a share per frame, so one ramped at the old rate would mean another corner
    // at the new one.
    settle (lowCut, lowCutTarget);
    settle (highCut, highCutTarget);
}

void MorFX_HiLoFilter::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case outputParameter: outputGain = std::exp (2.7631f * v - 1.38155f); break;
        // Held at 1 (a corner at the rate's top) at low rates, where the law would pass it.
        case loCutParameter: lowCutTarget = std::min ((20000.0f * v * v + 20.0f) / sampleRate, 1.0f); break;
        // The exponential cannot pass 1, so no clamp is needed: at 44.1 kHz a setting of 0.5 gives
        // 7937.5 / 44100 = 0.18 and a coefficient of about 0.165.
        case hiCutParameter:
            highCutTarget = 1.0f - std::exp (-(95000.0f * v * v * v * v + 2000.0f) / sampleRate);
            break;
        default: break;
    }
}

void MorFX_HiLoFilter::render (float* frames, int count, double, bool*)
{
    if (blockSettles)
    {
        outputNow.jumpTo (outputGain);
        settle (lowCut, lowCutTarget);
        settle (highCut, highCutTarget);
    }
    else
        outputNow.moveTo (outputGain);
    rampToward (lowCut, lowCutTarget, count);
    rampToward (highCut, highCutTarget, count);

    float lc[2] = { settledCoarseState (lowState[0]), settledCoarseState (lowState[1]) };
    float hc[2] = { settledCoarseState (highState[0]), settledCoarseState (highState[1]) };
    for (int i = 0; i < count; ++i)
    {
        lowCut.advance();
        highCut.advance();
        const float g = outputNow.next();
        float* frame = frames + 2 * i;
        for (int ch = 0; ch < 2; ++ch)
        {
            // Taken before the state moves, this is the low-cut signal that feeds the high cut: a
            // steady input of 1 with a coefficient of 0.25 gives 1, 0.75, 0.5625.
            const float d = boundedInput (frame[ch]) - lc[ch];
            lc[ch] += lowCut.value * d;
            hc[ch] += highCut.value * (d - hc[ch]);
            frame[ch] = g * hc[ch];
        }
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        // A state that is no number would feed itself into every later frame, so it restarts from
        // 0.
        lowState[ch] = std::isfinite (lc[ch]) ? lc[ch] : 0.0f;
        highState[ch] = settledCoarseState (hc[ch]);
    }
}

void MorFX_HiLoFilter::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        // Matches the gain law: 0.75 shows +6 dB and gives a gain of about 2.
        case outputParameter: writeSignedDecibels (text, capacity, 24.0 * v - 12.0); break;
        case loCutParameter: formatParameterDisplay (index, text, capacity, static_cast<float> (v)); break;
        case slopeParameter: copyText (text, capacity, v <= 0.01 ? "6dB/oct" : "ERROR"); break;
        default: writePercent (text, capacity, v); break;
    }
}

// Output reads back in decibels (-12 to +12, none typed: 0 dB).
float MorFX_HiLoFilter::parseParameterText (int index, const char* text) const
{
    if (index == outputParameter)
        return parseLinearText (text, -12.0f, 12.0f, 0.5f);
    return MorFX::parseParameterText (index, text);
}
