/*
 * Splits each channel into three bands, compresses every band by its own envelope and adds them up
 * again. computeGains() derives the three band gains and the compression depth from four
 * parameters together, and render() glides towards them. Filter states and envelopes are carried
 * between blocks. The band arrays in render(), the gains and the envelopes all share the order
 * high, mid, low, which must stay the same in all of them.
 */
#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/SettledState.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/dynamics/LevelDetector.h"

#include <algorithm>
#include <cmath>

MorFX_MultiBand::MorFX_MultiBand()
    : DynamicsEffect (readingShownTexts (
        mixRateDepthTable ("Multiband Comp", { "Output", nullptr, "Drive", "Lo/Hi", "Mid", "Attack", "Release" }),
        { 0, 2, 3 }))
{
    applyStoredParameters();
}

void MorFX_MultiBand::prepare()
{
    const float rate = sampleRate;
    firstL = firstR = secondL = secondR = 0.0f;
    std::fill (std::begin (envelopes), std::end (envelopes), 0.0f);
    tailLength = static_cast<std::int32_t> (0.5f * rate);
    lowCoefficient = 250.0f / rate;
    // The split is no longer a low-pass once 18000 / rate passes 1 (rates below 18 kHz): held there.
    highCoefficient = std::min (18000.0f / rate, 1.0f);
    for (auto* glide : { &driveNow, &lowNow, &midNow, &highNow })
        glide->setRate (rate);
}

// Each of the four parameters can touch several results, so all are recomputed from the stored
// values whichever one changed. Output 0.5, drive 0, Lo/Hi 0.5 and Mid 1 give g = 2 and a gain of
// 1 in each band; with a depth of 0 the signal then passes unchanged.
void MorFX_MultiBand::computeGains() noexcept
{
    const float o = storedValue (outputParameter);
    const float dv = storedValue (driveParameter);
    const float b = storedValue (loHiParameter);
    const float md = storedValue (midParameter);
    driveFactor = 30.0f * dv * dv * dv;
    // Full drive raises this make-up by exp (2.4), about 11 times, against the deeper compression.
    const float g = 2.0f * std::exp (4.6f * o + 2.4f * dv - 2.3f);
    lowGain = g - g * b;
    highGain = g * b;
    midGain = 0.5f * md * g;
}

void MorFX_MultiBand::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case outputParameter:
        case driveParameter:
        case loHiParameter:
        case midParameter: computeGains(); break;
        case attackParameter: attack = 1.0f - std::exp (-std::exp (9.0f - 4.0f * v) / sampleRate); break;
        case releaseParameter: release = 1.0f - std::exp (-std::exp (3.6f - 2.6f * v) / sampleRate); break;
        default: break;
    }
}

void MorFX_MultiBand::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {},
                   { { &driveNow, driveFactor }, { &lowNow, lowGain }, { &midNow, midGain }, { &highNow, highGain } });

    const float aH = highCoefficient, aL = lowCoefficient;
    float fL = settledState (firstL), fR = settledState (firstR), sL = settledState (secondL),
          sR = settledState (secondR);
    float e[3] = { recoveredState (envelopes[0]), recoveredState (envelopes[1]), recoveredState (envelopes[2]) };
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        // The tiny offset lets the filters settle near 1e-8 in silence instead of decaying into
        // denormal numbers, which can be slow to compute.
        fL += (l + 1.0e-8f - fL) * aH;
        fR += (r + 1.0e-8f - fR) * aH;
        // The second low-pass takes the first one's new output, so this order matters.
        sL += (fL - sL) * aL;
        sR += (fR - sR) * aL;
        // Each band is a difference of neighbouring stages, so the filter terms cancel in the sum:
        // l = 1, fL = 0.6 and sL = 0.1 give 0.4 + 0.5 + 0.1.
        const float bandL[3] = { l - fL, fL - sL, sL };
        const float bandR[3] = { r - fR, fR - sR, sR };
        const float k = driveNow.next();
        const float gains[3] = { highNow.next(), midNow.next(), lowNow.next() };
        float outL = 0.0f, outR = 0.0f;
        for (int band = 0; band < 3; ++band)
        {
            // The sum is not halved: 0.3 in both channels counts as 0.6, while opposite signals
            // cancel and cause no compression. One envelope for both channels keeps the stereo
            // balance.
            const float x = std::fabs (bandL[band] + bandR[band]);
            e[band] = LevelDetector::follow (e[band], x, attack, release);
            // There is no threshold. Drive 0.5 gives k = 3.75, and an envelope of 0.4 then divides
            // the band gain by 2.5. With k and e not negative the divisor never drops below 1.
            const float g = gains[band] / (1.0f + k * e[band]);
            outL += bandL[band] * g;
            outR += bandR[band] * g;
        }
        frame[0] = outL;
        frame[1] = outR;
    }
    firstL = settledState (fL);
    firstR = settledState (fR);
    secondL = settledState (sL);
    secondR = settledState (sR);
    for (int band = 0; band < 3; ++band)
        envelopes[band] = settledState (e[band]);
}

bool MorFX_MultiBand::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case driveParameter: writeSignedDecibels (text, capacity, 30.0 * v); return true;
        // Matches the split in computeGains(): 0.3 reads "70 : 30", the second number being the
        // high band's share.
        case loHiParameter: writeText (text, capacity, "%.0f : %.0f", 100.0 - 100.0 * v, 100.0 * v); return true;
        default: return false;
    }
}
