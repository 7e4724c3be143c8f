/*
 * Filters, drives, clips and mixes each stereo frame in one pass. Settings only move targets,
 * except for the tone, whose coefficient and side are set directly; a block first works out the
 * steps of the controls, then advances them once per frame for both sides. The low-pass state is
 * the only signal memory, and it is copied out for the loop and stored back after it.
 */
#include "dsp/effects/drive/DriveFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"

#include <algorithm>
#include <cmath>

MorFX_Distort::MorFX_Distort()
    : DriveEffect (readingShownTexts ({ { kindMix, kindPercent, kindDepth, kindDepth, kindDepth },
                                        { 0.5f, 0.0f, 0.5f, 0.5f },
                                        "Distortion",
                                        { "Mix", "", "Drive", "Bias", "Out", "Tone" } },
                                      { 3, 5 }))
{
    applyStoredParameters();
}

void MorFX_Distort::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    highSideNow.setRate (rate);
}

void MorFX_Distort::afterRate()
{
    for (auto* control : { &drive, &bias, &output, &mix })
        control->snap();
    toneState[0] = toneState[1] = 0.0f;
}

void MorFX_Distort::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix.target = v; break;
        // The drive grows exponentially, from 1 at a setting of 0 through about 31.5 at 0.5 to
        // about 992 at 1.
        case driveParameter: drive.target = std::exp (6.9f * v); break;
        case biasParameter: bias.target = 4.0f * v - 1.0f; break;
        case outParameter: output.target = 0.5f * v * v; break;
        case toneParameter:
            if (v > 0.51f)
            {
                const float u = v - 0.51f;
                toneHigh = true;
                toneCoefficient = 1.0f - std::exp (-(50000.0f * u * u * u + 50.0f) / sampleRate);
            }
            else if (v < 0.49f)
            {
                toneHigh = false;
                toneCoefficient = 1.0f - std::exp (-(300000.0f * v * v * v + 500.0f) / sampleRate);
            }
            else
            {
                // Around the middle a coefficient of 1 makes the low-pass equal to its input, so
                // on this side the tone leaves the signal unfiltered.
                toneHigh = false;
                toneCoefficient = 1.0f;
            }
            break;
        default: break;
    }
}

void MorFX_Distort::render (float* frames, int count, double, bool*)
{
    beginControls (count, { &drive, &bias, &output, &mix });
    if (passesUntouched())
        return; // settled at a Mix of 0

    // Tone crossing from one side to the other cross-fades from the low-pass to what it leaves above it.
    followTargets (blockSettles, count, {}, { { &highSideNow, toneHigh ? 1.0f : 0.0f } });
    const float c = toneCoefficient;
    float lp[2] = { std::isfinite (toneState[0]) ? toneState[0] : 0.0f,
                    std::isfinite (toneState[1]) ? toneState[1] : 0.0f };
    for (int i = 0; i < count; ++i)
    {
        for (auto* control : { &drive, &bias, &output, &mix })
            control->advance();
        const float highShare = highSideNow.next();
        float* frame = frames + 2 * i;
        for (int ch = 0; ch < 2; ++ch)
        {
            // The tiny offset keeps the low-pass of a silent input from decaying into subnormal
            // numbers, which can be slow to compute.
            const float x = boundedInput (frame[ch]) + 1.0e-8f;
            lp[ch] += (x - lp[ch]) * c;
            // At a share of 0 this drives the low-pass alone, at 1 the low-pass minus the input,
            // which is the band above the corner with its sign turned.
            const float s = std::clamp ((lp[ch] - highShare * x) * drive.value, -1.0f, 1.0f);
            const float s3 = s * s * s;
            // The ends stay at -1 and 1 for any bias; only the way between them bends. For s = 0.5
            // a bias of 0 gives 0.125, 1 gives 0.5 (a straight line) and 3 gives 1.25.
            const float y = (s - s3) * bias.value + s3;
            frame[ch] = (y * output.value - x) * mix.value + x;
        }
    }
    toneState[0] = std::fabs (lp[0]) < 1.0e-20f ? 0.0f : lp[0];
    toneState[1] = std::fabs (lp[1]) < 1.0e-20f ? 0.0f : lp[1];
    mix.settleAtZero();
}

void MorFX_Distort::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    // Both settings read +0 % at 0.5, which is a straight curve for the bias and no filtering for
    // the tone.
    if (index == biasParameter || index == toneParameter)
        writeText (text, capacity, "%+.0f %%", 200.0 * v - 100.0);
    else
        writePercent (text, capacity, v);
}
