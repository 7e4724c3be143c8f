/*
 * Shapes each side of a frame through a squaring curve, then takes off what is constant in the
 * result. The bias setting feeds two controls, the bias and the curve's output for it, and both
 * have to be started and advanced together. The DC state carries over between blocks and is
 * cleared when the rate is set.
 */
#include "dsp/effects/drive/DriveFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <cmath>

MorFX_Overdrive::MorFX_Overdrive()
    : DriveEffect (readingShownTexts ({ { kindMix, kindPercent, kindDepth, kindDepth, kindDepth },
                                        { 0.5f, 0.0f, 0.5f, 0.5f },
                                        "Overdrive",
                                        { "Mix", "", "Drive", "Bias", "Out" } },
                                      { 3 }))
{
    applyStoredParameters();
}

void MorFX_Overdrive::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
}

void MorFX_Overdrive::afterRate()
{
    const float rate = sampleRate;
    for (auto* control : { &drive, &bias, &biasOffset, &output, &mix })
        control->snap();
    dc[0] = dc[1] = 0.0f;
    // Follows the constant part with a time constant of 1/300 s; the coefficient is 0 until this
    // has run, which would leave that part in.
    dcCoefficient = 1.0f - std::exp (-300.0f / rate);
}

void MorFX_Overdrive::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix.target = v; break;
        case driveParameter: drive.target = std::exp (3.5f * v); break;
        case biasParameter:
        {
            bias.target = v;
            const float s = v * v - 0.5f;
            // Repeats the curve in render for x = 0, so the two must change together. A bias of
            // 0.5 gives -0.25; a bias of 1 gives 0.5 - 0.25 = 0.25, the top of the curve, so no
            // cap is needed here.
            biasOffset.target = s > 0.0f ? s - s * s : s;
            break;
        }
        case outParameter: output.target = v * v; break;
        default: break;
    }
}

void MorFX_Overdrive::render (float* frames, int count, double, bool*)
{
    beginControls (count, { &drive, &bias, &biasOffset, &output, &mix });
    if (passesUntouched())
        return; // settled at a Mix of 0

    const float c = dcCoefficient;
    float state[2] = { std::isfinite (dc[0]) ? dc[0] : 0.0f, std::isfinite (dc[1]) ? dc[1] : 0.0f };
    for (int i = 0; i < count; ++i)
    {
        for (auto* control : { &drive, &bias, &biasOffset, &output, &mix })
            control->advance();
        float* frame = frames + 2 * i;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = boundedInput (frame[ch]);
            const float y = bias.value + drive.value * x;
            float z = y * y - 0.5f;
            // The curve bends above 0 and levels off at z = 0.5, where z - z * z is 0.25 with no
            // slope left, so the hold at 0.25 joins without a corner. Past that point the parabola
            // would fall again.
            if (z > 0.0f)
                z = z > 0.5f ? 0.25f : z - z * z;
            // Squaring makes a constant part that depends on the signal's level, which the fixed
            // offset cannot cover; the state follows what remains.
            z = z - biasOffset.value - state[ch];
            state[ch] += z * c;
            frame[ch] = (output.value * z - x) * mix.value + x;
        }
    }
    dc[0] = std::fabs (state[0]) < 1.0e-20f ? 0.0f : state[0];
    dc[1] = std::fabs (state[1]) < 1.0e-20f ? 0.0f : state[1];
    // Blocks of under 1250 frames close only a part of the distance, so without this the mix would
    // linger near 0 and the untouched path would start late.
    mix.settleAtZero();
}

void MorFX_Overdrive::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    if (index == biasParameter)
        writeText (text, capacity, "%+.0f %%", 200.0 * v - 100.0);
    else
        writePercent (text, capacity, v);
}
