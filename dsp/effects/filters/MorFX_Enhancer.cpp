/*
 * Adds two layers to the dry signal: a blend of the outputs of a state-variable filter on each
 * channel, and a bass boost taken from two one-pole low-passes in series on the channel sum.
 * applyParameter turns settings into targets, render passes the depth and tuning targets to their
 * glides and keeps the filter tuned, and renderFrames does the sample loop. The filter memories
 * stay in members between calls, so a block may be cut into short stretches without a break in the
 * sound.
 */
#include "dsp/effects/filters/FilterFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/SettledState.h"

#include <algorithm>
#include <cmath>

MorFX_Enhancer::MorFX_Enhancer()
    : MorFX (readingShownTexts (mixRateDepthTable ("Enhancer", { "Hi Depth", "", "Hi Tune", "Lo Depth", "Lo Tune" }),
                                { 0, 2, 3, 4 }))
{
    applyStoredParameters();
}

void MorFX_Enhancer::prepare()
{
    const float rate = sampleRate;
    std::fill (std::begin (band), std::end (band), 0.0f);
    std::fill (std::begin (low), std::end (low), 0.0f);
    std::fill (std::begin (previous), std::end (previous), 0.0f);
    lowOne = lowTwo = 0.0f;
    tailLength = static_cast<std::int32_t> (0.5f * rate);
    highNow.setRate (rate);
    lowNow.setRate (rate);
    tuneNow.setRate (rate, 0.02f);
    // No Hi Tune setting equals -1, so the next block works the filter out again even if the
    // setting stayed the same; its coefficient depends on the sample rate.
    tunedAt = -1.0f;
}

void MorFX_Enhancer::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case hiDepthParameter: highDepth = std::exp (v) - 1.0f; break;
        case hiTuneParameter: tuneTarget = v; break;
        case loDepthParameter: lowDepth = std::exp (1.6f * v) - 1.0f; break;
        case loTuneParameter: lowCoefficient = (1600.0f * v * v + 400.0f) / sampleRate; break;
        default: break;
    }
}

void MorFX_Enhancer::tuneFilter (float v) noexcept
{
    tune = 1.0f - v;
    damping = 1.2f * (1.0f - v) * (1.0f - v) + 0.6f;
    // The state-variable section diverges once f passes sqrt (q^2 + 4) - q, which the law reaches at rates
    // below about 40 kHz: f is held a little inside that bound.
    const float bound = 0.95f * (std::sqrt (damping * damping + 4.0f) - damping);
    // At Hi Tune 1 damping is 0.6 and the bound is 0.95 * 1.488 = 1.414. At 48 kHz the law gives
    // 60000 / 48000 = 1.25 and stands; at 32 kHz it would give 1.875 and is held at 1.414.
    filterCoefficient = std::min ((45000.0f * v + 15000.0f) / sampleRate, bound);
}

void MorFX_Enhancer::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {}, { { &highNow, highDepth }, { &lowNow, lowDepth }, { &tuneNow, tuneTarget } });
    // A Hi Tune change moves the filter in short stretches over the glide: the filter is worked out again for
    // each stretch (a step of it at once clicked).
    if (! tuneNow.isGliding())
    {
        if (tuneNow.current() != tunedAt)
            tuneFilter (tunedAt = tuneNow.current());
        renderFrames (frames, count);
        return;
    }
    for (int done = 0; done < count;)
    {
        const int stretch = std::min (tuneStretch, count - done);
        // The glide moves one step per frame, so its duration does not depend on the stretch
        // length. A block of 10 frames runs as 4, 4 and 2.
        for (int i = 0; i < stretch; ++i)
            tuneNow.next();
        tuneFilter (tunedAt = tuneNow.current());
        renderFrames (frames + 2 * done, stretch);
        done += stretch;
    }
}

void MorFX_Enhancer::renderFrames (float* frames, int count) noexcept
{
    const float a = tune, f = filterCoefficient, q = damping, cL = lowCoefficient;
    float bp[2] = { settledState (band[0]), settledState (band[1]) };
    float lp[2] = { settledState (low[0]), settledState (low[1]) };
    float prev[2] = { previous[0], previous[1] };
    float l1 = settledState (lowOne), l2 = settledState (lowTwo);
    for (int i = 0; i < count; ++i)
    {
        const float h = highNow.next();
        // The boost reads the low-pass states before this frame updates them, so it lags the input
        // by one frame.
        const float lowBoost = (l2 - 0.15f * l1) * lowNow.next();
        float* frame = frames + 2 * i;
        const float in[2] = { boundedInput (frame[0]), boundedInput (frame[1]) };
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = in[ch];
            // The input enters as the sum of two successive samples, so on a steady input lp
            // settles at 2x while hp and bp go to 0. The high-band term below then cancels, and a
            // constant passes without excitation. The tiny constant keeps lp off denormal values
            // in silence.
            const float hp = x + prev[ch] - lp[ch] - q * bp[ch] + 1.0e-8f;
            prev[ch] = x;
            // The order matters: lp takes the bp just updated, and the stability bound in
            // tuneFilter holds for this order.
            bp[ch] += f * hp;
            lp[ch] += f * bp[ch];
            frame[ch] = h * ((2.0f * x - lp[ch] - hp) * a + hp - 2.0f * a * bp[ch]) + x + lowBoost;
        }
        l1 += ((in[0] + in[1]) - l1) * cL;
        l2 += (l1 - l2) * cL;
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        band[ch] = settledState (bp[ch]);
        low[ch] = settledState (lp[ch]);
        previous[ch] = prev[ch];
    }
    lowOne = settledState (l1);
    lowTwo = settledState (l2);
}

void MorFX_Enhancer::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case hiDepthParameter:
        case loDepthParameter: writeSignedDecibels (text, capacity, 18.0 * v); break;
        case hiTuneParameter: writeText (text, capacity, "%.0f kHz", 10.0 * v + 2.0); break;
        case loTuneParameter: writeText (text, capacity, "%.0f Hz", 80.0 * v + 40.0); break;
        default: writePercent (text, capacity, v); break;
    }
}
