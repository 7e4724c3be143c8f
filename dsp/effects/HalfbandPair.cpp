#include "dsp/effects/HalfbandPair.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void HalfbandPair::design (double x) noexcept
{
    x = std::clamp (x, 0.0004, 0.999);
    const float theta = static_cast<float> (x * 1.5707963705062866);
    const double c = std::cos (theta);
    const double s = std::sin (theta);
    const double dd = (c - s) / (s + c);
    d = static_cast<float> (dd);

    const auto path = [dd] (double k, float& first, float& second)
    {
        const double e = 1.0 / (k * dd * dd + 1.0);
        first = static_cast<float> (2.0 * dd * (1.0 + k) * e);
        second = static_cast<float> (-(dd * dd + k) * e);
    };
    path (kA, pA1, pA2);
    path (kB, pB1, pB2);
}

void HalfbandPair::gatherTerms (const float* in, float* termsA, float* termsB, int count) noexcept
{
    using Lanes = float __attribute__ ((vector_size (16)));
    // Local copies: the stores to the terms could otherwise alias the members and reload them.
    const float pa1 = pA1, pa2 = pA2, pb1 = pB1, pb2 = pB2;
    // The guard's sign alternates from value to value, starting with the opposite of the one it holds. The
    // first values take the inputs before them from the state, the later ones from `in`.
    const float g = guard;
    float before = x1, twoBefore = x2;
    const auto oneTerm = [&] (int i)
    {
        const float x = in[i] + ((i & 1) == 0 ? -g : g);
        termsA[i] = (twoBefore - pa1 * before) - pa2 * x;
        termsB[i] = (twoBefore - pb1 * before) - pb2 * x;
        twoBefore = before;
        before = x;
    };
    const Lanes evenFirst { -g, g, -g, g }, oddFirst { g, -g, g, -g };
    const Lanes a1s { pa1, pa1, pa1, pa1 }, a2s { pa2, pa2, pa2, pa2 };
    const Lanes b1s { pb1, pb1, pb1, pb1 }, b2s { pb2, pb2, pb2, pb2 };
    const auto load = [in] (int at)
    {
        Lanes v;
        std::memcpy (&v, in + at, sizeof v);
        return v;
    };
    const auto fourTerms = [&] (int at, Lanes x, Lanes xBefore, Lanes xTwoBefore)
    {
        const Lanes pathA = (xTwoBefore - a1s * xBefore) - a2s * x;
        const Lanes pathB = (xTwoBefore - b1s * xBefore) - b2s * x;
        std::memcpy (termsA + at, &pathA, sizeof pathA);
        std::memcpy (termsB + at, &pathB, sizeof pathB);
    };
    int k = 0;
    if (count >= 4)
    {
        // The first four take the two inputs before them from the state, in the lanes below their own.
        const Lanes x = load (0) + evenFirst;
        const Lanes heldBefore { before, before, before, before },
            heldTwoBefore { twoBefore, twoBefore, twoBefore, twoBefore };
        const Lanes firstBefore = __builtin_shufflevector (heldBefore, x, 0, 4, 5, 6);
        const Lanes firstTwoBefore = __builtin_shufflevector (heldTwoBefore, firstBefore, 0, 4, 5, 6);
        fourTerms (0, x, firstBefore, firstTwoBefore);
        for (k = 4; k + 4 <= count; k += 4)
            fourTerms (k, load (k) + evenFirst, load (k - 1) + oddFirst, load (k - 2) + evenFirst);
        before = in[k - 1] + g;
        twoBefore = in[k - 2] - g;
    }
    for (; k < count; ++k)
        oneTerm (k);
    x1 = before;
    x2 = twoBefore;
    if ((count & 1) != 0)
        guard = -g;
}
