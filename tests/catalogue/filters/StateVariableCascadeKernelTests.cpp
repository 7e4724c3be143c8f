// Hand-computed answers of the two-input state-variable cascades (high-pass, band, notch and boost types).
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace FilterKernelTesting;

// The third coefficient follows from the other two. For g = 0.4 and k = 0.8 it is 1 / (1 + 0.2 *
// 1.0) = 0.8333, and for g = 0 it is exactly 1.
float normaliser (float g, float k)
{
    return 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k));
}

// The coefficients replace those setUp derived from its cutoff, so they hold only until
// updateCoefficients runs. Changing g or k afterwards would leave the third slot out of step with
// them.
FilterKernel cascadeWith (Row row, float g, float k, float gain = 0.0f)
{
    FilterKernel kernel;
    setUp (kernel, row, 0.5f, 0.0f, gain);
    kernel.coefficients[0] = g;
    kernel.coefficients[1] = k;
    kernel.coefficients[2] = normaliser (g, k);
    return kernel;
}

// Each call advances the state by one sample, so repeated calls on one kernel feed it a continuous
// signal.
float first (FilterKernel& kernel, float x)
{
    float frame[2] = { x, 0.0f };
    kernel.processSample (&kernel, frame);
    return frame[0];
}

TEST (HighPassKernels, FirstOrderWithZeroPoleHalvesTheDifference)
{
    FilterKernel kernel = cascadeWith ({ 3, 0, false }, 0.0f, 0.0f);
    // The expected outputs are 0.4, -0.3, -0.3 and 0: the repeated -0.4 shows that a constant
    // input is rejected at once. The zeroed state counts as a previous input of 0.
    const float input[] = { 0.8f, 0.2f, -0.4f, -0.4f };
    float previous = 0.0f;
    for (float x : input)
    {
        EXPECT_FLOAT_EQ (first (kernel, x), (x - previous) / 2.0f);
        previous = x;
    }
}

TEST (HighPassKernels, FirstSampleFromRestFollowsTheStageCount)
{
    for (std::int32_t slope = 1; slope <= 4; ++slope)
    {
        const float g = 0.4f, k = 0.8f;
        FilterKernel kernel = cascadeWith ({ 3, slope, false }, g, k);
        // From rest the stages take equal shares off the input rather than multiplying. One share
        // is 0.8 * 0.4 * 0.8333 / 2 = 0.1333, so one stage gives 0.6 * 0.8667 = 0.52 and four give
        // 0.6 * 0.4667 = 0.28.
        EXPECT_NEAR (first (kernel, 0.6f), 0.6f * (1.0f - slope * k * g * normaliser (g, k) / 2.0f), 1e-6f) << slope;
    }
}

TEST (HighPassKernels, ZeroFrequencyCoefficientPassesTheInput)
{
    for (std::int32_t slope = 1; slope <= 4; ++slope)
    {
        FilterKernel kernel = cascadeWith ({ 3, slope, false }, 0.0f, 1.0f);
        for (float x : { 0.3f, -0.7f, 0.1f })
            EXPECT_EQ (first (kernel, x), x);
    }
}

TEST (HighPassKernels, ShelfWithZeroGainIsFlatButAdvancesLikeTheHighPass)
{
    for (std::int32_t slope = 0; slope <= 4; ++slope)
    {
        FilterKernel shelf = cascadeWith ({ 4, slope, false }, 0.3f, 0.7f, 0.0f);
        FilterKernel highPass = cascadeWith ({ 3, slope, false }, 0.3f, 0.7f);
        shelf.coefficients[0] = highPass.coefficients[0] = 0.3f;
        for (float x : { 0.5f, -0.25f, 0.75f, 0.0f })
        {
            EXPECT_EQ (first (shelf, x), x);
            first (highPass, x);
        }
        // The comparison is bytewise over the whole array, so a shelf that skipped its filter at
        // gain 0 would fail here although its output is right.
        EXPECT_EQ (std::memcmp (shelf.working, highPass.working, sizeof shelf.working), 0) << slope;
    }
}

