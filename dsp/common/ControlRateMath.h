#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The exponential and the sine for the voices' control updates (every 32 frames per voice), inline and without
// the C library's call and special-case work. Their largest errors over the ranges the engine uses are measured
// by tests/dsp/common (ControlRateMath.*):
//   exponential: relative error 1.02e-7 at most over (-87, 88) (a pitch ratio within 0.0002 cent, a gain within
//   0.000001 dB);
//   sineOfHalfCycle: absolute error 1.65e-7 at most (std::sin of the float product pi * phase: 2.08e-7).
// Arguments outside the approximated ranges (and NaN, infinities) take the C library's path, so they give what
// std::exp and std::sin give.
namespace control_math
{
// Taylor coefficients, highest power first (Horner's order): e^r to r^7, and sin(x) / x in powers of x^2 to x^12.
inline constexpr float exponentialSeries[] = { 1.0f / 5040.0f, 1.0f / 720.0f, 1.0f / 120.0f, 1.0f / 24.0f,
                                               1.0f / 6.0f,    1.0f / 2.0f,   1.0f,          1.0f };
inline constexpr float sineSeries[] = {
    1.0f / 6227020800.0f, -1.0f / 39916800.0f, 1.0f / 362880.0f, -1.0f / 5040.0f, 1.0f / 120.0f, -1.0f / 6.0f, 1.0f
};

template <std::size_t n>
inline float horner (const float (&series)[n], float x) noexcept
{
    float sum = series[0];
    for (std::size_t k = 1; k < n; ++k)
        sum = sum * x + series[k];
    return sum;
}

// e^x. Inside (-87, 88): x = n ln 2 + r with |r| <= ln 2 / 2 (ln 2 split in two parts, so that r is exact to a
// rounding), e^r from its Taylor series to r^7 (truncation below 5e-9), times 2^n built in the exponent bits.
inline float exponential (float x) noexcept
{
    if (! (x > -87.0f && x < 88.0f))
        return std::exp (x);
    constexpr float log2e = 1.44269504f;
    constexpr float ln2High = 0.693145752f; // ln 2 to 16 bits: n ln2High is exact for |n| < 256
    constexpr float ln2Low = 1.42860677e-6f; // ln 2 - ln2High
    const float y = x * log2e;
    const int n = static_cast<int> (y < 0.0f ? y - 0.5f : y + 0.5f);
    const float r = (x - static_cast<float> (n) * ln2High) - static_cast<float> (n) * ln2Low;
    const std::uint32_t bits = static_cast<std::uint32_t> (n + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return horner (exponentialSeries, r) * scale;
}

// sin(pi phase) for the phase of a half cycle, 0 to 1: folded onto 0..1/2 (exact), then the odd Taylor series
// of the sine to the 13th power (truncation below 1e-9 at a quarter cycle). Exactly 0 at 0 and 1.
inline float sineOfHalfCycle (float phase) noexcept
{
    constexpr float pi = 3.14159265358979f;
    if (! (phase >= 0.0f && phase <= 1.0f))
        return std::sin (pi * phase);
    const float x = pi * (phase > 0.5f ? 1.0f - phase : phase);
    return x * horner (sineSeries, x * x);
}
} // namespace control_math
