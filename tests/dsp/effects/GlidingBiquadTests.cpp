#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/StereoLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// |H(e^jw)| of a coefficient set at frequency f.
double magnitudeAt (const GlidingBiquad::Coefficients& c, double f, double rate)
{
    const auto z1 = std::polar (1.0, -2.0 * M_PI * f / rate);
    const auto z2 = z1 * z1;
    return std::abs (((double) c.b0 + (double) c.b1 * z1 + (double) c.b2 * z2)
                     / (1.0 + (double) c.a1 * z1 + (double) c.a2 * z2));
}
} // namespace

TEST (GlidingBiquad, CookbookResponses)
{
    constexpr float rate = 48000.0f;
    struct Case
    {
        const char* what;
        int type;
        float f, gain, q, k;
        double at, expected;
    };
    const Case cases[] = {
        { "peak centre", GlidingBiquad::peaking, 1000, 4.0f, 1.0f, 1.0f, 1000, 4.0 },
        { "peak far away", GlidingBiquad::peaking, 1000, 4.0f, 1.0f, 1.0f, 20, 1.0 },
        { "cut centre", GlidingBiquad::peaking, 1000, 0.25f, 2.0f, 1.0f, 1000, 0.25 },
        { "low shelf DC", GlidingBiquad::lowShelf, 200, 4.0f, 0.7f, 1.0f, 0, 4.0 },
        { "low shelf top", GlidingBiquad::lowShelf, 200, 4.0f, 0.7f, 1.0f, 20000, 1.0 },
        { "high shelf top", GlidingBiquad::highShelf, 5000, 0.5f, 0.7f, 1.0f, 24000, 0.5 },
        { "high shelf DC", GlidingBiquad::highShelf, 5000, 0.5f, 0.7f, 1.0f, 0, 1.0 },
        { "low-pass DC", GlidingBiquad::lowPass, 2000, 1.0f, 0.7071f, 1.0f, 0, 1.0 },
        { "low-pass cutoff", GlidingBiquad::lowPass, 2000, 1.0f, 0.7071f, 1.0f, 2000, std::sqrt (0.5) },
        { "high-pass top", GlidingBiquad::highPass, 2000, 1.0f, 0.7071f, 1.0f, 24000, 1.0 },
        { "other type is high-pass", 9, 2000, 1.0f, 0.7071f, 1.0f, 0, 0.0 },
        { "output gain", GlidingBiquad::lowPass, 2000, 1.0f, 0.7071f, 0.5f, 0, 0.5 },
    };
    for (const auto& c : cases)
    {
        const auto coefficients = biquadCoefficients (c.f, c.gain, c.q, c.k, rate, c.type);
        EXPECT_NEAR (magnitudeAt (coefficients, c.at, rate), c.expected, 2e-3 + c.expected * 2e-3) << c.what;
    }
}

// A design asked for at or above half the rate (a fixed shelf frequency at a low rate) keeps its poles inside the
// unit circle, and one that cuts or lifts nothing still passes everything unchanged.
TEST (GlidingBiquad, DesignsAboveTheBandEdgeStayStable)
{
    struct Case
    {
        const char* what;
        int type;
        float gain;
        bool passesAll;
    };
    const Case cases[] = {
        { "flat high shelf", GlidingBiquad::highShelf, 1.0f, true },
        { "lifting high shelf", GlidingBiquad::highShelf, 4.0f, false },
        { "cutting high shelf", GlidingBiquad::highShelf, 0.25f, false },
        { "flat low shelf", GlidingBiquad::lowShelf, 1.0f, true },
        { "flat peak", GlidingBiquad::peaking, 1.0f, true },
        { "boosting peak", GlidingBiquad::peaking, 4.0f, false },
        { "low-pass", GlidingBiquad::lowPass, 1.0f, false },
        { "high-pass", GlidingBiquad::highPass, 1.0f, false },
    };
    for (const float rate : { 8000.0f, 11025.0f, 22050.0f })
        for (const float share : { 0.5f, 0.544f, 0.75f, 1.0f, 2.0f })
            for (const auto& c : cases)
            {
                const auto k = biquadCoefficients (share * rate, c.gain, 0.57f, 1.0f, rate, c.type);
                SCOPED_TRACE (std::string (c.what) + " at " + std::to_string (share) + " of " + std::to_string (rate));
                // Both poles inside the unit circle (the stability triangle of a second-order section).
                EXPECT_LT (std::fabs (k.a2), 1.0f);
                EXPECT_LT (std::fabs (k.a1), 1.0f + k.a2);
                if (c.passesAll)
                {
                    for (const double at : { 0.0, 0.1, 0.3, 0.45 })
                        EXPECT_NEAR (magnitudeAt (k, at * rate, rate), 1.0, 1e-4) << "at " << at << " of the rate";
                }
            }
}

