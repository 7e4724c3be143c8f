#include "catalogue/filters/FilterCoefficients.h"

#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double highestFrequency = 0.49 * sampleRate;

// Frequency in Hz of table entry i: position i / 1024 on the logarithmic scale from 0.04 Hz to 44100 Hz.
double entryFrequency (int index)
{
    const double position = static_cast<double> (index < 1024 ? index : 1024) / 1024.0;
    return std::min (std::exp (position * std::log (1102500.0)) / 25.0, highestFrequency);
}

template <class Design>
CutoffTable makeTable (Design design)
{
    CutoffTable table {};
    for (int i = 0; i < CutoffTable::size; ++i)
        table.values[static_cast<std::size_t> (i)] = static_cast<float> (design (entryFrequency (i) / sampleRate));
    return table;
}

// All-pass (g + z^-1) / (1 + g z^-1) with its 90 degree phase point at the frequency.
double allpassDesign (double f)
{
    const double t = std::tan (std::numbers::pi * f);
    return (t - 1.0) / (t + 1.0);
}

// One-pole low-pass with exactly -3 dB at the frequency.
double onePoleLowPassDesign (double f)
{
    const double c = 2.0 - std::cos (2.0 * std::numbers::pi * f);
    return 1.0 - (c - std::sqrt (c * c - 1.0));
}

// Bilinear first-order high-pass pole, -3 dB at the frequency; held at 0 above a quarter of the rate.
double onePoleHighPassDesign (double f)
{
    const double t = std::tan (std::numbers::pi * f);
    return std::max (0.0, (1.0 - t) / (1.0 + t));
}

// The stage runs two half-steps per sample, so it is tuned at twice the sample rate.
double stateVariableDesign (double f)
{
    return 2.0 * std::tan (std::numbers::pi * f * 0.5);
}

// One-pole stages run twice per sample; the four-pole ladder scales the base value by 0.9702825.
double ladderDesign (double f)
{
    return (1.0 - std::exp (-std::numbers::pi * f)) / 0.9702825;
}

float dampingBase (const FilterKernel& kernel)
{
    return 7.5f * unitValue (kernel.resonance) + 0.5f;
}

float stateVariableNormaliser (float g, float k)
{
    return 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k));
}

// Damping of the low-pass stages near half the sample rate. A stage's low value has no numerator zeros at the
// doubled rate, so at its cutoff it rises 1 + (g/2)^2 times above the 1/k of a matched stage (about 5.7 dB
// per stage at the top of the table). The damping is raised by (g/2)^4 / ((g/2)^2 + 0.06), which tends to
// that factor near the top and stays below 0.15 % up to about 2.7 kHz.
float lowPassDamping (float g, float k)
{
    const float t = (g / 2.0f) * (g / 2.0f);
    return k * (1.0f + (t * t) / (t + 0.06f));
}

// The single stage takes the running input average on its first half-step, which already holds its peak
// down below the top few semitones; its damping is raised by (g/2)^6 / 0.88 instead, which reaches the same
// factor only at the top of the table (0.88 is about (g/2)^4 there).
float singleStageLowPassDamping (float g, float k)
{
    const float t = (g / 2.0f) * (g / 2.0f);
    return k * (1.0f + (t * t * t) / 0.88f);
}

// The damping of each of a slope's stages: the product of their quality factors 1/k is 7.5 r + 0.5.
float stageDamping1 (const FilterKernel& kernel)
{
    return 1.0f / dampingBase (kernel);
}

float stageDamping2 (const FilterKernel& kernel)
{
    return 1.0f / std::sqrt (dampingBase (kernel));
}

float stageDamping3 (const FilterKernel& kernel)
{
    return 1.0f / std::pow (dampingBase (kernel), 0.33333334f);
}

float stageDamping4 (const FilterKernel& kernel)
{
    return 1.0f / std::pow (dampingBase (kernel), 0.25f);
}

} // namespace

float raisedLowPassDamping (float g, float k, int stages)
{
    return stages == 1 ? singleStageLowPassDamping (g, k) : lowPassDamping (g, k);
}

