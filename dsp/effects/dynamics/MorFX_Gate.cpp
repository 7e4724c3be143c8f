/*
 * Chases one of two gains, open or closed, depending on whether a hold counter is non-zero.
 * applyParameter() cooks both gains and the speeds, and render() moves the gain a fraction of the
 * remaining distance per frame. Envelope, gain and counter persist between blocks, and prepare()
 * clears them so that the gate starts shut.
 */
#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

MorFX_Gate::MorFX_Gate()
    : DynamicsEffect (readingShownTexts (
        mixRateDepthTable ("Gate", { "Output", nullptr, "Thresh", "Range", "Attack", "Release" }), { 0, 2 }))
{
    applyStoredParameters();
}

void MorFX_Gate::prepare()
{
    const float rate = sampleRate;
    level.reset();
    gain = 0.0f;
    holdCounter = 0;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    // 50 ms in frames, 2400 at 48 kHz.
    holdLength = static_cast<int> (0.05f * rate);
    openNow.setRate (rate);
    closedNow.setRate (rate);
}

void MorFX_Gate::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case outputParameter:
        case rangeParameter:
            // The closed gain is derived from the open one, so a change of either parameter
            // recomputes both. Output 0.5 opens at 1, and range 0.75 then closes to about 0.25.
            openGain = std::exp (4.6f * storedValue (outputParameter) - 2.3f);
            closedGain = openGain + 1.0e-10f - openGain * storedValue (rangeParameter);
            break;
        case threshParameter: threshold = std::exp (4.6f * v - 4.6f); break;
        case attackParameter: attack = 1.0f - std::exp (-std::exp (8.0f - 7.0f * v) / sampleRate); break;
        case releaseParameter: release = 1.0f - std::exp (-std::exp (7.0f - 8.0f * v) / sampleRate); break;
        default: break;
    }
}

void MorFX_Gate::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {}, { { &openNow, openGain }, { &closedNow, closedGain } });

    // The detector's decay is tied to the release: a coefficient of 0.01 gives 0.998 per frame.
    const float decay = 1.0f - 0.2f * release;
    const float low = 0.7f * threshold;
    float e = level.begin(), g = recoveredState (gain);
    int h = holdCounter;
    applyLinkedGain (frames, count,
                     [&] (float l, float r) noexcept
                     {
                         e = LevelDetector::holdPeak (e, LevelDetector::linkedPeak (l, r), decay);
                         if (e > threshold)
                             h = holdLength;
                         else if (low > e && h != 0)
                             --h;
                         // Both glides advance in each frame, whichever is used, so that a switch
                         // finds the other one up to date.
                         const float go = openNow.next();
                         const float gc = closedNow.next();
                         g += h != 0 ? (go - g) * attack : (gc - g) * release;
                         return g;
                     });
    level.end (e);
    gain = g;
    holdCounter = h;
}

bool MorFX_Gate::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case threshParameter: writeSignedDecibels (text, capacity, 40.0 * v - 40.0); return true;
        default: return false;
    }
}
