// Hand-computed answers of the ladder low-passes, the shaped two-stage low-pass and the formant banks.
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace FilterKernelTesting;

FilterKernel ladderWith (Row row, float c0, float c1, float c2 = 0.0f)
{
    FilterKernel kernel;
    setUp (kernel, row, 0.5f, 0.0f, 0.0f);
    kernel.coefficients[0] = c0;
    kernel.coefficients[1] = c1;
    kernel.coefficients[2] = c2;
    return kernel;
}

// Runs one sample (the same value on both channels of a stereo kernel) and returns the left output.
float run (FilterKernel& kernel, float x)
{
    float frame[2] = { x, x };
    kernel.processSample (&kernel, frame);
    return frame[0];
}

TEST (LadderKernels, ConstantInputSettlesAtInputOverOneMinusFeedback)
{
    for (std::uint32_t type : { 9u, 11u })
        for (bool stereo : { false, true })
            for (float k : { 0.0f, -2.0f })
            {
                FilterKernel kernel = ladderWith ({ type, 1, stereo }, 0.3f, k);
                float y = 0.0f;
                for (int n = 0; n < 400; ++n)
                    y = run (kernel, 0.5f);
                EXPECT_NEAR (y, 0.5f / (1.0f - k), 1e-6f) << type << " " << k;
            }
}

// p = 0.5, k = 0 from rest: a large input drives the last stage to 2.0 or more, which is held at +2.0 (the
// largest whole number below 2^31) rather than wrapped around; the output itself is never truncated.
TEST (LadderKernels, LastStageIsHeldAtTwo)
{
    constexpr float held = 2147483520.0f;
    struct Case
    {
        std::uint32_t type;
        float input;
        float first; // output of the first sample
    };
    for (const Case& c : { Case { 9, 16.0f, 3.0f }, Case { 11, 8.0f, 2.5f } })
        for (float sign : { 1.0f, -1.0f })
        {
            FilterKernel kernel = ladderWith ({ c.type, 1, false }, 0.5f, 0.0f);
            const int last = c.type == 9 ? 3 : 2;
            EXPECT_EQ (run (kernel, sign * c.input), sign * c.first) << c.type;
            EXPECT_EQ (kernel.working[last], sign * held) << c.type;
            // The held value feeds the next sample with the sign it had.
            EXPECT_GT (sign * run (kernel, 0.0f), 1.0f) << c.type;
        }
}

TEST (LadderKernels, NaNStateRestartsFromRest)
{
    for (std::uint32_t type : { 9u, 11u })
    {
        FilterKernel kernel = ladderWith ({ type, 1, false }, 0.3f, -1.0f);
        kernel.working[0] = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ (run (kernel, 0.25f), 0.0f) << type;
        for (int i = 0; i < (type == 9 ? 4 : 3); ++i)
            EXPECT_EQ (kernel.working[i], 0.0f) << type;
        EXPECT_NEAR (run (kernel, 0.25f), 0.25f * 0.3f * 0.3f, 0.1f) << type; // and plays on
    }
}

namespace
{
// Full-scale white noise through a ladder whose cutoff changes before each block by `cutoffAt` (block index);
// returns the largest output magnitude.
template <class CutoffAt>
float noisePeak (std::uint32_t type, float resonance, int blocks, CutoffAt cutoffAt)
{
    FilterKernel kernel;
    setUp (kernel, { type, 1, false }, cutoffAt (0), resonance, 0.0f);
    std::uint32_t state = 987654321u;
    float largest = 0.0f;
    float block[filterKernelBlockFrames];
    for (int b = 0; b < blocks; ++b)
    {
        kernel.cutoff = cutoffAt (b);
        kernel.updateCoefficients (&kernel);
        for (float& x : block)
        {
            state = state * 1664525u + 1013904223u;
            x = static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
        }
        kernel.processBlock (&kernel, block);
        for (float y : block)
            largest = std::max (largest, std::fabs (y));
    }
    return largest;
}
} // namespace

// Ten seconds of full-scale noise with the cutoff stepped between 0.1 and 0.9 every half second, or drawn
// anew for every block: the ladders stay within a few times full scale at any resonance.
TEST (LadderKernels, BoundedUnderCutoffStepsAndRandomCutoffs)
{
    const int blocks = static_cast<int> (10.0 * sampleRate) / filterKernelBlockFrames;
    const int halfSecond = static_cast<int> (0.5 * sampleRate) / filterKernelBlockFrames;
    for (std::uint32_t type : { 9u, 11u })
        for (float resonance : { 0.0f, 0.5f, 0.9f, 1.0f })
        {
            const float stepped = noisePeak (type, resonance, blocks,
                                             [&] (int b) { return (b / halfSecond) % 2 == 0 ? 0.1f : 0.9f; });
            std::uint32_t draw = 42u;
            const float random = noisePeak (type, resonance, blocks,
                                            [&] (int)
                                            {
                                                draw = draw * 1664525u + 1013904223u;
                                                return static_cast<float> (draw >> 8) / 16777216.0f;
                                            });
            EXPECT_LT (stepped, 4.0f) << type << " resonance " << resonance;
            EXPECT_LT (random, 4.0f) << type << " resonance " << resonance;
        }
}

