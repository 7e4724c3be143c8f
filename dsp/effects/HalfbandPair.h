#pragma once

// A steep low-pass made of two all-pass paths (one second-order section on path A, one second-order and
// one first-order section on path B), summed; gain 2 in the pass band. Double precision.
class HalfbandPair
{
public:
    // Corner at a normalised frequency x (held to 0.0004..0.999); the state is kept.
    void design (double x) noexcept;
    double process (double input) noexcept
    {
        guard = guard > 0.0 ? -1.0e-10 : 1.0e-10;
        const double x = input + guard;
        const double a = pA1 * (a1 - x1) + x2 + pA2 * (a2 - x);
        const double b = pB1 * (b1 - x1) + x2 + pB2 * (b2 - x);
        const double z = d * (z1 - b) + b1;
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
    double x1 = 0.0, x2 = 0.0;
    double a1 = 0.0, a2 = 0.0;
    double b1 = 0.0, b2 = 0.0;
    double z1 = 0.0;
    double d = 0.0;
    double pA1 = 0.0, pA2 = 0.0;
    double pB1 = 0.0, pB2 = 0.0;
    // Tiny alternating offset added to the input: keeps the recursions away from denormal values.
    double guard = -1.0e-10;
    static constexpr double kA = 0.1489;
    static constexpr double kB = 0.6017;
};