// Designs far below the rate (a sub-audio high-pass at the highest rates a host runs) hold a step of DC as a
// high-pass or shelf should: the high-pass lets it die away, the flat shelf passes it, and neither runs away.
TEST (GlidingBiquad, DesignsFarBelowTheRateStayBounded)
{
    struct Case
    {
        const char* what;
        int type;
        float f, gain;
        float settlesTo;
    };
    const Case cases[] = {
        { "10 Hz high-pass", GlidingBiquad::highPass, 10.0f, 1.0f, 0.0f },
        { "2 Hz high-pass", GlidingBiquad::highPass, 2.0f, 1.0f, 0.0f },
        { "flat 10 Hz low shelf", GlidingBiquad::lowShelf, 10.0f, 1.0f, 1.0f },
    };
    for (const float rate : { 192000.0f, 384000.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + " at " + std::to_string (rate));
            GlidingBiquad filter;
            designBiquad (filter, c.f, c.gain, 1.0f, 1.0f, rate, true, c.type);
            float largest = 0.0f, last = 0.0f;
            for (int i = 0; i < static_cast<int> (2.0f * rate); ++i)
            {
                last = filter.process (1.0f);
                largest = std::max (largest, std::fabs (last));
            }
            EXPECT_LT (largest, 1.5f);
            EXPECT_NEAR (last, c.settlesTo, 1.0e-3f);
        }
}

TEST (GlidingBiquad, SnapJumpsAndGlideSettles)
{
    GlidingBiquad filter;
    designBiquad (filter, 1000, 4.0f, 1.0f, 1.0f, 48000, true, GlidingBiquad::peaking);
    EXPECT_FALSE (filter.isGliding());
    EXPECT_EQ (filter.getCurrent().b0, filter.getTargets().b0);

    designBiquad (filter, 3000, 0.25f, 1.0f, 1.0f, 48000, false, GlidingBiquad::peaking);
    ASSERT_TRUE (filter.isGliding());
    const float before = filter.getCurrent().b1;
    filter.process (0.0f);
    EXPECT_NEAR (filter.getCurrent().b1 - before, (filter.getTargets().b1 - before) * 0.01f, 1e-6f);

    int samples = 0;
    while (filter.isGliding() && samples < 10000)
    {
        filter.process (0.0f);
        ++samples;
    }
    EXPECT_FALSE (filter.isGliding());
    EXPECT_GT (samples, 100);
    const auto current = filter.getCurrent();
    const auto target = filter.getTargets();
    EXPECT_EQ (current.b0, target.b0);
    EXPECT_EQ (current.b1, target.b1);
    EXPECT_EQ (current.b2, target.b2);
    EXPECT_EQ (current.a1, target.a1);
    EXPECT_EQ (current.a2, target.a2);
}

TEST (GlidingBiquad, DegenerateDesignsPassAudioThrough)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [f, gain, q, rate] : { std::tuple { 1000.0f, 1.0f, 0.0f, 48000.0f },
                                     { 1000.0f, 0.0f, 1.0f, 48000.0f },
                                     { 1000.0f, 1.0f, 1.0f, 0.0f },
                                     { nan, 1.0f, 1.0f, 48000.0f } })
    {
        GlidingBiquad filter;
        designBiquad (filter, f, gain, q, 1.0f, rate, true, GlidingBiquad::peaking);
        EXPECT_EQ (filter.process (0.5f), 0.5f);
    }
}

