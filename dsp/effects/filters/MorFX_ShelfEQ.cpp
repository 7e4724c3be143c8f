/*
 * Adds to each channel a scaled low-passed copy of itself for the bass and a scaled high-passed
 * remainder for the treble, then applies an output gain. Settings become target gains and
 * rate-dependent coefficients. At each block the gains jump or start gliding to their targets, and
 * each frame picks its coefficients by the sign of the gains in use. At shelf gains of 0 the
 * states still track the input.
 */
#include "dsp/effects/filters/FilterFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/SettledState.h"

#include <algorithm>
#include <cmath>

namespace
{
// The treble boost's coefficient 67000 / rate passes 2 (where the section diverges) below 33.5 kHz: it is held
// at its 44.1 kHz value, so that lower rates sound as 44.1 kHz does.
constexpr float largestTrebleCoefficient = 67000.0f / 44100.0f;
} // namespace

MorFX_ShelfEQ::MorFX_ShelfEQ()
    : MorFX ({ { kindMix, kindPercent, kindRate, kindDepth },
               { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
               "Shelf EQ",
               { "Output", "", "Bass", "Treble" } })
{
    applyStoredParameters();
}

void MorFX_ShelfEQ::prepare()
{
    const float rate = sampleRate;
    std::fill (std::begin (bassState), std::end (bassState), 0.0f);
    std::fill (std::begin (trebleState), std::end (trebleState), 0.0f);
    tailLength = static_cast<std::int32_t> (0.5f * rate);
    for (auto* glide : { &outputNow, &bassNow, &trebleNow })
        glide->setRate (rate);
}

void MorFX_ShelfEQ::applyParameter (int index)
{
    const float s = storedValue (index) - 0.5f;
    switch (index)
    {
        case outputParameter: outputGain = std::exp (2.7631f * (s + 0.5f) - 1.38155f); break;
        case bassParameter:
            // Both coefficients depend on the rate alone, so this parameter has to be applied
            // again whenever the rate changes.
            bassBoostCoefficient = std::min (700.2f / sampleRate, 1.0f);
            bassCutCoefficient = std::min (3500.0f / sampleRate, 1.0f);
            // A full boost (s = 0.5) gives 12 * 0.25 = 3, so steady lows leave at 1 + 3 = 4 times
            // their level, about +12 dB; a full cut gives -0.95 and leaves 0.05 of them.
            bassGain = s > 0.0f ? 12.0f * s * s : 1.9f * s;
            break;
        case trebleParameter:
            trebleBoostCoefficient = std::min (67000.0f / sampleRate, largestTrebleCoefficient);
            trebleCutCoefficient = std::min (17000.0f / sampleRate, largestTrebleCoefficient);
            trebleGain = s > 0.0f ? 12.0f * s * s : 1.8f * s;
            // Chosen by the setting, for the getter; render() chooses by the gliding gain, so the
            // two can differ during a glide.
            trebleCoefficient = s > 0.0f ? trebleBoostCoefficient : trebleCutCoefficient;
            break;
        default: break;
    }
}

void MorFX_ShelfEQ::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {},
                   { { &outputNow, outputGain }, { &bassNow, bassGain }, { &trebleNow, trebleGain } });

    float bs[2] = { settledState (bassState[0]), settledState (bassState[1]) };
    float ts[2] = { settledState (trebleState[0]), settledState (trebleState[1]) };
    for (int i = 0; i < count; ++i)
    {
        const float g = outputNow.next(), gB = bassNow.next(), gT = trebleNow.next();
        const float cB = gB > 0.0f ? bassBoostCoefficient : bassCutCoefficient;
        const float cT = gT > 0.0f ? trebleBoostCoefficient : trebleCutCoefficient;
        float* frame = frames + 2 * i;
        for (int ch = 0; ch < 2; ++ch)
        {
            // The tiny offset keeps the states from decaying into denormals in silence: they come
            // to rest near 1e-8.
            const float x = boundedInput (frame[ch]) + 1.0e-8f;
            bs[ch] += (x - bs[ch]) * cB;
            // Taken before the state moves: what the one-pole has not yet followed. It falls
            // towards 0 on a steady input, so the treble gain leaves the lows alone.
            const float d = x - ts[ch];
            ts[ch] += d * cT;
            frame[ch] = g * (x + gB * bs[ch] + gT * d);
        }
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        bassState[ch] = settledState (bs[ch]);
        trebleState[ch] = settledState (ts[ch]);
    }
}

void MorFX_ShelfEQ::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    if (index == outputParameter || index == bassParameter || index == trebleParameter)
        writeSignedDecibels (text, capacity, 24.0 * v - 12.0);
    else
        writePercent (text, capacity, v);
}

// The levels read back in decibels (-12 to +12, none typed: 0 dB).
float MorFX_ShelfEQ::parseParameterText (int index, const char* text) const
{
    // The range must mirror the display's 24 * v - 12, so that +6 dB stands for 0.75 both ways.
    if (index == outputParameter || index == bassParameter || index == trebleParameter)
        return parseLinearText (text, -12.0f, 12.0f, 0.5f);
    return MorFX::parseParameterText (index, text);
}
