#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

MorFX_Limiter::MorFX_Limiter()
    : DynamicsEffect (
        readingShownTexts (mixRateDepthTable ("Limiter", { "Output", nullptr, "Drive", "Attack", "Release" }), { 0, 2 }))
{
    applyStoredParameters();
}

void MorFX_Limiter::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    level.reset();
    outputNow.setRate (rate);
    driveNow.setRate (rate);
}

void MorFX_Limiter::applyParameter (int index)
{
    const float v = storedValue (index);
    const float u = 1.0f - v;
    switch (index)
    {
        case outputParameter: outputGain = std::exp (4.6052f * v - 3.0f); break;
        case driveParameter: drive = 2.0f * std::exp (3.4539f * v); break;
        case attackParameter: attack = 1.0f - std::exp (-(50000.0f * u * u * u + 100.0f) / sampleRate); break;
        case releaseParameter: release = 1.0f - std::exp (-(50.0f * u * u * u + 1.0f) / sampleRate); break;
        default: break;
    }
}

void MorFX_Limiter::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {}, { { &outputNow, outputGain }, { &driveNow, drive } });

    // The envelope follows the input's own peaks and is driven with it (following is the same at any scale):
    // a drive that moves scales the envelope at once, and the wave never meets a ceiling the envelope has yet
    // to reach.
    float e = level.begin();
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float d = driveNow.next();
        const float inL = boundedInput (frame[0]);
        const float inR = boundedInput (frame[1]);
        const float x = LevelDetector::linkedPeak (inL, inR);
        e = LevelDetector::follow (e, x, attack, release);
        const float g0 = outputNow.next();
        // The gain follows the larger of the envelope and the frame's own peak, so that no frame leaves above
        // the output level, not even while the envelope is still rising to a new peak.
        const float level = d * std::max (e, x);
        const float g = (level > 1.0f ? g0 / level : g0) * d;
        frame[0] = g * inL;
        frame[1] = g * inR;
    }
    level.end (e);
}

bool MorFX_Limiter::writeOwnText (int index, double v, char* text, std::size_t capacity) const
{
    switch (index)
    {
        case driveParameter: writeSignedDecibels (text, capacity, 30.0 * v); return true;
        default: return false;
    }
}