// Peaks gliding in frequency with a sine playing: the output moves to its new level without overshooting the
// louder of the two steady levels (a structure whose state is scaled by the coefficients bursts out here).
TEST (GlidingBiquad, GlidingCoefficientsDoNotOvershoot)
{
    constexpr float rate = 44100.0f;
    struct Case
    {
        float from, to, gain, q;
        double tone;
    };
    const Case cases[] = {
        { 100, 5000, 4.0f, 0.7f, 200 },  { 1000, 5000, 4.0f, 8.0f, 1000 },  { 100, 1000, 0.25f, 4.0f, 200 },
        { 100, 5000, 0.25f, 4.0f, 200 }, { 1000, 5000, 0.25f, 8.0f, 1000 },
    };
    for (const auto& c : cases)
    {
        GlidingBiquad filter;
        designBiquad (filter, c.from, c.gain, c.q, 1.0f, rate, true, GlidingBiquad::peaking);
        const int half = 22050, window = 4410;
        double before = 0.0, after = 0.0, during = 0.0;
        for (int n = 0; n < 2 * half; ++n)
        {
            if (n == half)
                designBiquad (filter, c.to, c.gain, c.q, 1.0f, rate, false, GlidingBiquad::peaking);
            const double y = std::fabs (filter.process (0.5f * (float) std::sin (2.0 * M_PI * c.tone * n / rate)));
            if (n >= half - window && n < half)
                before = std::max (before, y);
            if (n >= half && n < half + window)
                during = std::max (during, y);
            if (n >= 2 * half - window)
                after = std::max (after, y);
        }
        EXPECT_LE (during, 1.5 * std::max (before, after)) << c.from << " -> " << c.to << " Hz, Q " << c.q;
    }
}

// Two settled pairs in series in the four lanes (the left and right filters of the first pair, then of the
// second) render what the four filters render one channel and one filter after the other, to the bit, for the
// shortest blocks too (whose first frame runs through the first pair alone and whose last through the second),
// and hand each filter the state its own run leaves.
TEST (GlidingBiquad, SeriesPairsInLanesRenderAsTheFiltersInTurn)
{
    for (const int count : { 1, 2, 3, 8, 33 })
    {
        SCOPED_TRACE (count);
        GlidingBiquad inLanes[4], inTurn[4];
        const float hz[4] = { 100.0f, 130.0f, 6000.0f, 5200.0f };
        for (int k = 0; k < 4; ++k)
        {
            designBiquad (inLanes[k], hz[k], k % 2 == 0 ? 2.0f : 0.5f, 0.57f, 1.0f, 44100.0f, true,
                          k < 2 ? GlidingBiquad::lowShelf : GlidingBiquad::highShelf);
            // A state left by earlier blocks.
            for (int i = 0; i < 5 + k; ++i)
                inLanes[k].process (std::sin (0.3f * (float) (i + k)));
            inTurn[k] = inLanes[k];
        }
        std::vector<float> lanes (2 * (std::size_t) count), turn;
        for (int i = 0; i < 2 * count; ++i)
            lanes[(std::size_t) i] = 0.5f * std::sin (0.11f * (float) i) + 0.25f * std::cos (0.7f * (float) i);
        turn = lanes;

        stereo_lanes::SeriesBiquadPairs pairs (inLanes[0], inLanes[1], inLanes[2], inLanes[3]);
        stereo_lanes::runInSeries (lanes.data(), count, pairs,
                                   [&] (int i) { return stereo_lanes::load (lanes.data() + 2 * i); });
        pairs.storeInto (inLanes[0], inLanes[1], inLanes[2], inLanes[3]);
        for (int i = 0; i < count; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                float& x = turn[2 * (std::size_t) i + (std::size_t) channel];
                x = inTurn[2 + channel].process (inTurn[channel].process (x));
            }

        EXPECT_EQ (0, std::memcmp (lanes.data(), turn.data(), lanes.size() * sizeof (float)));
        for (int k = 0; k < 4; ++k)
        {
            const GlidingBiquad::Steady a = inLanes[k].steady(), b = inTurn[k].steady();
            EXPECT_EQ (0, std::memcmp (&a, &b, sizeof a)) << "filter " << k;
        }
    }
}