TEST (BandKernels, FirstSampleFromRest)
{
    const float g = 0.4f, k = 0.8f;
    for (std::int32_t slope = 1; slope <= 4; ++slope)
    {
        FilterKernel kernel = cascadeWith ({ 5, slope, false }, g, k);
        // With one stage this is 0.4 * 0.8333 * 0.6 / 2 = 0.1. With more stages the first sample
        // has not reached the output yet.
        const float expected = slope == 1 ? g * normaliser (g, k) * 0.6f / 2.0f : 0.0f;
        EXPECT_NEAR (first (kernel, 0.6f), expected, 1e-7f) << slope;
    }
}

TEST (BandKernels, ZeroFrequencyCoefficientSilencesBandAndFlattensPeak)
{
    for (std::int32_t slope = 1; slope <= 4; ++slope)
    {
        FilterKernel band = cascadeWith ({ 5, slope, false }, 0.0f, 1.0f);
        // The gain of 2 makes sure the peak is flat because its band signal is zero, not because
        // the gain is.
        FilterKernel peak = cascadeWith ({ 6, slope, false }, 0.0f, 1.0f, 2.0f);
        for (float x : { 0.3f, -0.7f, 0.1f })
        {
            EXPECT_EQ (first (band, x), 0.0f);
            EXPECT_EQ (first (peak, x), x);
        }
    }
}

double hertzOf (double radiansPerSample)
{
    return radiansPerSample * sampleRate / (2.0 * pi);
}

TEST (NotchKernels, RejectAndBoostAroundTheStageFrequency)
{
    const Row reject { 7, 1, false };
    const Row boost { 8, 1, false };
    EXPECT_LT (measureKernelGain (cascadeWith (reject, 0.2f, 0.5f), reject, hertzOf (0.38)), 0.1);
    for (double w : { 0.005, 3.0 })
        EXPECT_NEAR (measureKernelGain (cascadeWith (reject, 0.2f, 0.5f), reject, hertzOf (w)), 1.0, 0.05) << w;

    // The maximum is searched for in small steps, with a new kernel for each one, so the test
    // fixes the height of the boost but not its exact frequency.
    double peak = 0.0;
    for (double w = 0.2; w < 0.6; w += 0.005)
        peak = std::max (peak, measureKernelGain (cascadeWith (boost, 0.2f, 0.5f), boost, hertzOf (w)));
    EXPECT_NEAR (peak, 2.9, 0.15);
}

TEST (NotchKernels, BoostOfTwoStagesExceedsOneAtTheSameResonance)
{
    double peaks[2] = { 0.0, 0.0 };
    for (std::int32_t slope : { 1, 2 })
        for (double hz = 500.0; hz < 2000.0; hz *= 1.01)
            peaks[slope - 1] = std::max (peaks[slope - 1],
                                         measureGain ({ 8, slope, false }, positionOf (1000.0), 0.5f, 0.0f, hz));
    // The two accepted ranges, 4.5 to 5.5 and 8.0 to 9.6, do not overlap, so passing both also
    // proves the order the test is named for.
    EXPECT_NEAR (peaks[0], 5.0, 0.5);
    EXPECT_NEAR (peaks[1], 8.8, 0.8);
}

TEST (NotchKernels, InputAverageAfterOneAndTwoSamples)
{
    for (std::uint32_t type : { 7u, 8u })
    {
        FilterKernel kernel = cascadeWith ({ type, 1, false }, 0.3f, 0.6f);
        first (kernel, 0.8f);
        EXPECT_FLOAT_EQ (kernel.working[2], 0.4f);
        first (kernel, -0.2f);
        // The second value is (-0.2 + 0.4) / 2 = 0.1. The earlier input counts at half weight; a
        // plain mean of the two samples would give 0.3.
        EXPECT_FLOAT_EQ (kernel.working[2], (-0.2f + 0.8f / 2.0f) / 2.0f);
    }
}
} // namespace
