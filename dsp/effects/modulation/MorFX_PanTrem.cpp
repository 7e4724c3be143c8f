/*
 * Multiplies each stereo sample by a gain that follows a slow wave, the right channel reading that
 * wave further along its cycle. Parameter changes only set the depth, step, offset and shape. A
 * countdown that carries on across blocks decides when the control update turns them into gain
 * targets, and the render loop walks the gains there frame by frame.
 */
#include "dsp/effects/modulation/MorFX_PanTrem.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <algorithm>
#include <cmath>

namespace
{
// The effect keeps no state, so a bound on its input only keeps the gained sample finite: +18 dBFS, where
// the loudest gain (2.06) still leaves it far below the largest float.
float boundedPassing (float x) noexcept
{
    return std::clamp (boundedInput (x), -8.0f, 8.0f);
}
} // namespace

MorFX_PanTrem::MorFX_PanTrem()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f },
                                  "Pan / Tremolo",
                                  { nullptr, nullptr, nullptr, "Phase", "Shape" } },
                                { 3, 4 }))
{
    applyStoredParameters();
}

void MorFX_PanTrem::prepare()
{
    const float rate = sampleRate;
    tailLength = static_cast<std::int32_t> (rate * 0.05f);
    phase = 0.0f;
    gain[0] = gain[1] = increment[0] = increment[1] = 0.0f;
    // The first frame rendered then runs a control update, so the zero gains above get a target
    // before they scale a sample.
    countdown = 1;
}

void MorFX_PanTrem::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        // Mix blends in no dry signal: it sets how far the wave pulls the gain away from 1.
        case mixIndex: depth = v; break;
        case rateAlias:
        // A cycle is 2 phase units and an update comes every 256 frames, hence 512: 1 Hz at 48 kHz
        // steps by about 0.0107, or 187.5 updates a cycle.
        case rateIndex: phaseStep = 512.0f * rateLawHz (unitValue (v)) / sampleRate; break;
        case phaseIndex: offset = 2.0f * v; break;
        case shapeIndex: shape = 6.0f * (v - 0.25f); break;
        default: break;
    }
}

float MorFX_PanTrem::gainAt (float x) const noexcept
{
    const float tri = x <= 1.0f ? x : 2.0f - x;
    const float h = std::fabs (shape) + 3.0f;
    const float b = shape > 0.0f ? -shape : 0.0f;
    const float ceiling = 0.125f * shape + 1.5f;
    // At shape 0 the ramp meets its ceiling of 1.5 at tri 0.5; at 4.5 it stays at 0 up to tri 0.6
    // and meets 2.0625 at 0.875, a narrow pulse.
    const float w = std::min (ceiling, std::max (0.0f, tri * h + b));
    return (w - 1.0f) * depth + 1.0f;
}

void MorFX_PanTrem::controlUpdate() noexcept
{
    phase = wrapPhase (phase + phaseStep, 2.0f);
    float right = phase + offset;
    if (right > 2.0f)
        right -= 2.0f;
    const float targets[2] = { gainAt (phase), gainAt (right) };
    for (int ch = 0; ch < 2; ++ch)
    {
        if (blockSettles)
            gain[ch] = targets[ch]; // a new effect starts on its wave
        // Measured from the gain reached, so rounding in one glide is made up in the next.
        increment[ch] = (targets[ch] - gain[ch]) / static_cast<float> (controlStep);
    }
    blockSettles = false; // only the first control step of the block starts on the wave
}

void MorFX_PanTrem::render (float* frames, int count, double, bool*)
{
    for (int i = 0; i < count; ++i)
    {
        if (--countdown <= 0)
        {
            countdown = controlStep;
            controlUpdate();
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            gain[ch] += increment[ch];
            frames[2 * i + ch] = boundedPassing (frames[2 * i + ch]) * gain[ch];
        }
    }
}

void MorFX_PanTrem::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case phaseIndex: writeText (text, capacity, "%.0f deg", 360.0 * v); break;
        case shapeIndex: writeText (text, capacity, "%.0f %%", 200.0 * v - 100.0); break;
        default: formatParameterDisplay (index, text, capacity, value); break;
    }
}
