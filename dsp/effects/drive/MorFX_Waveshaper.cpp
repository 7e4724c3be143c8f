#include "dsp/effects/drive/DriveFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/dynamics/LevelDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
// The envelope never falls below what silence settles it at, so the normalisation never divides by 0.
constexpr float envelopeFloor = 0.01f;

// x wrapped into -1..1: values beyond either end come back at the other.
float wrapped (float x) noexcept
{
    float r = std::fmod (x + 1.0f, 2.0f);
    if (r < 0.0f)
        r += 2.0f;
    return r - 1.0f;
}
} // namespace

// The envelope follower's coefficient for a speed of e^speed per second. Worked out in double: at slow settings
// the coefficient is far below a float's resolution near 1.
float MorFX_Waveshaper::coefficientForSpeed (float speed) const noexcept
{
    return static_cast<float> (-std::expm1 (-std::exp (static_cast<double> (speed)) / sampleRate));
}

MorFX_Waveshaper::MorFX_Waveshaper()
    : DriveEffect ({ { kindMix, kindPercent, kindDepth, kindDepth, kindDepth },
                     { 0.5f, 0.0f, 0.5f, 0.5f },
                     "Waveshaper",
                     { "Mix", "", "Drive", "Rate", "Out" } })
{
    applyStoredParameters();
}

void MorFX_Waveshaper::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    speedNow.setRate (rate, speedGlideSeconds);
}

void MorFX_Waveshaper::afterRate()
{
    mix.snap();
    drive.snap();
    output.snap();
    speedNow.jumpTo (envelopeSpeed);
    envelope = envelopeFloor;
}

void MorFX_Waveshaper::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix.target = v; break;
        case driveParameter: drive.target = 33.0f * v * v * v + 0.5f; break;
        case rateParameter:
            envelopeSpeed = 12.0f - 24.0f * v;
            envelopeCoefficient = coefficientForSpeed (envelopeSpeed);
            break;
        case outParameter: output.target = v * v; break;
        default: break;
    }
}

void MorFX_Waveshaper::render (float* frames, int count, double, bool*)
{
    beginControls (count, { &mix, &drive, &output });
    if (blockSettles)
        speedNow.jumpTo (envelopeSpeed);
    else
        speedNow.moveTo (envelopeSpeed);
    if (passesUntouched())
        return; // settled at a Mix of 0

    float ce = envelopeCoefficient;
    float env = std::isfinite (envelope) ? std::max (envelope, envelopeFloor) : envelopeFloor;
    for (int i = 0; i < count; ++i)
    {
        mix.advance();
        drive.advance();
        output.advance();
        // A step of Rate moves the follower's speed along its exponential law over a few milliseconds: a jump
        // from a slow envelope to one that follows each cycle would click.
        if (speedNow.isGliding())
            ce = coefficientForSpeed (speedNow.next());
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        env += (LevelDetector::linkedPeak (l, r) + envelopeFloor - env) * ce;
        env = std::max (env, envelopeFloor);
        const float k = drive.value / env;
        const float in[2] = { l, r };
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = in[ch];
            const float m = wrapped (k * x);
            const float w = (m - m * m * m) * env;
            frame[ch] = (w * output.value - x) * mix.value + x;
        }
    }
    envelope = env;
    mix.settleAtZero();
}

void MorFX_Waveshaper::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    formatParameterDisplay (index, text, capacity, value);
}
