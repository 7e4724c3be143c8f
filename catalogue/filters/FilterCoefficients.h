#pragma once

#include "catalogue/filters/FilterKernel.h"

#include <array>

// Cutoff tables: entry i belongs to position i / 1024 (entries 0 to 1024; the tail repeats entry 1024 so
// that a position of exactly 1 still reads two entries). Position p stands for the frequency
// exp(p * ln(1102500)) / 25 Hz at a sample rate of 44100 Hz; frequencies above 0.49 of the sample rate are
// held at that value. Filled when the library is loaded, read-only afterwards.
struct CutoffTable
{
    static constexpr int size = 1032;
    std::array<float, size> values;

    float operator[] (int index) const { return values[static_cast<std::size_t> (index)]; }
};

extern const CutoffTable allpassTable; // g of the first-order all-pass
extern const CutoffTable onePoleLowPassTable; // g of y = g*x + (1 - g)*y1
extern const CutoffTable onePoleHighPassTable; // pole a of the first-order high-pass
extern const CutoffTable stateVariableTable; // frequency coefficient g of the state-variable stage
extern const CutoffTable ladderTable; // base value t of the ladder kernels

// Linear interpolation at position * 1024; positions outside 0..1 (and NaN) are clamped into range.
float lookupCutoffTable (const CutoffTable& table, float position);

// A low-pass stage's damping k at frequency coefficient g, raised as the low-pass kernels raise it near half
// the sample rate (a cascade of `stages` stages; the single stage is raised less).
float raisedLowPassDamping (float g, float k, int stages);

// The coefficient functions stored in a kernel's updateCoefficients entry. Each reads cutoff and
// resonance (clamped to 0..1) and writes the coefficients; the return value carries no meaning.
float allpassCoefficients (FilterKernel* kernel);
float onePoleLowPassCoefficients (FilterKernel* kernel);
float onePoleHighPassCoefficients (FilterKernel* kernel);
float stateVariableCoefficients1 (FilterKernel* kernel);
float stateVariableCoefficients2 (FilterKernel* kernel);
float stateVariableCoefficients3 (FilterKernel* kernel);
float stateVariableCoefficients4 (FilterKernel* kernel);
// The same law for the low-pass stages (types 1 and 2 at slopes 1 to 4, type 10), with the damping raised
// near half the sample rate so that the resonant peak there stays in line with the one at lower cutoffs.
// Up to about 2.7 kHz the response matches the plain law within 0.1 dB.
float stateVariableLowPassCoefficients1 (FilterKernel* kernel);
float stateVariableLowPassCoefficients2 (FilterKernel* kernel);
float stateVariableLowPassCoefficients3 (FilterKernel* kernel);
float stateVariableLowPassCoefficients4 (FilterKernel* kernel);
float ladderCoefficients9 (FilterKernel* kernel);
float ladderCoefficients11 (FilterKernel* kernel);
float formantCoefficients12 (FilterKernel* kernel);
float formantCoefficients13 (FilterKernel* kernel);
float formantCoefficients14 (FilterKernel* kernel);
