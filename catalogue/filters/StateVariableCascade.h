#pragma once

// The two-input state-variable cascade shared by the high-pass, band, notch and boost kernels. Each stage
// holds a band value B and a low value L and runs two half-steps per sample: the first on the running input
// average (stage 1) or the previous stage's first tap, the second on the raw input or the previous stage's
// second tap. A tap is taken before the half-step that consumes the same input.

#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/filters/KernelEntryPoints.h"

#include <algorithm>
#include <cmath>

namespace FilterKernelDetail
{
// The least damping each of `stages` stages may run with in a shelf that adds `gain` times a resonant low- or
// high-pass to its input, so that resonance never lifts the shelf past its set level (1 + gain for a boost,
// 1 for a cut) by more than about 1 dB. Returns 0 where nothing is held.
float shelfStageDampingFloor (float gain, int stages);
// The normaliser h of a stage: 1 / (1 + (g/2) (g/2 + k)).
inline float stateVariableStageNormaliser (float g, float k)
{
    return 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k));
}

struct StateVariableHalfStep
{
    float g;
    float k;
    float gh; // g * h
    float decay; // 1 - (k + g) * g * h

    explicit StateVariableHalfStep (const FilterKernel& kernel)
        : g (kernel.coefficients[0]),
          k (kernel.coefficients[1]),
          gh (kernel.coefficients[0] * kernel.coefficients[2]),
          decay (1.0f - (kernel.coefficients[1] + kernel.coefficients[0]) * gh)
    {
    }

    // The same with the damping raised to at least `leastDamping` (and its normaliser with it).
    StateVariableHalfStep (const FilterKernel& kernel, float leastDamping) : StateVariableHalfStep (kernel)
    {
        if (k < leastDamping)
        {
            k = leastDamping;
            gh = g * stateVariableStageNormaliser (g, k);
            decay = 1.0f - (k + g) * gh;
        }
    }

    void operator() (float& band, float& low, float u) const
    {
        const float oldLow = low;
        low = oldLow + g * band;
        band = (u - oldLow) * gh + decay * band;
    }
};

// What a row writes for its last stage's tap y: y itself, or the dry input plus gain times y.
struct PlainOutput
{
    explicit PlainOutput (const FilterKernel&) {}
    float operator() (float y, float) const { return y; }
    static float leastDamping (const FilterKernel&, int) { return 0.0f; }
};

struct AddedToInput
{
    float gain;
    explicit AddedToInput (const FilterKernel& kernel) : gain (kernel.gain) {}
    float operator() (float y, float x) const { return x + gain * y; }
    static float leastDamping (const FilterKernel&, int) { return 0.0f; }
};

// The shelf: as AddedToInput, with the resonance held where it would lift the shelf past its set gain.
struct ShelfAddedToInput : AddedToInput
{
    using AddedToInput::AddedToInput;
    static float leastDamping (const FilterKernel& kernel, int stages)
    {
        return shelfStageDampingFloor (kernel.gain, stages);
    }
};

// Tap(u, band, low, k): the value a stage passes on for a half-step with input u.
template <int Stages, class Tap, class Output>
struct TappedStateVariableCascade
{
    static constexpr int count = 2 * Stages + 1; // B1..Bn, L1..Ln, m
    static constexpr int firstState = 0;

    struct Coefficients
    {
        StateVariableHalfStep halfStep;
        Output output;
        explicit Coefficients (const FilterKernel& kernel)
            : halfStep (kernel, Output::leastDamping (kernel, Stages)), output (kernel)
        {
        }
    };

    static float step (const Coefficients& c, float* state, float x)
    {
        float* b = state;
        float* l = state + Stages;
        float& average = state[2 * Stages];
        average = (x + average) * 0.5f;
        float first = average;
        float second = x;
        for (int s = 0; s < Stages; ++s)
        {
            const float tap1 = Tap::tap (first, b[s], l[s], c.halfStep.k);
            c.halfStep (b[s], l[s], first);
            const float tap2 = Tap::tap (second, b[s], l[s], c.halfStep.k);
            c.halfStep (b[s], l[s], second);
            first = tap1;
            second = tap2;
        }
        return c.output (second, x);
    }
};

// Slopes 1 to 4 of a cascade family; other slopes are not supported.
template <class Tap, class Output>
FilterKernelEntryPoints stateVariableCascadeRow (std::int32_t slope, bool stereo)
{
    switch (slope)
    {
        case 1: return entryPoints<TappedStateVariableCascade<1, Tap, Output>> (stereo, &stateVariableCoefficients1);
        case 2: return entryPoints<TappedStateVariableCascade<2, Tap, Output>> (stereo, &stateVariableCoefficients2);
        case 3: return entryPoints<TappedStateVariableCascade<3, Tap, Output>> (stereo, &stateVariableCoefficients3);
        case 4: return entryPoints<TappedStateVariableCascade<4, Tap, Output>> (stereo, &stateVariableCoefficients4);
        default: return {};
    }
}
} // namespace FilterKernelDetail
