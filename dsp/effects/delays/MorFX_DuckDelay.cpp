/*
 * Plays the tapped delay line with a gain on its echoes that moves with the input level, and feeds
 * those echoes back through a low-pass and a low-cut. Parameter changes compute targets and
 * coefficients; render glides to the targets, then updates the envelope frame by frame from a
 * plain comparison with the threshold. The key-track pointer is shared through an atomic and read
 * once per block, so the threshold is constant within a block.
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

namespace
{
// 1 - exp(-x / rate), held at most 1 whatever the rate.
float envelopeCoefficient (float perSecond, float rate) noexcept
{
    return std::min (1.0f - std::exp (-perSecond / rate), 1.0f);
}
} // namespace

// The pair { 7, 8 } holds the indices of depth and threshold, the two parameters whose texts
// getParameterDisplay writes itself.
MorFX_DuckDelay::MorFX_DuckDelay()
    : TapDelayEffect (
        readingShownTexts ({ { kindMix, kindSync, kindRate, kindFeedback, kindPercent, kindPercent, kindHfDamp },
                             { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f },
                             "Ducking Delay",
                             { nullptr, nullptr, "Delay", nullptr, "Balance", "Lo Damp", nullptr, "Depth", "Thresh",
                               "Attack", "Release" } },
                           { 7, 8 }),
        DelayLine {}, 1.51f)
{
    applyStoredParameters();
}

void MorFX_DuckDelay::setKeyTrackSource (const float* keyPitch)
{
    // The release store pairs with the acquire load in render, so what was written before this
    // call is visible there. The pitch must outlive its use, as render reads through the pointer
    // in each block while it is set.
    keyTrackPitch.store (keyPitch, std::memory_order_release);
}

void MorFX_DuckDelay::prepare()
{
    const float rate = sampleRate;
    lowCutState = lowPassState = duckGain = 0.0f;
    // A new rate forgets the key-track source, so that the threshold does not follow the held key.
    keyTrackPitch.store (nullptr, std::memory_order_release);
    prepareLine();
    for (auto* glide : { &feedbackNow, &hfDampingNow, &lowCutAmountNow, &duckBaseNow })
        glide->setRate (rate);
}

void MorFX_DuckDelay::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case syncParameter:
        case delayParameter:
        case balanceParameter: computeTaps(); break;
        case feedbackParameter: feedback = 0.999f * v; break;
        case loDampParameter:
            lowCutAmount = v;
            // The corner rises with the setting: at 44100 Hz the coefficient runs from about 0.057
            // to 0.113. The cap at 1 keeps the filter from overshooting at very low rates.
            lowCutCoefficient = std::min ((2500.0f * v + 2500.0f) / sampleRate, 1.0f);
            break;
        case hfDampParameter: hfDamping = hfDampingCoefficient (v, sampleRate); break;
        case depthParameter:
            // The echo gain is duckBase plus an envelope that rests near 0 and heads for
            // duckTarget while the input is loud. Depth 1 gives base 1 and target -1, so loud
            // input mutes the echoes; depth 0 gives 0 and 1, so only loud input opens them. At
            // 0.25 the gain goes from 0.5 to 1, at 0.75 from 1 to 0.5.
            duckTarget = 1.0f - 2.0f * v;
            duckBase = v > 0.498f ? 1.0f : 2.0f * v;
            break;
        // The cube gives fine steps at low levels: 0.5 becomes 0.125. The lowest hundredth selects
        // the fixed 0.03.
        case threshParameter: threshold = v < 0.01f ? 0.03f : v * v * v; break;
        // The attack speed falls from e^5 to e^1 per second, a time constant of about 7 ms to 370
        // ms; the release runs from about 18 ms to 1 second.
        case attackParameter: attackCoefficient = envelopeCoefficient (std::exp (5.0f - 4.0f * v), sampleRate); break;
        case releaseParameter: releaseCoefficient = envelopeCoefficient (std::exp (4.0f - 4.0f * v), sampleRate); break;
        default: break;
    }
}

void MorFX_DuckDelay::render (float* frames, int count, double, bool* silent)
{
    const float dryTarget = 1.0f - mix * mix;
    const float wetTarget = (2.0f * mix - mix * mix) * 0.5f;
    followTargets (blockSettles, count, { { &wetGain, wetTarget }, { &dryGain, dryTarget } },
                   { { &feedbackNow, feedback },
                     { &hfDampingNow, hfDamping },
                     { &lowCutAmountNow, lowCutAmount },
                     { &duckBaseNow, duckBase } });
    tapFade.follow (blockSettles, taps, tapFadeStep (sampleRate));

    // A held key lowers the threshold tenfold, no key raises it tenfold, while a key-track source is set.
    float t = threshold;
    if (const float* pitch = keyTrackPitch.load (std::memory_order_acquire))
        t *= *pitch > -9.0f ? 0.1f : 10.0f;

    float g = duckGain, lp = lowPassState, lc = lowCutState;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);

        const auto [rL, rR, rFed] = tapFade.read ([this] (int length, int) { return line.at (length); });
        tapFade.advance();

        // This gain also scales the feedback below, so echoes ducked now return quieter later. It
        // uses the envelope as the previous frame left it.
        const float gain = duckBaseNow.next() + g;
        const float tL = gain * rL;
        const float tR = gain * rR;
        frame[0] = xL * dryGain.value + tL * wetGain.value;
        frame[1] = xR * dryGain.value + tR * wetGain.value;
        wetGain.advance();
        dryGain.advance();

        // The sum of the channels is compared, not their mean: 0.02 on each side already exceeds a
        // threshold of 0.03.
        if (std::fabs (xL + xR) > t)
            g += (duckTarget - g) * attackCoefficient;
        else
            g += (1.0e-8f - g) * releaseCoefficient;

        const float y = lp + (feedbackNow.next() * gain * rFed + xL + xR - lp) * hfDampingNow.next();
        lp = y;
        lc += (y - lc) * lowCutCoefficient;
        // lc follows the low part of y, and subtracting a share of it makes the low-cut; at amount
        // 0 the line receives y unchanged.
        line.write (y - lc * lowCutAmountNow.next());
        line.moveDown();
    }
    duckGain = g;
    // Remainders too small to hear are cleared, so the filters do not carry denormals into the
    // next block.
    lowPassState = std::fabs (lp) < 1.0e-8f ? 0.0f : lp;
    lowCutState = std::fabs (lc) < 1.0e-8f ? 0.0f : lc;

    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailRearm(), silent);
}

void MorFX_DuckDelay::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    if (writeTapText (index, v, text, capacity))
        return;
    switch (index)
    {
        case depthParameter:
            // The split at 0.498 matches the one in applyParameter. Depth 0.25 reads "Gate50%" and
            // 1 reads "Duck100%".
            writeText (text, capacity, "%s%.0f%%", v > 0.498f ? "Duck" : "Gate",
                       static_cast<double> (std::fabs (v - 0.5f) * 199.8f));
            break;
        case threshParameter:
            // Written as a negation so that a NaN also shows "Auto" instead of reaching the
            // logarithm. A value of 0.5 shows -18.1 dB.
            if (! (v >= 0.01f))
                copyText (text, capacity, "Auto");
            else
                writeText (text, capacity, "%.1f dB", 20.0 * std::log10 (static_cast<double> (v) * v * v));
            break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
