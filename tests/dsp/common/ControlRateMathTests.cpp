// The control-rate exponential and sine against the exact functions: their largest errors over the ranges the
// voices use, as a musician hears them (a pitch ratio in cents, a gain in dB, an LFO value), and what they give
// for arguments outside those ranges.
#include "dsp/common/ControlRateMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct ExponentialRange
{
    const char* use;
    float from, to;
    double largestRelativeError; // the largest measured over all four: 1.71e-7
};

// The largest relative error of the exponential over [from, to], in two million even steps plus both ends.
double largestRelativeError (float from, float to)
{
    constexpr int steps = 2000000;
    double largest = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const float x = i == steps ? to : from + (to - from) * (float) i / (float) steps;
        const double exact = std::exp ((double) x);
        largest = std::max (largest, std::fabs ((double) control_math::exponential (x) - exact) / exact);
    }
    return largest;
}

double cents (double relativeError)
{
    return 1200.0 * std::log2 (1.0 + relativeError);
}

double decibels (double relativeError)
{
    return 20.0 * std::log10 (1.0 + relativeError);
}

TEST (ControlRateMath, TheExponentialIsWithinAThousandthOfACentOverEveryRangeItServes)
{
    const ExponentialRange ranges[] = {
        { "phase increment of a voice (pitch and root, ten octaves down to four up)", -7.0f, 3.0f, 2.5e-7 },
        { "filter coefficient (key tracking and cutoff, up to the 1e6 clamp)", -20.0f, 14.0f, 2.5e-7 },
        { "oscillator shape and pitch offsets", -2.0f, 2.0f, 2.5e-7 },
        { "whole approximated range", -86.99f, 87.99f, 2.5e-7 },
    };
    for (const auto& range : ranges)
    {
        const double error = largestRelativeError (range.from, range.to);
        EXPECT_LE (error, range.largestRelativeError) << range.use;
        EXPECT_LT (cents (error), 0.001) << range.use;
        EXPECT_LT (decibels (error), 1.0e-5) << range.use;
    }
}

TEST (ControlRateMath, TheExponentialGivesWhatTheLibraryGivesOutsideItsRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE (std::isnan (control_math::exponential (std::numeric_limits<float>::quiet_NaN())));
    for (float x : { inf, -inf, 88.0f, 88.5f, 100.0f, -87.0f, -95.0f, -200.0f })
        EXPECT_EQ (control_math::exponential (x), std::exp (x)) << x;
    EXPECT_EQ (control_math::exponential (0.0f), 1.0f);
    // Increasing across the steps of n, where the scale changes.
    for (int n = -120; n < 120; ++n)
    {
        const float edge = ((float) n + 0.5f) * 0.693147181f;
        EXPECT_LE (control_math::exponential (std::nextafter (edge, -inf)),
                   control_math::exponential (std::nextafter (edge, inf)))
            << n;
    }
}

// The kept value of a repeated argument is what the exponential gives, and a new argument (a change in the
// last bit, a NaN and the argument after it, an infinity) is computed again.
TEST (ControlRateMath, TheRepeatingExponentialGivesTheExponentialOfEveryArgument)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float held = 0.3f;
    const float sequence[] = { held,   held,   std::nextafter (held, 1.0f),
                               held,   nan,    nan,
                               held,   -0.0f,  0.0f,
                               -50.0f, -50.0f, std::numeric_limits<float>::infinity(),
                               2.0f,   2.0f };
    control_math::RepeatingExponential repeating;
    for (float x : sequence)
    {
        const float expected = control_math::exponential (x);
        const float actual = repeating (x);
        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (actual)) << x;
        else
            EXPECT_EQ (actual, expected) << x;
    }
}

// The same bits as the exponential's, or both NaN.
bool sameValue (float actual, float expected)
{
    return std::isnan (expected) ? std::isnan (actual) : std::memcmp (&actual, &expected, sizeof actual) == 0;
}

