// Magnitude responses measured as features: gain at DC, at the cutoff and far from it, for settings whose
// expected values follow from the kernels' equations (unity DC gain of the low-passes, 1/k per stage at the
// cutoff, the shelf and peak amounts, zeros of the high-passes and band-passes at DC).
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using namespace FilterKernelTesting;

struct Feature
{
    double hertz; // 0 for a constant input
    double expected; // linear gain
    double tolerance; // absolute, in dB when expected > 0; a bound on the gain when expected is 0
};

struct ResponseCase
{
    Row row;
    double cutoffHertz;
    float resonance;
    float gain;
    std::vector<Feature> features;
};

std::vector<ResponseCase> responseCases();

class FilterKernelResponse : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P (FilterKernelResponse, FeaturesWithinTolerance)
{
    const ResponseCase c = GetParam();
    for (const Feature& f : c.features)
    {
        const double measured = measureGain (c.row, positionOf (c.cutoffHertz), c.resonance, c.gain, f.hertz, 0.01f);
        if (f.expected > 0.0)
            EXPECT_NEAR (decibels (measured), decibels (f.expected), f.tolerance)
                << "at " << f.hertz << " Hz: " << measured;
        else
            EXPECT_LT (measured, f.tolerance) << "at " << f.hertz << " Hz";
    }
}

std::string caseName (const ::testing::TestParamInfo<ResponseCase>& info)
{
    return "type" + std::to_string (info.param.row.type) + "_slope" + std::to_string (info.param.row.slope) + "_"
           + std::to_string (info.index);
}

// The low-pass settles at the product of the stages' 1/k at the cutoff: 7.5 r + 0.5 for every slope.
double peakAtCutoff (float resonance)
{
    return 7.5 * resonance + 0.5;
}

// Feedback amount k of a ladder kernel at the given cutoff and resonance.
float ladderFeedback (std::uint32_t type, double cutoffHertz, float resonance)
{
    FilterKernel kernel;
    setUp (kernel, { type, 1, false }, positionOf (cutoffHertz), resonance, 0.0f);
    return kernel.coefficients[1];
}

// A formant band's position line (scale, offset) and its weight in the bank's sum.
struct FormantLine
{
    float scale;
    float offset;
    double weight;
};

