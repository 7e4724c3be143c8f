/*
 * Turns the cooked threshold, ratio, attack and release into one gain per stereo frame.
 * applyParameter() cooks a single stored value at a time; render() lets output, inverse threshold
 * and ratio glide to their cooked values, while attack and release take effect from the next
 * block. The envelope and the release multiplier are worked on as locals and written back, so a
 * release carries on across block borders.
 */
#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

MorFX_Compressor::MorFX_Compressor()
    : DynamicsEffect (readingShownTexts (
        mixRateDepthTable ("Compressor", { "Output", nullptr, "Thresh", "Ratio", "Attack", "Release" }), { 0, 2, 3 }))
{
    applyStoredParameters();
}

void MorFX_Compressor::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    level.reset();
    releaseMultiplier = 0.0;
    for (auto* glide : { &outputNow, &inverseThresholdNow, &ratioNow })
        glide->setRate (rate);
}

void MorFX_Compressor::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case outputParameter: outputGain = std::exp (4.6f * v - 2.3f); break;
        // Runs from about 0.03 at 0 to 3.0 at 1, which is the 40 dB span that writeOwnText()
        // shows.
        case threshParameter: threshold = std::exp (4.6f * v - 3.5f); break;
        // At a factor of 1 the level above the threshold stays flat; the top value of 1.2 makes
        // louder input come out quieter.
        case ratioParameter: ratioFactor = 1.2f * v * v * v; break;
        case attackParameter: attack = 1.0f - std::exp (-std::exp (9.0f - 4.0f * v) / sampleRate); break;
        case releaseParameter:
            releaseTarget = std::exp (-std::exp (3.6 - 2.6 * static_cast<double> (v)) / sampleRate);
            break;
        default: break;
    }
}

void MorFX_Compressor::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {},
                   { { &outputNow, outputGain }, { &inverseThresholdNow, 1.0f / threshold }, { &ratioNow, ratioFactor } });

    const float a = attack;
    const double rt = releaseTarget;
    float e = level.begin();
    // A NaN fails both comparisons, so it too restarts from 0.
    double r = releaseMultiplier >= 0.0 && releaseMultiplier <= 1.0 ? releaseMultiplier : 0.0;
    applyLinkedGain (frames, count,
                     [&] (float l, float rr) noexcept
                     {
                         const float x = LevelDetector::linkedPeak (l, rr);
                         if (x > e)
                         {
                             e = LevelDetector::follow (e, x, a, 0.0f);
                             r = 1.0;
                         }
                         else
                         {
                             // The envelope is scaled before the multiplier moves, so the first
                             // frame after an attack step keeps its level exactly.
                             e = static_cast<float> (e * r);
                             r += (rt - r) * (1.0 - rt);
                         }
                         const float g0 = outputNow.next();
                         const float invT = inverseThresholdNow.next();
                         const float k = ratioNow.next();
                         // With e = 0.4, T = 0.1 and k = 0.5 the divisor is 4 * 0.5 + 0.5 = 2.5.
                         // At e = T it is 1, so the two branches meet without a step.
                         return e * invT > 1.0f ? g0 / (e * invT * k + 1.0f - k) : g0;
                     });
    level.end (e);
    releaseMultiplier = r;
}

bool MorFX_Compressor::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case threshParameter: writeSignedDecibels (text, capacity, 40.0 * v - 30.0); return true;
        case ratioParameter: writeText (text, capacity, "%.1f : 1", 19.0 * v * v + 1.0); return true;
        default: return false;
    }
}
