#pragma once

// The two-input state-variable cascade shared by the high-pass, band, notch and boost kernels. Each stage
// holds a band value B and a low value L and runs two half-steps per sample: the first on the running input
// average (stage 1) or the previous stage's first tap, the second on the raw input or the previous stage's
// second tap. A tap is taken before the half-step that consumes the same input.

#include "dsp/filters/FilterCoefficients.h"
#include "dsp/filters/KernelEntryPoints.h"

namespace FilterKernelDetail
{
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
};

struct AddedToInput
{
    float gain;
    explicit AddedToInput (const FilterKernel& kernel) : gain (kernel.gain) {}
    float operator() (float y, float x) const { return x + gain * y; }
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
        explicit Coefficients (const FilterKernel& kernel) : halfStep (kernel), output (kernel) {}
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
