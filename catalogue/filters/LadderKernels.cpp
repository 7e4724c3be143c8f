// Types 9 to 11: the four- and three-pole ladder low-passes with their whole-number feedback, and the two
// state-variable low-pass stages with a polynomial shaper between them.
#include "catalogue/filters/FilterCoefficients.h"
#include "catalogue/filters/KernelEntryPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace FilterKernelDetail
{
namespace
{
constexpr float ladderFullScale = 1073741824.0f; // 2^30: signal 1.0 in the ladder's fixed-point scale
constexpr float ladderUnit = 1.0f / ladderFullScale;
// The largest whole number below 2^31 that a float holds: the last stage never leaves +-2.0 of full scale.
constexpr float ladderLimit = 2147483520.0f;

// Truncation toward zero to a whole number, held as a float. Values beyond +-2.0 of full scale are held at
// that limit (a wrap-around would turn a loud peak into feedback of the opposite sign and latch the ladder
// into a loud oscillation); NaN gives 0.
float truncateToWhole (float v)
{
    if (v >= -ladderLimit && v <= ladderLimit)
        return static_cast<float> (static_cast<std::int32_t> (v));
    if (v > ladderLimit)
        return ladderLimit;
    return v < -ladderLimit ? -ladderLimit : 0.0f;
}

// The feedback amount at which a ladder of `poles` stages with stage coefficient p starts to oscillate by
// itself (negative). One pass of the cascade has the characteristic equation (z - q)^N = k p^N z^(N-1); the
// ladder turns unstable where a root first reaches the unit circle, either at z = -1 or at the first angle
// where (e^ia - q)^N / e^i(N-1)a is real and negative.
double criticalFeedback (int poles, double p)
{
    constexpr double pi = 3.14159265358979323846;
    const double q = 1.0 - p;
    const auto phase = [&] (double a)
    { return poles * std::atan2 (std::sin (a), std::cos (a) - q) - (poles - 1) * a - pi; };
    double best = std::pow ((1.0 + q) / p, poles);
    constexpr int scan = 64;
    double previous = 1.0e-9;
    for (int i = 1; i < scan; ++i)
    {
        const double a = pi * i / scan;
        if (phase (a) >= 0.0)
        {
            double low = previous, high = a;
            for (int b = 0; b < 48; ++b)
            {
                const double mid = 0.5 * (low + high);
                (phase (mid) >= 0.0 ? high : low) = mid;
            }
            const double r = std::hypot (std::cos (high) - q, std::sin (high));
            best = std::min (best, std::pow (r / p, poles));
            break;
        }
        previous = a;
    }
    return -best;
}

// criticalFeedback over the stage coefficient p = i / 256, filled when the library is loaded (never on the
// audio thread), read-only afterwards.
template <int Poles>
struct CriticalFeedbackTable
{
    static constexpr int steps = 256;
    std::array<float, steps + 2> values {};

    CriticalFeedbackTable()
    {
        for (int i = 1; i <= steps; ++i)
            values[static_cast<std::size_t> (i)] = static_cast<float> (
                criticalFeedback (Poles, std::min (i, steps - 1) / double (steps)));
        values[0] = values[1]; // p -> 0 tends to the value just above it
        values[steps + 1] = values[steps];
    }

    // A p that is not a number reads the first entry.
    float at (float p) const
    {
        const float x = (p > 0.0f ? std::min (p, 1.0f) : 0.0f) * static_cast<float> (steps);
        const int i = static_cast<int> (x);
        const float f = x - static_cast<float> (i);
        return values[static_cast<std::size_t> (i)]
               + f * (values[static_cast<std::size_t> (i) + 1] - values[static_cast<std::size_t> (i)]);
    }
};

const CriticalFeedbackTable<3> criticalFeedback3;
const CriticalFeedbackTable<4> criticalFeedback4;

template <int Poles>
const CriticalFeedbackTable<Poles>& criticalFeedbackTable()
{
    if constexpr (Poles == 3)
        return criticalFeedback3;
    else
        return criticalFeedback4;
}

// The feedback a kernel runs with: the coefficient function's k wherever it stays below 90 % of the amount
// at which the ladder rings by itself; above that it bends softly toward 98 % of that amount, so that every
// impulse dies away and no cutoff gives a louder resonance than the ladder can hold.
template <int Poles>
float stableFeedback (float p, float k)
{
    if (! (k < 0.0f))
        return k == k ? k : 0.0f;
    const float critical = criticalFeedbackTable<Poles>().at (p);
    const float ratio = k / critical;
    constexpr float knee = 0.9f;
    constexpr float ceiling = 0.98f;
    if (ratio <= knee)
        return k;
    return critical * (knee + (ceiling - knee) * std::tanh ((ratio - knee) / (ceiling - knee)));
}

// A cascade of Poles identical one-pole stages run twice per sample with the input held; stage 1 is driven by
// the input plus k times the last stage. State: the first Poles - 1 stage values, then the last stage as a
// whole number Y, all in the fixed-point scale. The stage values are kept as they are (not scaled by powers
// of p), so that a cutoff change never rescales what the state means.
template <int Poles>
struct Ladder
{
    static constexpr int count = Poles;
    static constexpr int firstState = 0;
    static constexpr int stored = Poles - 1;

    struct Coefficients
    {
        float p;
        float q; // 1 - p
        float k;

        explicit Coefficients (const FilterKernel& kernel)
            : p (kernel.coefficients[0]),
              q (1.0f - kernel.coefficients[0]),
              k (stableFeedback<Poles> (kernel.coefficients[0], kernel.coefficients[1]))
        {
        }
    };

    // One pass of the cascade from `from` into `to` with the fed-back last stage `last`; returns the last
    // stage's new value.
    static float pass (const Coefficients& c, const float* from, float* to, float u, float last)
    {
        float drive = u + c.k * last;
        for (int i = 0; i < stored; ++i)
        {
            to[i] = c.q * from[i] + c.p * drive;
            drive = to[i];
        }
        return c.q * last + c.p * drive;
    }

    static float step (const Coefficients& c, float* s, float x)
    {
        float& y = s[stored];
        const float u = x * ladderFullScale;

        // Two passes with the input held; the last stage is a whole number each time it is fed back or kept.
        float t[stored];
        const float y1 = truncateToWhole (pass (c, s, t, u, y));
        const float o = pass (c, t, s, u, y1);
        if (! (std::fabs (o) < 1.0e30f))
        {
            // NaN reached the state (it cannot come from the input): start again from rest.
            for (int i = 0; i <= stored; ++i)
                s[i] = 0.0f;
            return 0.0f;
        }
        y = truncateToWhole (o);
        return o * ladderUnit;
    }
};

// Two state-variable low-pass stages; stage 2 takes the shaped low values of stage 1. The output is stage
// 2's low value after its first half-step. State: B1, B2, L1, L2.
struct ShapedStateVariableLowPass
{
    static constexpr int count = 4;
    static constexpr int firstState = 0;

    struct Coefficients
    {
        float g;
        float a; // g * h
        float b; // 1 - (g + k) * g * h
        explicit Coefficients (const FilterKernel& kernel)
            : g (kernel.coefficients[0]),
              a (kernel.coefficients[0] * kernel.coefficients[2]),
              b (1.0f - (kernel.coefficients[0] + kernel.coefficients[1]) * a)
        {
        }
    };

    // v + c2 v^2 + c3 v^3
    static float shape (float v)
    {
        constexpr float c2 = 0.36067376f;
        constexpr float c3 = 0.08672371f;
        return ((c3 * v) * v) * v + ((c2 * v) * v + v);
    }

    static float step (const Coefficients& c, float* s, float x)
    {
        float& b1 = s[0];
        float& b2 = s[1];
        float& l1 = s[2];
        float& l2 = s[3];
        const float y = l2 + c.g * b2;

        const float firstLow = l1;
        const float vA1 = (x - l1) * c.a + c.b * b1;
        const float lA1 = l1 + c.g * b1;
        b1 = (x - lA1) * c.a + c.b * vA1;
        l1 = lA1 + c.g * vA1;

        const float vA2 = (shape (firstLow) - l2) * c.a + c.b * b2;
        b2 = (shape (lA1) - y) * c.a + c.b * vA2;
        l2 = y + c.g * vA2;
        return y;
    }
};
} // namespace

FilterKernelEntryPoints ladderKernel (std::uint32_t type, bool stereo)
{
    switch (type)
    {
        case 9: return entryPoints<Ladder<4>> (stereo, &ladderCoefficients9);
        case 10: return entryPoints<ShapedStateVariableLowPass> (stereo, &stateVariableLowPassCoefficients2);
        case 11: return entryPoints<Ladder<3>> (stereo, &ladderCoefficients11);
        default: return {};
    }
}
} // namespace FilterKernelDetail