namespace
{
float unchangedDamping (float, float k)
{
    return k;
}

float writeStateVariable (FilterKernel* kernel, float k, float (*adjust) (float g, float k) = &unchangedDamping)
{
    const float g = lookupCutoffTable (stateVariableTable, kernel->cutoff);
    k = adjust (g, k);
    kernel->coefficients[0] = g;
    kernel->coefficients[1] = k;
    kernel->coefficients[2] = stateVariableNormaliser (g, k);
    return g;
}

struct BandLine
{
    float scale;
    float offset;
};

// Writes g1..g3 and h1..h3 into working[0..5] and leaves g3, k, h3 in the coefficients.
void formantBandCoefficients (FilterKernel* kernel, BandLine band1, BandLine band2, BandLine band3)
{
    const float c = unitValue (kernel->cutoff);
    const float k = 1.0f / dampingBase (*kernel);
    const BandLine bands[3] = { band1, band2, band3 };
    for (int j = 0; j < 3; ++j)
    {
        const float g = lookupCutoffTable (stateVariableTable, c * bands[j].scale + bands[j].offset);
        kernel->working[j] = g;
        kernel->working[3 + j] = stateVariableNormaliser (g, k);
    }
    kernel->coefficients[0] = kernel->working[2];
    kernel->coefficients[1] = k;
    kernel->coefficients[2] = kernel->working[5];
}
} // namespace

const CutoffTable allpassTable = makeTable (allpassDesign);
const CutoffTable onePoleLowPassTable = makeTable (onePoleLowPassDesign);
const CutoffTable onePoleHighPassTable = makeTable (onePoleHighPassDesign);
const CutoffTable stateVariableTable = makeTable (stateVariableDesign);
const CutoffTable ladderTable = makeTable (ladderDesign);

float lookupCutoffTable (const CutoffTable& table, float position)
{
    const float x = unitValue (position) * 1024.0f;
    const int i = static_cast<int> (x);
    const float f = x - static_cast<float> (i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

float allpassCoefficients (FilterKernel* kernel)
{
    return kernel->coefficients[0] = lookupCutoffTable (allpassTable, kernel->cutoff);
}

float onePoleLowPassCoefficients (FilterKernel* kernel)
{
    return kernel->coefficients[0] = lookupCutoffTable (onePoleLowPassTable, kernel->cutoff);
}

float onePoleHighPassCoefficients (FilterKernel* kernel)
{
    return kernel->coefficients[0] = lookupCutoffTable (onePoleHighPassTable, kernel->cutoff);
}

float stateVariableCoefficients1 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping1 (*kernel));
}

float stateVariableCoefficients2 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping2 (*kernel));
}

float stateVariableCoefficients3 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping3 (*kernel));
}

float stateVariableCoefficients4 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping4 (*kernel));
}

float stateVariableLowPassCoefficients1 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping1 (*kernel), &singleStageLowPassDamping);
}

float stateVariableLowPassCoefficients2 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping2 (*kernel), &lowPassDamping);
}

float stateVariableLowPassCoefficients3 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping3 (*kernel), &lowPassDamping);
}

float stateVariableLowPassCoefficients4 (FilterKernel* kernel)
{
    return writeStateVariable (kernel, stageDamping4 (*kernel), &lowPassDamping);
}

float ladderCoefficients9 (FilterKernel* kernel)
{
    const float t = lookupCutoffTable (ladderTable, kernel->cutoff);
    kernel->coefficients[0] = 0.9702825f * t;
    kernel->coefficients[1] = -4.5f * unitValue (kernel->resonance) * (0.75f * t + 1.0f);
    return kernel->coefficients[0];
}

float ladderCoefficients11 (FilterKernel* kernel)
{
    const float g = 0.5537245f * lookupCutoffTable (ladderTable, kernel->cutoff);
    kernel->coefficients[0] = g;
    kernel->coefficients[1] = -9.0999994f * unitValue (kernel->resonance) * (g + 1.0f) * (g + 1.0f);
    return g;
}

float formantCoefficients12 (FilterKernel* kernel)
{
    formantBandCoefficients (kernel, { 0.25594932f, 0.59149408f }, { 0.24909891f, 0.66634834f },
                             { 0.20553306f, 0.73469955f });
    return kernel->coefficients[0];
}

float formantCoefficients13 (FilterKernel* kernel)
{
    formantBandCoefficients (kernel, { 0.27372262f, 0.49649322f }, { 0.37958482f, 0.54262632f },
                             { 0.32680741f, 0.61635923f });
    return kernel->coefficients[0];
}

float formantCoefficients14 (FilterKernel* kernel)
{
    formantBandCoefficients (kernel, { 0.28874126f, 0.49649322f }, { 0.28874126f, 0.57545573f },
                             { 0.28874126f, 0.61217117f });
    float* w = kernel->working;
    w[6] = w[5];
    w[5] = w[4];
    w[4] = w[3];
    const float k = kernel->coefficients[1];
    const float g4 = lookupCutoffTable (stateVariableTable, unitValue (kernel->cutoff) * 0.28874126f + 0.63635504f);
    w[3] = g4;
    w[7] = stateVariableNormaliser (g4, k);
    kernel->coefficients[0] = g4;
    kernel->coefficients[2] = w[7];
    return g4;
}
