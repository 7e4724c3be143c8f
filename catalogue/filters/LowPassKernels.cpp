// Types 0 to 2: first-order all-pass, low-pass of slope 0 to 4, and the low shelf built on that low-pass.
#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/filters/KernelEntryPoints.h"
#include "catalogue/filters/StateVariableCascade.h"

namespace FilterKernelDetail
{
namespace
{
// (g + z^-1) / (1 + g z^-1). State: y1, x1.
struct Allpass
{
    static constexpr int count = 2;
    static constexpr int firstState = 0;

    struct Coefficients
    {
        float g;
        explicit Coefficients (const FilterKernel& kernel) : g (kernel.coefficients[0]) {}
    };

    static float step (const Coefficients& c, float* s, float x)
    {
        const float out = s[1] - (s[0] - x) * c.g;
        s[0] = out;
        s[1] = x;
        return out;
    }
};

// Output of the low-pass types: the low-pass value itself, or the dry input plus gain times it.
template <bool Shelf>
struct LowShelfMix
{
    float gain;
    explicit LowShelfMix (const FilterKernel& kernel) : gain (kernel.gain) {}
    float operator() (float lowPass, float x) const
    {
        if constexpr (Shelf)
            return lowPass * gain + x;
        else
            return lowPass;
    }
};

// One-pole low-pass in its two-step form: each value depends on the one two samples back.
// State: p2, p1, x1.
template <bool Shelf>
struct OnePoleLowPass
{
    static constexpr int count = 3;
    static constexpr int firstState = 0;

    struct Coefficients
    {
        float g;
        float inputOne; // (1 - g) * g
        float decayTwo; // (1 - g) * (1 - g)
        LowShelfMix<Shelf> mix;
        explicit Coefficients (const FilterKernel& kernel)
            : g (kernel.coefficients[0]), inputOne ((1.0f - g) * g), decayTwo ((1.0f - g) * (1.0f - g)), mix (kernel)
        {
        }
    };

    static float step (const Coefficients& c, float* s, float x)
    {
        const float p = c.inputOne * s[2] + x * c.g + c.decayTwo * s[0];
        s[0] = s[1];
        s[1] = p;
        s[2] = x;
        return c.mix (p, x);
    }
};

// Cascade of state-variable stages, each run as two half-steps per sample. State: B1..Bn, L1..Ln, and for
// one stage the running input average m.
template <int Stages, bool Shelf>
struct StateVariableLowPass
{
    static constexpr int count = Stages == 1 ? 3 : 2 * Stages;
    static constexpr int firstState = 0;

    struct Coefficients
    {
        float g;
        float gh;
        float c;
        LowShelfMix<Shelf> mix;
        explicit Coefficients (const FilterKernel& kernel)
            : g (kernel.coefficients[0]),
              gh (kernel.coefficients[0] * kernel.coefficients[2]),
              c (1.0f - (kernel.coefficients[0] + kernel.coefficients[1]) * gh),
              mix (kernel)
        {
            // The shelf holds its resonance where it would lift it past its set gain.
            if constexpr (Shelf)
            {
                const float k = raisedLowPassDamping (g, shelfStageDampingFloor (kernel.gain, Stages), Stages);
                if (kernel.coefficients[1] < k)
                {
                    gh = g * stateVariableStageNormaliser (g, k);
                    c = 1.0f - (g + k) * gh;
                }
            }
        }
    };

    // One half-step of every stage; stage s > 1 takes the previous stage's low value from before this
    // half-step.
    static void halfStep (const Coefficients& k, float* b, float* l, float firstInput)
    {
        float u = firstInput;
        for (int s = 0; s < Stages; ++s)
        {
            const float oldLow = l[s];
            const float band = b[s];
            l[s] = oldLow + k.g * band;
            b[s] = (u - oldLow) * k.gh + k.c * band;
            u = oldLow;
        }
    }

    static float step (const Coefficients& k, float* state, float x)
    {
        float* b = state;
        float* l = state + Stages;
        float first = x;
        if constexpr (Stages == 1)
        {
            state[2] = (x + state[2]) / 2.0f;
            first = state[2];
        }
        halfStep (k, b, l, first);
        const float y = l[Stages - 1];
        halfStep (k, b, l, x);
        return k.mix (y, x);
    }
};

template <bool Shelf>
FilterKernelEntryPoints lowPassRow (std::int32_t slope, bool stereo)
{
    switch (slope)
    {
        case 0: return entryPoints<OnePoleLowPass<Shelf>> (stereo, &onePoleLowPassCoefficients);
        case 1: return entryPoints<StateVariableLowPass<1, Shelf>> (stereo, &stateVariableLowPassCoefficients1);
        case 2: return entryPoints<StateVariableLowPass<2, Shelf>> (stereo, &stateVariableLowPassCoefficients2);
        case 3: return entryPoints<StateVariableLowPass<3, Shelf>> (stereo, &stateVariableLowPassCoefficients3);
        case 4: return entryPoints<StateVariableLowPass<4, Shelf>> (stereo, &stateVariableLowPassCoefficients4);
        default: return {};
    }
}
} // namespace

FilterKernelEntryPoints lowPassFamilyKernel (std::uint32_t type, std::int32_t slope, bool stereo)
{
    if (type == 0)
        return slope == 0 ? entryPoints<Allpass> (stereo, &allpassCoefficients) : FilterKernelEntryPoints {};
    return type == 1 ? lowPassRow<false> (slope, stereo) : lowPassRow<true> (slope, stereo);
}
} // namespace FilterKernelDetail
