#include "dsp/effects/modulation/MorFX_ScannerVib.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/modulation/ModulationLaws.h"

#include <algorithm>
#include <cmath>

namespace
{
// Tap delays in depth units: one row per pair of modes (V1 and C1, V2 and C2, V3 and C3), nine positions each.
constexpr float depthTable[3][9] = {
    { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f },
    { 0.0f, 1.0f, 2.0f, 4.0f, 6.0f, 8.0f, 9.0f, 10.0f, 12.0f },
    { 0.0f, 3.4f, 3.0f, 7.8f, 9.6f, 12.0f, 13.0f, 14.0f, 15.0f },
};

constexpr const char* scannerModeNames[] = { "V3", "V2", "V1", "OFF", "C1", "C2", "C3" };

int modeSlot (float v) noexcept
{
    return std::clamp (static_cast<int> (6.9f * unitValue (v)), 0, 6);
}

float scannerHz (float v) noexcept
{
    return 6.86667f * std::exp (1.386f * unitValue (v) - 0.693f);
}
} // namespace

MorFX_ScannerVib::MorFX_ScannerVib()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindRate, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f },
                                  "Scanner Vibrato",
                                  { "Mode", nullptr, nullptr, nullptr, "Grit", "Amp Mod" } },
                                { 0, 2, 3 }))
{
    applyStoredParameters();
    currentMode = targetMode;
}

void MorFX_ScannerVib::prepare()
{
    const float rate = sampleRate;
    writeIndex = newTap = oldTap = counter = 1;
    phase = 0.0f;
    newAmplitude = oldAmplitude = 0.0f;
    lowLeft = lowRight = 0.0f;
    lowCoefficient = std::min (8800.0f / rate, 1.0f);
    length = std::max (4, static_cast<int> (rate * 0.01f));
    tailLength = length;
    for (auto* line : { &lineLeft, &lineRight })
        line->assign (static_cast<std::size_t> (length), 0.0f);
}

void MorFX_ScannerVib::afterRate()
{
    currentMode = targetMode;
    // A new effect starts on its mode: the wet path open, or (OFF) closed.
    effectGain = currentMode != 0 ? 1.0f : 0.0f;
    gainStep = 0.0f;
}

void MorFX_ScannerVib::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case modeIndex: targetMode = modeSlot (v) - 3; break;
        case rateIndex:
            rateHz = scannerHz (v);
            phaseStep = 16.0f * rateHz / sampleRate;
            break;
        case depthIndex: depthUnit = 1.24e-4f * sampleRate * v; break;
        case gritIndex: grit = 7.0f * v * v + 1.0f; break;
        case ampModIndex: ampMod = 0.054f * v; break;
        default: break;
    }
}

void MorFX_ScannerVib::scannerStep() noexcept
{
    phase = wrapPhase (phase - 1.0f, 1.0f);
    oldTap = newTap;
    oldAmplitude = newAmplitude;
    counter = (counter + 1) % 16;
    const int position = counter <= 8 ? counter : 16 - counter;
    // OFF has no row of its own: its (silent) wet path follows the first row.
    const int row = std::clamp (std::abs (currentMode), 1, 3) - 1;
    const float d = depthTable[row][position];
    // Held inside the line whatever the rate and depth.
    const int delay = std::clamp (static_cast<int> (d * depthUnit), 0, length - 1);
    newTap = writeIndex + delay;
    if (newTap >= length)
        newTap -= length;
    newAmplitude = 1.0f - d * ampMod;
}

bool MorFX_ScannerVib::enterBlock (int count, bool* silent)
{
    if (startSettled)
    {
        // The first block after a rate change starts on the configured mode, without a fade.
        currentMode = targetMode;
        effectGain = currentMode != 0 ? 1.0f : 0.0f;
    }

    // The mode fade: out to silence of the wet path before a switch, back in after it.
    float target = targetMode != 0 ? 1.0f : 0.0f;
    if (targetMode == currentMode)
    {
        // Only a gain on its way up snaps to 1: on the way out (to OFF) blocks of a frame or two would
        // otherwise snap it back for ever.
        if (effectGain > 0.99f && target == 1.0f)
            effectGain = 1.0f;
    }
    else if (effectGain < 0.01f)
        currentMode = targetMode;
    else
        target = 1.0e-8f;
    gainStep = effectGain == target ? 0.0f
                                    : (count >= 1000 ? (target - effectGain) / static_cast<float> (count)
                                                     : (target - effectGain) * 0.001f);

    return MorFX::enterBlock (count, silent);
}

void MorFX_ScannerVib::render (float* frames, int count, double, bool*)
{
    float* lines[2] = { lineLeft.data(), lineRight.data() };
    float* lows[2] = { &lowLeft, &lowRight };
    for (int i = 0; i < count; ++i)
    {
        phase += phaseStep;
        if (phase > 1.0f)
            scannerStep();
        const float x = phase * grit;
        const float blend = x > 1.0f ? 1.0f : (3.0f - 2.0f * x) * x * x;
        const float amplitude = oldAmplitude + (newAmplitude - oldAmplitude) * blend;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float in = boundedInput (frames[2 * i + ch]);
            float* line = lines[ch];
            line[writeIndex] = in;
            const float older = line[oldTap];
            const float tap = older + (line[newTap] - older) * blend;
            float& low = *lows[ch];
            low += (in + 1.0e-8f - low) * lowCoefficient;
            const float wet = currentMode <= 0
                                  ? tap * amplitude * 1.3f
                                  : (in - 0.68f * low) * 1.875f
                                        + tap * amplitude * (0.08f * static_cast<float> (currentMode) + 0.45f);
            frames[2 * i + ch] = in + (wet - in) * effectGain;
        }
        effectGain += gainStep;
        for (int* index : { &writeIndex, &newTap, &oldTap })
            if (--*index < 0)
                *index = length - 1;
    }
    for (float* low : lows)
        if (std::fabs (*low) < 1.0e-8f)
            *low = 0.0f;
}

void MorFX_ScannerVib::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        case modeIndex: copyText (text, capacity, scannerModeNames[modeSlot (v)]); break;
        case rateIndex: writeText (text, capacity, "%.2f Hz", static_cast<double> (scannerHz (v))); break;
        case depthIndex: writeText (text, capacity, "%.2f ms", 2.0 * static_cast<double> (v)); break;
        default: formatParameterDisplay (index, text, capacity, v); break;
    }
}
