#pragma once

#include "dsp/common/ControlRateTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The exponential and the sine for the voices' control updates (every 32 frames per voice), inline and without
// the C library's call and special-case work. Their largest errors over the ranges the engine uses are measured
// by tests/dsp/common (ControlRateMath.*):
//   exponential: relative error 1.71e-7 at most over (-87, 88) (a pitch ratio within 0.0003 cent, a gain within
//   0.0000015 dB);
//   sineOfHalfCycle: absolute error 6.1e-8 at most (std::sin of the float product pi * phase: 2.08e-7).
// Arguments outside the approximated ranges (and NaN, infinities) take the C library's path, so they give what
// std::exp and std::sin give.
namespace control_math
{
namespace exponential_terms
{
constexpr float thirtyTwoOverLn2 = 46.1662407f;
constexpr float stepHigh = 0.0216598511f; // ln 2 / 32 to 12 bits: k stepHigh is exact for |k| < 4096
constexpr float stepLow = 9.98318228e-7f; // ln 2 / 32 - stepHigh
// y rounded to the nearest integer without a branch (the sign of x differs from voice to voice): adding
// 1.5 * 2^23 leaves no fraction bits, |y| < 4100.
constexpr float roundingShift = 12582912.0f;
} // namespace exponential_terms

// e^x. Inside (-87, 88): x = (k / 32) ln 2 + r with |r| <= ln 2 / 64 (ln 2 / 32 split in two parts, so that r is
// exact to a rounding); e^x = 2^(k div 32) 2^((k mod 32) / 32) e^r, the first factor built in the exponent bits,
// the second from a table, e^r from its Taylor series to r^3 (truncation below 6e-10).
inline float exponential (float x) noexcept
{
    if (! (x > -87.0f && x < 88.0f))
        return std::exp (x);
    using namespace exponential_terms;
    const float y = x * thirtyTwoOverLn2;
    const int k = static_cast<int> ((y + roundingShift) - roundingShift);
    const float r = (x - static_cast<float> (k) * stepHigh) - static_cast<float> (k) * stepLow;
    const float series = 1.0f + (r + r * r * (0.5f + r * (1.0f / 6.0f)));
    const std::uint32_t bits = static_cast<std::uint32_t> ((k >> 5) + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return series * exp2OfThirtySeconds[k & 31] * scale;
}

// exponential of two arguments at once, side by side in the lanes of one vector: the same operations in the same
// order as exponential's, so that each value is the same to the bit (one pass of the work instead of two, less
// its lanes' set-up and the two table reads).
inline void exponentialPair (float a, float b, float& ea, float& eb) noexcept
{
    if (! (a > -87.0f && a < 88.0f && b > -87.0f && b < 88.0f))
    {
        ea = exponential (a);
        eb = exponential (b);
        return;
    }
    using namespace exponential_terms;
    using Lanes = float __attribute__ ((vector_size (16)));
    using IntLanes = std::int32_t __attribute__ ((vector_size (16)));
    using BitLanes = std::uint32_t __attribute__ ((vector_size (16)));
    const Lanes x { a, b, a, b };
    const Lanes y = x * thirtyTwoOverLn2;
    const IntLanes k = __builtin_convertvector((y + roundingShift) - roundingShift, IntLanes);
    const Lanes kf = __builtin_convertvector(k, Lanes);
    const Lanes r = (x - kf * stepHigh) - kf * stepLow;
    const Lanes series = 1.0f + (r + r * r * (0.5f + r * (1.0f / 6.0f)));
    const BitLanes bits = __builtin_convertvector((k >> 5) + 127, BitLanes) << 23;
    Lanes scale;
    std::memcpy (&scale, &bits, sizeof scale);
    const Lanes steps { exp2OfThirtySeconds[k[0] & 31], exp2OfThirtySeconds[k[1] & 31], 0.0f, 0.0f };
    const Lanes e = series * steps * scale;
    ea = e[0];
    eb = e[1];
}

// exponential for an argument that mostly repeats from one control update to the next (a held pitch, a
// settled cutoff): the last argument and its value are kept, and a repeat returns the kept value, the same
// to the bit, since exponential depends on its argument alone. The first call, and any NaN, computes.
class RepeatingExponential
{
public:
    float operator() (float x) noexcept
    {
        if (! (x == argument))
        {
            argument = x;
            value = exponential (x);
        }
        return value;
    }

    // When both arguments moved, the two values are computed together (exponentialPair) and kept, so that the
    // next calls with these arguments return them; otherwise nothing is done, and the calls compute as before.
    static void takeBothWhenBothMoved (RepeatingExponential& first, float a, RepeatingExponential& second, float b) noexcept
    {
        if (! (a == first.argument) && ! (b == second.argument))
        {
            exponentialPair (a, b, first.value, second.value);
            first.argument = a;
            second.argument = b;
        }
    }

private:
    float argument = std::numeric_limits<float>::quiet_NaN();
    float value = 0.0f;
};

// sin(pi phase) for the phase of a half cycle, 0 to 1: folded onto 0..1/2 (exact), split into the nearest 64th
// of a cycle (sine and cosine from tables) and a remainder b with |b| <= pi / 128, whose sine and cosine come
// from their Taylor series to b^5 and b^4 (truncation below 1e-12). Exactly 0 at 0 and 1, and 1 at 1/2.
inline float sineOfHalfCycle (float phase) noexcept
{
    if (! (phase >= 0.0f && phase <= 1.0f))
        return std::sin (3.14159265358979f * phase);
    const float steps = 64.0f * (phase > 0.5f ? 1.0f - phase : phase);
    const int j = static_cast<int> (steps + 0.5f);
    const float b = (steps - static_cast<float> (j)) * 0.0490873866f; // pi / 64
    const float bb = b * b;
    const float cosineLessOne = bb * (-0.5f + bb * (1.0f / 24.0f));
    const float sine = b * (1.0f + bb * (-1.0f / 6.0f + bb * (1.0f / 120.0f)));
    return sineOfSixtyFourths[j] + (sineOfSixtyFourths[j] * cosineLessOne + cosineOfSixtyFourths[j] * sine);
}
} // namespace control_math