// A unit impulse dies away (by 40 dB within ten seconds) at every cutoff below full resonance; at full
// resonance the ladder may ring on, but within a bounded level.
TEST (LadderKernels, ImpulsesDecayBelowFullResonance)
{
    const int blocks = static_cast<int> (10.0 * sampleRate) / filterKernelBlockFrames;
    const int lastSecond = blocks - static_cast<int> (sampleRate) / filterKernelBlockFrames;
    for (std::uint32_t type : { 9u, 11u })
        for (float cutoff : { 0.6f, 0.7f, 0.8f, 0.85f, 0.9f, 0.95f, 0.99f })
            for (float resonance : { 0.5f, 0.8f, 0.9f, 0.99f, 1.0f })
            {
                FilterKernel kernel;
                setUp (kernel, { type, 1, false }, cutoff, resonance, 0.0f);
                float first = 0.0f, late = 0.0f;
                float block[filterKernelBlockFrames];
                for (int b = 0; b < blocks; ++b)
                {
                    std::fill (block, block + filterKernelBlockFrames, 0.0f);
                    block[0] = b == 0 ? 1.0f : 0.0f;
                    kernel.processBlock (&kernel, block);
                    for (float y : block)
                        (b < lastSecond ? first : late) = std::max (b < lastSecond ? first : late, std::fabs (y));
                }
                if (resonance < 1.0f)
                {
                    EXPECT_LT (late, 1.0e-2f * first) << type << " cutoff " << cutoff << " resonance " << resonance;
                }
                EXPECT_LT (first, 4.0f) << type << " cutoff " << cutoff << " resonance " << resonance;
            }
}

TEST (LadderKernels, FeedbackRaisesAResonantPeak)
{
    const Row row { 9, 1, false };
    const double dc = measureKernelGain (ladderWith (row, 0.3f, -3.5f), row, 0.0);
    EXPECT_NEAR (dc, 1.0 / 4.5, 1e-3);
    const double atPeak = measureKernelGain (ladderWith (row, 0.3f, -3.5f), row, 0.73 * sampleRate / (2.0 * pi));
    EXPECT_NEAR (atPeak / dc, 3.7, 0.2);
}

TEST (ShapedLowPassKernel, ShaperMakesTheResponseToPlusAndMinusDiffer)
{
    const float g = 0.5f, k = 0.7f;
    const float h = 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k));
    struct Case
    {
        float input;
        float fifth;
    };
    for (Case c : { Case { 0.8f, 1.467f }, Case { -0.8f, -0.797f } })
        for (bool stereo : { false, true })
        {
            FilterKernel kernel = ladderWith ({ 10, 1, stereo }, g, k, h);
            float y = 0.0f;
            for (int n = 0; n < 5; ++n)
                y = run (kernel, c.input);
            EXPECT_NEAR (y, c.fifth, 1e-3f) << c.input;
        }
}

// The output is taken before the sample's own half-steps, and stage 2 sees stage 1's earlier low values.
TEST (ShapedLowPassKernel, OutputLagsTheInputByTwoSamples)
{
    FilterKernel kernel = ladderWith ({ 10, 1, false }, 0.5f, 0.7f, 0.8f);
    EXPECT_EQ (run (kernel, 0.9f), 0.0f);
    EXPECT_EQ (run (kernel, 0.9f), 0.0f);
    EXPECT_NE (run (kernel, 0.9f), 0.0f);
}

class FormantKernels : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    std::uint32_t type = GetParam();
    int bands = type == 14 ? 4 : 3;
};

TEST_P (FormantKernels, DenormalStateIsFlushedOnTheNextSample)
{
    FilterKernel kernel;
    const int count = setUp (kernel, { type, 1, false }, 0.5f, 0.5f, 0.0f);
    const float denormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
    for (int i = 2 * bands; i < count; ++i)
        kernel.working[i] = (i % 2 == 0) ? denormal : -denormal;
    EXPECT_EQ (run (kernel, 0.0f), 0.0f);
    for (int i = 2 * bands; i < count; ++i)
        EXPECT_EQ (kernel.working[i], 0.0f) << i;
}

TEST_P (FormantKernels, ZeroCoefficientsGiveSilence)
{
    FilterKernel kernel;
    std::memset (&kernel, 0, sizeof kernel);
    createFilterKernel (type, 0, 0, &kernel.processSample, &kernel.processSamplePair, &kernel.processBlock,
                        &kernel.processBlockPair, &kernel.updateCoefficients);
    float block[64];
    std::fill (block, block + 64, 0.7f);
    kernel.processBlock (&kernel, block);
    for (float y : block)
        ASSERT_EQ (y, 0.0f);
}

// The right channel runs on the left set's band coefficients and never touches its own coefficient slots.
TEST_P (FormantKernels, StereoRightChannelUsesTheLeftCoefficients)
{
    FilterKernel kernel;
    const int count = setUp (kernel, { type, 1, true }, 0.6f, 0.8f, 0.0f);
    float* rightSlots = kernel.working + count / 2;
    for (int i = 0; i < 2 * bands; ++i)
        rightSlots[i] = 7.0f + static_cast<float> (i);
    float block[128];
    for (int n = 0; n < 64; ++n)
        block[2 * n] = block[2 * n + 1] = static_cast<float> (std::sin (0.05 * n));
    kernel.processBlock (&kernel, block);
    float frame[2] = { 0.3f, 0.3f };
    kernel.processSample (&kernel, frame);
    for (int n = 0; n < 64; ++n)
        ASSERT_EQ (block[2 * n], block[2 * n + 1]) << n;
    EXPECT_EQ (frame[0], frame[1]);
    for (int i = 0; i < 2 * bands; ++i)
        EXPECT_EQ (rightSlots[i], 7.0f + static_cast<float> (i));
}

INSTANTIATE_TEST_SUITE_P (Types, FormantKernels, ::testing::Values (12u, 13u, 14u));
} // namespace