// Side by side, each of two arguments gets the exponential's bits: over the whole approximated range (the second
// argument running the other way, so that the two lanes' steps of the table and the scale differ), at its edges
// and outside it, with the other argument inside or outside.
TEST (ControlRateMath, ThePairOfExponentialsGivesEachTheExponentialsBits)
{
    constexpr int steps = 1000000;
    int differing = 0;
    for (int i = 0; i <= steps; ++i)
    {
        const float a = -86.99f + 174.98f * (float) i / (float) steps;
        const float b = 14.0f - 34.0f * (float) i / (float) steps;
        float ea = 0.0f, eb = 0.0f;
        control_math::exponentialPair (a, b, ea, eb);
        if (! sameValue (ea, control_math::exponential (a)) || ! sameValue (eb, control_math::exponential (b)))
            ++differing;
    }
    EXPECT_EQ (differing, 0);

    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = { 0.0f,
                            -0.0f,
                            std::nextafter (88.0f, 0.0f),
                            88.0f,
                            std::nextafter (-87.0f, 0.0f),
                            -87.0f,
                            -95.0f,
                            100.0f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN(),
                            1.0e-30f,
                            0.3465736f };
    for (float a : edges)
        for (float b : edges)
        {
            float ea = 0.0f, eb = 0.0f;
            control_math::exponentialPair (a, b, ea, eb);
            EXPECT_TRUE (sameValue (ea, control_math::exponential (a))) << a << " beside " << b;
            EXPECT_TRUE (sameValue (eb, control_math::exponential (b))) << b << " beside " << a;
        }
}

// Two repeating exponentials that take their values together when both arguments moved give each call the
// exponential of its argument, whichever of the two moved: a value kept for one argument is never handed to
// another.
TEST (ControlRateMath, RepeatingExponentialsTakenTogetherGiveTheExponentialOfEveryArgument)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step
    {
        float a, b;
    };
    const Step steps[] = { { 0.3f, -2.0f }, { 0.3f, -2.0f }, { 0.31f, -2.0f }, { 0.31f, -2.5f }, { 0.32f, -2.6f },
                           { nan, -2.6f },  { 0.32f, nan },  { nan, nan },     { 0.4f, 100.0f }, { 0.4f, 100.0f },
                           { -0.0f, 0.0f }, { 0.0f, -0.0f }, { 5.0f, 5.0f },   { 5.0f, 6.0f } };
    control_math::RepeatingExponential first, second;
    for (const auto& s : steps)
    {
        control_math::RepeatingExponential::takeBothWhenBothMoved (first, s.a, second, s.b);
        EXPECT_TRUE (sameValue (first (s.a), control_math::exponential (s.a))) << s.a << ", " << s.b;
        EXPECT_TRUE (sameValue (second (s.b), control_math::exponential (s.b))) << s.a << ", " << s.b;
    }
}

TEST (ControlRateMath, TheHalfCycleSineIsWithinATenMillionthZeroAtItsEndsAndOneAtItsMiddle)
{
    constexpr int steps = 2000000;
    double largest = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const float phase = (float) i / (float) steps;
        largest = std::max (
            largest, std::fabs ((double) control_math::sineOfHalfCycle (phase) - std::sin (M_PI * (double) phase)));
    }
    EXPECT_LE (largest, 1.0e-7); // measured: 6.1e-8
    EXPECT_EQ (control_math::sineOfHalfCycle (0.0f), 0.0f);
    EXPECT_EQ (control_math::sineOfHalfCycle (1.0f), 0.0f);
    EXPECT_EQ (control_math::sineOfHalfCycle (0.5f), 1.0f);
    // Phases a large step left outside the half cycle take the library's sine.
    for (float phase : { 1.25f, 2.5f, -0.25f })
        EXPECT_EQ (control_math::sineOfHalfCycle (phase), std::sin (3.14159265358979f * phase)) << phase;
    EXPECT_TRUE (std::isnan (control_math::sineOfHalfCycle (std::numeric_limits<float>::quiet_NaN())));
}
} // namespace
