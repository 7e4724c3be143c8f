// Types 9 to 11: the four- and three-pole ladder low-passes with their whole-number feedback, and the two
// state-variable low-pass stages with a polynomial shaper between them.
#include "dsp/filters/FilterCoefficients.h"
#include "dsp/filters/KernelEntryPoints.h"

#include <cstdint>

namespace FilterKernelDetail
{
namespace
{
constexpr float ladderFullScale = 1073741824.0f;  // 2^30: signal 1.0 in the ladder's fixed-point scale
constexpr float ladderUnit = 1.0f / ladderFullScale;

// Truncation toward zero to a signed 32-bit whole number, held as a float. A value whose magnitude is 2^31 or
// more, and NaN, becomes -2^31 (a plain conversion would be undefined there).
float truncateToWhole(float v)
{
    constexpr float limit = 2147483648.0f;
    if (v > -limit && v < limit)
        return static_cast<float>(static_cast<std::int32_t>(v));
    return -limit;
}

// A cascade of Poles identical one-pole stages run twice per sample with the input held; stage 1 is driven by
// the input plus k times the last stage. State: the first Poles - 1 stages stored divided by p^i, then the
// last stage as a whole number Y in the fixed-point scale.
template <int Poles>
struct Ladder
{
    static constexpr int count = Poles;
    static constexpr int firstState = 0;
    static constexpr int stored = Poles - 1;

    struct Coefficients
    {
        float k;
        float q;            // 1 - p
        float pPower;       // p^Poles
        float qPPower;      // q * p^Poles
        float lastFeedback; // p^Poles * k + q

        explicit Coefficients(const FilterKernel& kernel)
            : k(kernel.coefficients[1]),
              q(1.0f - kernel.coefficients[0]),
              pPower(power(kernel.coefficients[0])),
              qPPower(q * pPower),
              lastFeedback(pPower * k + q)
        {
        }

        static float power(float p)
        {
            float result = p;
            for (int i = 1; i < Poles; ++i)
                result *= p;
            return result;
        }
    };

    static float sum(const float* values)
    {
        float total = values[0];
        for (int i = 1; i < stored; ++i)
            total += values[i];
        return total;
    }

    static float step(const Coefficients& c, float* s, float x)
    {
        float& y = s[stored];
        const float u = x * ladderFullScale;

        // First pass from the stored values.
        const float v = c.pPower * u + c.qPPower * sum(s) + c.lastFeedback * y;
        const float y1 = truncateToWhole(v);
        float t[stored];
        t[0] = c.q * s[0] + u + c.k * y;
        for (int i = 1; i < stored; ++i)
            t[i] = c.q * s[i] + t[i - 1];

        // Second pass with the same input, from the first pass's values.
        const float o = c.pPower * u + c.qPPower * sum(t) + c.lastFeedback * y1;
        s[0] = c.q * t[0] + u + c.k * y1;
        for (int i = 1; i < stored; ++i)
            s[i] = c.q * t[i] + s[i - 1];
        y = truncateToWhole(o);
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
        float a;  // g * h
        float b;  // 1 - (g + k) * g * h
        explicit Coefficients(const FilterKernel& kernel)
            : g(kernel.coefficients[0]),
              a(kernel.coefficients[0] * kernel.coefficients[2]),
              b(1.0f - (kernel.coefficients[0] + kernel.coefficients[1]) * a)
        {
        }
    };

    // v + c2 v^2 + c3 v^3
    static float shape(float v)
    {
        constexpr float c2 = 0.36067376f;
        constexpr float c3 = 0.08672371f;
        return ((c3 * v) * v) * v + ((c2 * v) * v + v);
    }

    static float step(const Coefficients& c, float* s, float x)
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

        const float vA2 = (shape(firstLow) - l2) * c.a + c.b * b2;
        b2 = (shape(lA1) - y) * c.a + c.b * vA2;
        l2 = y + c.g * vA2;
        return y;
    }
};
}  // namespace

FilterKernelEntryPoints ladderKernel(std::uint32_t type, bool stereo)
{
    switch (type)
    {
        case 9: return entryPoints<Ladder<4>>(stereo, &ladderCoefficients9);
        case 10: return entryPoints<ShapedStateVariableLowPass>(stereo, &stateVariableCoefficients2);
        case 11: return entryPoints<Ladder<3>>(stereo, &ladderCoefficients11);
        default: return {};
    }
}
}  // namespace FilterKernelDetail
