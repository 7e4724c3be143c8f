#include "catalogue/framework/SmoothedBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <algorithm>
#include <vector>

namespace
{
using Halden::T4M::SmoothedBiquad;

constexpr double pi = 3.14159265358979323846;
constexpr float notMeasured = std::numeric_limits<float>::quiet_NaN();
constexpr float silent = -std::numeric_limits<float>::infinity(); // expected: far below -60 dB

SmoothedBiquad designedAtOnce (float frequency, float damping, float gainDb, int type)
{
    SmoothedBiquad filter;
    filter.prepare (48000.0f);
    filter.smoothingEnabled = false;
    filter.design (frequency, damping, gainDb, type, true);
    filter.smoothingEnabled = true;
    return filter;
}

// Gain in dB of a steady sine at a fraction of the Nyquist frequency (0: DC, 1: the Nyquist frequency), read
// from the output's correlation with the input after the filter has settled; both channels must agree.
double measureGainDb (SmoothedBiquad filter, double fraction)
{
    constexpr int settle = 8192, measured = 16384;
    std::vector<float> left (settle + measured), right;

    for (size_t i = 0; i < left.size(); ++i)
        left[i] = (float) std::cos (fraction * pi * (double) i);
    right = left;

    filter.process (left.data(), right.data(), (int) left.size());

    double inPhase = 0.0, quadrature = 0.0;
    for (int i = settle; i < settle + measured; ++i)
    {
        EXPECT_EQ (left[(size_t) i], right[(size_t) i]);
        inPhase += left[(size_t) i] * std::cos (fraction * pi * i);
        quadrature += left[(size_t) i] * std::sin (fraction * pi * i);
    }

    const bool edge = fraction == 0.0 || fraction == 1.0; // a real signal there has no quadrature part
    const double amplitude = edge ? std::fabs (inPhase) / measured : 2.0 * std::hypot (inPhase, quadrature) / measured;
    return 20.0 * std::log10 (std::max (amplitude, 1.0e-12));
}

struct ResponseCase
{
    const char* name;
    int type;
    float frequency;
    float damping;
    float gainDb;
    float atDc, atCutoff, atNyquist; // dB
};

TEST (SmoothedBiquad, ResponsesAtDcCutoffAndNyquist)
{
    const ResponseCase cases[] {
        { "lowPass1", SmoothedBiquad::lowPass1, 0.1f, 1.0f, 0.0f, 0.0f, -3.01f, silent },
        { "highPass1", SmoothedBiquad::highPass1, 0.1f, 1.0f, 0.0f, silent, -3.01f, 0.0f },
        { "lowPass2 Butterworth", SmoothedBiquad::lowPass2, 0.1f, 1.414f, 0.0f, 0.0f, -3.01f, silent },
        { "highPass2 Butterworth", SmoothedBiquad::highPass2, 0.1f, 1.414f, 0.0f, silent, -3.01f, 0.0f },
        { "highPass2 Q 0.9", SmoothedBiquad::highPass2, 0.2f, 1.111f, 0.0f, silent, (float) (20.0 * std::log10 (0.9)),
          0.0f },
        { "peak +12", SmoothedBiquad::peak, 0.1f, 1.0f, 12.0f, 0.0f, 12.0f, 0.0f },
        { "peak -12", SmoothedBiquad::peak, 0.1f, 1.0f, -12.0f, 0.0f, -12.0f, 0.0f },
        { "lowShelf +6", SmoothedBiquad::lowShelf, 0.1f, 1.414f, 6.0f, 6.0f, notMeasured, 0.0f },
        { "highShelf -6", SmoothedBiquad::highShelf, 0.1f, 1.414f, -6.0f, 0.0f, notMeasured, -6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto filter = designedAtOnce (c.frequency, c.damping, c.gainDb, c.type);
        EXPECT_TRUE (filter.isActive());

        const std::pair<double, float> points[] { { 0.0, c.atDc }, { c.frequency, c.atCutoff }, { 1.0, c.atNyquist } };
        for (const auto& [fraction, expected] : points)
        {
            if (std::isnan (expected))
                continue;

            SCOPED_TRACE ("at " + std::to_string (fraction));
            const double gain = measureGainDb (filter, fraction);
            if (std::isinf (expected))
                EXPECT_LT (gain, -60.0);
            else
                EXPECT_NEAR (gain, expected, 0.1);
        }
    }
}

TEST (SmoothedBiquad, DesignLimitsItsInputs)
{
    SmoothedBiquad filter;
    filter.smoothingEnabled = false;

    filter.design (0.1f, 1.0f, 0.05f, SmoothedBiquad::peak, true);
    EXPECT_EQ (filter.getGainDb(), 0.0f);
    EXPECT_FALSE (filter.isActive());

    filter.design (0.0f, 0.0f, 60.0f, SmoothedBiquad::peak, true);
    EXPECT_EQ (filter.getGainDb(), 48.0f);
    EXPECT_EQ (filter.getFrequency(), 0.0001f);
    EXPECT_EQ (filter.getDamping(), 0.0004f);
    EXPECT_TRUE (filter.isActive());

    filter.design (1.0f, 9.0f, -60.0f, SmoothedBiquad::lowShelf, true);
    EXPECT_EQ (filter.getFrequency(), 0.999f);
    EXPECT_EQ (filter.getDamping(), 5.0f);
    EXPECT_EQ (filter.getGainDb(), -48.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    filter.design (nan, nan, nan, SmoothedBiquad::lowPass2, true);
    EXPECT_EQ (filter.getFrequency(), 0.5f);
    EXPECT_EQ (filter.getDamping(), 1.0f);
    EXPECT_EQ (filter.getGainDb(), 0.0f);

    filter.design (0.5f, 1.0f, 0.0f, 99, true); // an unknown type is inactive
    EXPECT_FALSE (filter.isActive());
}

TEST (SmoothedBiquad, InactivePassesSamplesUnchanged)
{
    SmoothedBiquad filter;
    std::vector<float> left { 0.5f, -1.0f, 1.0e-30f, 3.0f }, right { -0.25f, 0.0f, 2.0f, -7.0f };
    const auto leftIn = left, rightIn = right;

    filter.process (left.data(), right.data(), 4);
    EXPECT_EQ (left, leftIn);
    EXPECT_EQ (right, rightIn);
}

// Samples a block-by-block run spends ramping, counted one sample per call.
int rampLength (SmoothedBiquad& filter)
{
    float l = 0.0f, r = 0.0f;
    filter.process (&l, &r, 1); // this call starts the ramp
    int samples = 0;
    while (filter.isRamping() && samples < 100000)
    {
        filter.process (&l, &r, 1);
        ++samples;
    }
    return samples;
}

TEST (SmoothedBiquad, SmoothingReachesTheDesignInAbout20ms)
{
    struct Case
    {
        float rate;
        int samples;
    };
    const Case cases[] { { 44100.0f, 884 }, { 22050.0f, 641 }, { 96000.0f, 1924 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        SmoothedBiquad filter;
        filter.prepare (c.rate);
        EXPECT_EQ (filter.getSampleRate(), std::max (c.rate, 32000.0f));

        filter.design (0.1f, 1.414f, 0.0f, SmoothedBiquad::lowPass2, true);
        EXPECT_FALSE (filter.isActive()); // applied by the ramp, not at once
        EXPECT_NEAR (rampLength (filter), c.samples, 2);
        EXPECT_TRUE (filter.isActive());
    }
}

TEST (SmoothedBiquad, RampEndsExactlyOnTheLastDesign)
{
    // Two designs before the next block: the ramp goes straight to the second. After it the filter must run the
    // same coefficients as one designed at once, so with the same input the outputs converge.
    SmoothedBiquad ramped;
    ramped.prepare (48000.0f);
    ramped.design (0.3f, 1.0f, 0.0f, SmoothedBiquad::highPass2, true);
    ramped.design (0.05f, 1.414f, 0.0f, SmoothedBiquad::lowPass2, true);

    auto direct = designedAtOnce (0.05f, 1.414f, 0.0f, SmoothedBiquad::lowPass2);

    std::vector<float> a (8192), b;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = (float) std::sin (0.013 * (double) i) + (i % 7 == 0 ? 0.5f : 0.0f);
    b = a;
    auto a2 = a, b2 = a;

    for (size_t start = 0; start < a.size(); start += 256)
    {
        ramped.process (a.data() + start, a2.data() + start, 256);
        direct.process (b.data() + start, b2.data() + start, 256);
    }

    EXPECT_FALSE (ramped.isRamping());
    for (size_t i = a.size() - 256; i < a.size(); ++i)
        EXPECT_NEAR (a[i], b[i], 1.0e-5f);
}

TEST (SmoothedBiquad, NanInputLeavesNoNanAndDecaysToExactZero)
{
    auto filter = designedAtOnce (0.2f, 0.5f, 0.0f, SmoothedBiquad::lowPass2);

    std::vector<float> left (512, 0.25f), right (512, -0.25f);
    left[10] = std::numeric_limits<float>::quiet_NaN();
    right[11] = std::numeric_limits<float>::infinity();
    filter.process (left.data(), right.data(), 512);

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (left[i])) << i;
        ASSERT_TRUE (std::isfinite (right[i])) << i;
    }
    EXPECT_NEAR (left.back(), 0.25f, 1.0e-4f);

    // After an impulse, silence ends in exact zeros rather than subnormal numbers.
    std::vector<float> l (1 << 16, 0.0f), r (1 << 16, 0.0f);
    l[0] = r[0] = 1.0f;
    for (size_t start = 0; start < l.size(); start += 512)
        filter.process (l.data() + start, r.data() + start, 512);
    EXPECT_EQ (l.back(), 0.0f);
    EXPECT_EQ (r.back(), 0.0f);
}
} // namespace

namespace
{
struct Design
{
    int type;
    float frequency;
    float damping;
    float gainDb;
};

std::string describe (const Design& d)
{
    return std::to_string (d.type) + " at " + std::to_string (d.frequency) + " damping " + std::to_string (d.damping)
           + " gain " + std::to_string (d.gainDb);
}

// Peak of both channels over count samples of a sine at a fraction of the Nyquist frequency, continuing at
// sample `start`.
float runSine (SmoothedBiquad& filter, double fraction, long start, int count)
{
    std::vector<float> left ((size_t) count), right;
    for (int i = 0; i < count; ++i)
        left[(size_t) i] = 0.5f * (float) std::sin (fraction * pi * (double) (start + i));
    right = left;
    float peak = 0.0f;
    for (int done = 0; done < count; done += 128)
    {
        const int n = std::min (128, count - done);
        filter.process (left.data() + done, right.data() + done, n);
    }
    for (int i = 0; i < count; ++i)
        peak = std::max ({ peak, std::fabs (left[(size_t) i]), std::fabs (right[(size_t) i]) });
    return peak;
}
} // namespace

// Every change from one design to another while a sine plays. A change within one type moves the design
// itself, so the output may pass through what the designs between the two make of the sine (a peak swept
// over it), but never beyond 1.5 times the loudest of those; a change of type cross-fades and stays within
// 1.5 times the louder end. Moving the coefficients themselves made filters between two designs that no
// setting gives: a +24 dB high shelf moving from 0.01 to 0.8 passed through gains near 74. Moving the design of
// a filter in direct form rang too: the state, multiplied by the new coefficients, excited the poles near DC of
// a deep cut (a high shelf at 0.01 going from -12 to -24 dB played 0.71 against a steady 0.126).
TEST (SmoothedBiquad, DesignChangesWhileASinePlaysStayNearTheSteadyLevels)
{
    std::vector<Design> designs;
    for (float f : { 0.01f, 0.1f, 0.8f })
    {
        for (int type : { SmoothedBiquad::lowPass1, SmoothedBiquad::highPass1 })
            designs.push_back ({ type, f, 1.0f, 0.0f });
        for (int type : { SmoothedBiquad::lowPass2, SmoothedBiquad::highPass2 })
            designs.push_back ({ type, f, 1.414f, 0.0f });
        for (float gain : { -24.0f, -12.0f, 12.0f, 24.0f })
            for (int type : { SmoothedBiquad::peak, SmoothedBiquad::lowShelf, SmoothedBiquad::highShelf })
                designs.push_back ({ type, f, 1.414f, gain });
    }
    designs.push_back ({ SmoothedBiquad::none, 0.5f, 1.0f, 0.0f });

    constexpr int settle = 4000, during = 2500;
    const auto steadyPeak = [&] (const Design& d, double tone)
    {
        auto filter = designedAtOnce (d.frequency, d.damping, d.gainDb, d.type);
        runSine (filter, tone, 0, settle);
        return runSine (filter, tone, settle, 1000);
    };

    int failures = 0;
    for (double tone : { 0.06, 0.5 })
        for (const Design& from : designs)
            for (const Design& to : designs)
            {
                float steady = std::max ({ steadyPeak (from, tone), steadyPeak (to, tone), 1.0e-3f });
                if (from.type == to.type && from.type != SmoothedBiquad::none)
                    for (int step = 1; step < 8; ++step)
                    {
                        const float p = (float) step / 8.0f;
                        const Design between { to.type, from.frequency * std::pow (to.frequency / from.frequency, p),
                                               from.damping + p * (to.damping - from.damping),
                                               from.gainDb + p * (to.gainDb - from.gainDb) };
                        steady = std::max (steady, steadyPeak (between, tone));
                    }

                auto filter = designedAtOnce (from.frequency, from.damping, from.gainDb, from.type);
                runSine (filter, tone, 0, settle);
                filter.design (to.frequency, to.damping, to.gainDb, to.type, true);
                const float changing = runSine (filter, tone, settle, during);

                if (! (changing <= 1.5f * steady) && ++failures <= 10)
                    ADD_FAILURE() << "tone " << tone << ": " << describe (from) << " -> " << describe (to) << ": "
                                  << changing << " against " << steady;
            }
    EXPECT_EQ (failures, 0);

    // The case above in numbers, with a tone at 0.3 of Nyquist: the ramp of the coefficients played 32 there.
    auto shelf = designedAtOnce (0.01f, 1.414f, 24.0f, SmoothedBiquad::highShelf);
    runSine (shelf, 0.3, 0, settle);
    const float steadyShelf = runSine (shelf, 0.3, settle, 1000);
    EXPECT_NEAR (steadyShelf, 7.9f, 0.1f);
    shelf.design (0.8f, 1.414f, 24.0f, SmoothedBiquad::highShelf, true);
    EXPECT_LT (runSine (shelf, 0.3, settle + 1000, during), 1.1f * steadyShelf);

    // The deep cut in numbers, with the tone at half the Nyquist frequency.
    auto cut = designedAtOnce (0.01f, 1.414f, -12.0f, SmoothedBiquad::highShelf);
    runSine (cut, 0.5, 0, settle);
    const float steadyCut = runSine (cut, 0.5, settle, 1000);
    EXPECT_NEAR (steadyCut, 0.126f, 0.002f);
    cut.design (0.01f, 1.414f, -24.0f, SmoothedBiquad::highShelf, true);
    EXPECT_LT (runSine (cut, 0.5, settle + 1000, during), 1.1f * steadyCut);
}
