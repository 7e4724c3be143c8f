#pragma once

// A steep low-pass made of two all-pass paths (one second-order section on path A, one second-order and
// one first-order section on path B), summed; gain 2 in the pass band. Designed in double precision, run in
// single precision: each recursion waits on one product and one sum of its own past only (the input terms are
// gathered beside it), so that the filter keeps pace with the loop around it.
class HalfbandPair
{
public:
    // Corner at a normalised frequency x (held to 0.0004..0.999); the state is kept.
    void design (double x) noexcept;
    float process (float input) noexcept
    {
        guard = -guard;
        const float x = input + guard;
        const float a = pA1 * a1 + (pA2 * a2 + ((x2 - pA1 * x1) - pA2 * x));
        const float b = pB1 * b1 + (pB2 * b2 + ((x2 - pB1 * x1) - pB2 * x));
        const float z = d * z1 + (b1 - d * b);
        x2 = x1;
        x1 = x;
        a2 = a1;
        a1 = a;
        b2 = b1;
        b1 = b;
        z1 = z;
        return a + z;
    }

private:
    float x1 = 0.0f, x2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float b1 = 0.0f, b2 = 0.0f;
    float z1 = 0.0f;
    float d = 0.0f;
    float pA1 = 0.0f, pA2 = 0.0f;
    float pB1 = 0.0f, pB2 = 0.0f;
    // Tiny alternating offset added to the input: keeps the recursions away from denormal values.
    float guard = -1.0e-10f;
    static constexpr double kA = 0.1489;
    static constexpr double kB = 0.6017;
};