std::vector<ResponseCase> responseCases()
{
    std::vector<ResponseCase> cases;
    const double fc = 1000.0;
    // Low-pass and low shelf.
    cases.push_back (
        { { 1, 0, false }, fc, 0.0f, 0.0f, { { 0, 1.0, 0.01 }, { fc, 0.70710678, 0.05 }, { 16000, 0.0, 0.1 } } });
    cases.push_back ({ { 2, 0, false }, fc, 0.0f, 1.0f, { { 0, 2.0, 0.01 }, { 20000, 1.0, 0.7 } } });
    for (std::int32_t slope = 1; slope <= 4; ++slope)
        for (float r : { 0.0f, 0.5f, 1.0f })
        {
            const double far = slope == 1 ? 0.02 : 0.002;
            cases.push_back ({ { 1, slope, false },
                               fc,
                               r,
                               0.0f,
                               { { 0, 1.0, 0.01 }, { fc, peakAtCutoff (r), 0.3 }, { 16000, 0.0, far } } });
            cases.push_back ({ { 2, slope, false }, fc, r, -0.5f, { { 0, 0.5, 0.01 }, { 16000, 1.0, 0.2 } } });
        }
    // High-pass and high shelf.
    cases.push_back (
        { { 3, 0, false }, fc, 0.0f, 0.0f, { { 0, 0.0, 1e-3 }, { fc, 0.70710678, 0.05 }, { 20000, 1.0, 0.05 } } });
    cases.push_back ({ { 4, 0, false }, fc, 0.0f, 1.0f, { { 0, 1.0, 0.01 }, { 20000, 2.0, 0.05 } } });
    for (std::int32_t slope = 1; slope <= 4; ++slope)
        for (float r : { 0.0f, 0.5f, 1.0f })
        {
            // The averaged input of the first half-step bends the response by up to about 1.5 dB.
            cases.push_back ({ { 3, slope, false },
                               fc,
                               r,
                               0.0f,
                               { { 0, 0.0, 1e-3 }, { fc, peakAtCutoff (r), 1.5 }, { 16000, 1.0, 1.0 } } });
            cases.push_back ({ { 4, slope, false }, fc, r, -0.5f, { { 0, 1.0, 0.01 }, { 16000, 0.5, 1.0 } } });
        }
    // Band-pass and peaking filter.
    for (std::int32_t slope = 1; slope <= 4; ++slope)
        for (float r : { 0.0f, 0.5f, 1.0f })
        {
            cases.push_back ({ { 5, slope, false },
                               fc,
                               r,
                               0.0f,
                               { { 0, 0.0, 1e-3 }, { fc, peakAtCutoff (r), 0.3 }, { 16000, 0.0, 0.1 } } });
            // The peaking filter adds its gain at the peak whatever the resonance (a band-pass peak above 1
            // no longer multiplies it); below a quality of 1 the band-pass is added as it is.
            cases.push_back ({ { 6, slope, false },
                               fc,
                               r,
                               1.0f,
                               { { 0, 1.0, 0.01 },
                                 { fc, 1.0 + peakAtCutoff (r) / std::max (1.0, peakAtCutoff (r)), 0.3 },
                                 { 16000, 1.0, 1.0 } } });
        }
    // Band-reject and band-boost: unity far from the cutoff.
    for (std::int32_t slope = 1; slope <= 4; ++slope)
        for (float r : { 0.0f, 0.5f, 1.0f })
        {
            cases.push_back (
                { { 7, slope, false }, fc, r, 0.0f, { { 0, 1.0, 0.01 }, { fc, 0.0, 0.1 }, { 16000, 1.0, 1.0 } } });
            cases.push_back ({ { 8, slope, false }, fc, r, 0.0f, { { 0, 1.0, 0.01 }, { 16000, 1.0, 1.0 } } });
        }
    // Ladder low-passes: a constant settles at input / (1 - k); four stages of -3 dB each at the cutoff.
    for (std::uint32_t type : { 9u, 11u })
        for (float r : { 0.0f, 0.5f })
        {
            std::vector<Feature> features = { { 0, 1.0 / (1.0 - ladderFeedback (type, fc, r)), 0.05 },
                                              { 16000, 0.0, 1e-3 } };
            if (type == 9 && r == 0.0f)
                features.push_back ({ fc, 0.25, 0.3 });
            cases.push_back ({ { type, 1, false }, fc, r, 0.0f, features });
        }
    // Shaped two-stage low-pass: at small signals the two stages' response (the shaper adds 0.36 % at DC).
    for (float r : { 0.0f, 0.5f, 1.0f })
        cases.push_back (
            { { 10, 1, false }, fc, r, 0.0f, { { 0, 1.0, 0.05 }, { fc, peakAtCutoff (r), 0.3 }, { 16000, 0.0, 2e-3 } } });
    // Formant banks: band-passes, so nothing at DC; at the first band's centre its weight times 1/k.
    const double formantCutoff = 100.0;
    const std::pair<std::uint32_t, FormantLine> firstBands[] = { { 12, { 0.25594932f, 0.59149408f, 1.0 } },
                                                                 { 13, { 0.27372262f, 0.49649322f, 0.6 } },
                                                                 { 14, { 0.28874126f, 0.49649322f, 0.6 } } };
    for (auto [type, band] : firstBands)
        for (float r : { 0.5f, 1.0f })
        {
            const double centre = hertzAt (positionOf (formantCutoff) * band.scale + band.offset);
            cases.push_back ({ { type, 1, false },
                               formantCutoff,
                               r,
                               0.0f,
                               { { 0, 0.0, 1e-3 }, { centre, band.weight * peakAtCutoff (r), 0.5 } } });
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Rows, FilterKernelResponse, ::testing::ValuesIn (responseCases()), caseName);

// Prints measured features for calibration: FILTER_RESPONSE_PROBE=1 catalogue_filters_tests --gtest_filter=*Probe*
TEST (FilterKernelResponse, Probe)
{
    if (std::getenv ("FILTER_RESPONSE_PROBE") == nullptr)
        GTEST_SKIP();
    for (std::uint32_t type = 0; type <= 14; ++type)
        for (std::int32_t slope = 0; slope <= 4; ++slope)
            for (float r : { 0.0f, 0.5f, 1.0f })
            {
                const Row row { type, slope, false };
                FilterKernel probe;
                if (setUp (probe, row, 0.5f, 0.0f, 0.0f) == 0)
                    continue;
                std::printf ("t%u s%d r%.1f:", type, slope, r);
                for (double hz : { 0.0, 100.0, 500.0, 1000.0, 2000.0, 4000.0, 16000.0 })
                    std::printf (" %8.3f", decibels (measureGain (row, positionOf (1000.0), r, 1.0f, hz, 0.01f)));
                std::printf ("\n");
            }
}
} // namespace
