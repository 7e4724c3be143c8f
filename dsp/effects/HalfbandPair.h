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
    // Forgets what it heard: the state of a new filter (the design is kept).
    void clearState() noexcept
    {
        x1 = x2 = a1 = a2 = b1 = b2 = z1 = 0.0f;
        guard = firstGuard;
    }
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
    // What `count` calls of `process` give, from `in` into `out` (another array), in two passes (see
    // `gatherTerms` and `recur`); `terms` is `count` values of scratch.
    void process (const float* in, float* out, float* terms, int count) noexcept
    {
        gatherTerms (in, out, terms, count);
        recur (out, terms, count, [out] (int k, float value) { out[k] = value; });
    }

    // The first of two passes that together give what `count` calls of `process` give: the input terms of both
    // paths for `count` values of `in`, four values at a time, into `termsA` and `termsB` (`in` is neither).
    void gatherTerms (const float* in, float* termsA, float* termsB, int count) noexcept;

    // The second pass: the three recursions alone over the terms, two values a step; each output goes to
    // `take (k, value)` as it is made, so that work of the caller's can run beside the recursions (inlined into
    // the caller, so that the caller's state stays in registers).
    template <typename Take>
    [[gnu::always_inline]] void recur (const float* termsA, const float* termsB, int count, Take&& take) noexcept
    {
        // Local copies: the caller's stores could otherwise alias the members and reload them.
        const float pa1 = pA1, pa2 = pA2, pb1 = pB1, pb2 = pB2, dd = d;
        // Each value takes the other's registers as its past, with no moves between them.
        float a = a1, aBefore = a2, b = b1, bBefore = b2, z = z1;
        int j = 0;
        for (; j + 2 <= count; j += 2)
        {
            const float aFirst = pa1 * a + (pa2 * aBefore + termsA[j]);
            const float bFirst = pb1 * b + (pb2 * bBefore + termsB[j]);
            z = dd * z + (b - dd * bFirst);
            take (j, aFirst + z);
            const float aSecond = pa1 * aFirst + (pa2 * a + termsA[j + 1]);
            const float bSecond = pb1 * bFirst + (pb2 * b + termsB[j + 1]);
            z = dd * z + (bFirst - dd * bSecond);
            take (j + 1, aSecond + z);
            aBefore = aFirst;
            a = aSecond;
            bBefore = bFirst;
            b = bSecond;
        }
        if (j < count)
        {
            const float aLast = pa1 * a + (pa2 * aBefore + termsA[j]);
            const float bLast = pb1 * b + (pb2 * bBefore + termsB[j]);
            z = dd * z + (b - dd * bLast);
            take (j, aLast + z);
            aBefore = a;
            a = aLast;
            bBefore = b;
            b = bLast;
        }
        a1 = a;
        a2 = aBefore;
        b1 = b;
        b2 = bBefore;
        z1 = z;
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
    static constexpr float firstGuard = -1.0e-10f;
    float guard = firstGuard;
    static constexpr double kA = 0.1489;
    static constexpr double kB = 0.6017;
};
