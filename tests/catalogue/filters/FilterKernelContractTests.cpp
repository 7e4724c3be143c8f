// Properties every supported kernel row keeps, whatever its equations: block and single-sample forms agree
// bit for bit, pair forms equal two single calls, silence stays silent, stereo channels never mix, bad input
// does not poison the state, and the output stays bounded at extreme settings.
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace
{
using namespace FilterKernelTesting;

// Lists the rows for which setUp reports a positive count, so unsupported slopes drop out. Types
// from 9 up ignore the slope, so they are tried once per channel layout and recorded with slope 1
// rather than five times over.
std::vector<Row> supportedRows()
{
    std::vector<Row> rows;
    for (std::uint32_t type = 0; type <= 14; ++type)
        for (std::int32_t slope = 0; slope <= (type >= 9 ? 0 : 4); ++slope)
            for (bool stereo : { false, true })
            {
                FilterKernel kernel;
                if (setUp (kernel, { type, type >= 9 ? 1 : slope, stereo }, 0.5f, 0.5f, 0.0f) > 0)
                    rows.push_back ({ type, type >= 9 ? 1 : slope, stereo });
            }
    return rows;
}

// GoogleTest needs unique names of letters, digits and underscores, such as type3_slope2_stereo.
// The slopes listed are 0 to 4, so no minus sign gets in.
std::string rowName (const ::testing::TestParamInfo<Row>& info)
{
    return "type" + std::to_string (info.param.type) + "_slope" + std::to_string (info.param.slope)
           + (info.param.stereo ? "_stereo" : "_mono");
}

// Deterministic white noise in -amplitude..amplitude.
struct Noise
{
    std::uint32_t seed;
    float next (float amplitude = 1.0f)
    {
        // A linear congruential step that relies on unsigned wrap-around. Its top 24 bits fit a
        // float exactly: 0 maps to -1 and 16777215 to 16777215 / 8388608 - 1 = 0.99999988, before
        // the amplitude is applied.
        seed = seed * 1664525u + 1013904223u;
        return amplitude * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
};

class FilterKernelContract : public ::testing::TestWithParam<Row>
{
protected:
    // Each size is initialised from the member before it, so the order of these three matters. A
    // block is 64 floats in mono and 128 in stereo, the size of the tests' buffers.
    Row row = GetParam();
    int frameFloats = channelsOf (row);
    int blockFloats = frameFloats * filterKernelBlockFrames;

    // A kernel with non-trivial state after one block of noise.
    void warmUp (FilterKernel& kernel, float cutoff, float resonance, float gain, std::uint32_t seed)
    {
        // Equal arguments must leave two kernels in the same state bit for bit; the tests that
        // compare two processing forms start from that.
        setUp (kernel, row, cutoff, resonance, gain);
        Noise noise { seed };
        float block[128];
        for (int i = 0; i < blockFloats; ++i)
            block[i] = noise.next (0.8f);
        kernel.processBlock (&kernel, block);
    }

    void fill (float* block, std::uint32_t seed)
    {
        Noise noise { seed };
        for (int i = 0; i < blockFloats; ++i)
            block[i] = noise.next (0.8f);
    }
};

TEST_P (FilterKernelContract, BlockEqualsSixtyFourSingleSamples)
{
    FilterKernel a;
    FilterKernel b;
    warmUp (a, 0.75f, 0.6f, 0.7f, 11);
    warmUp (b, 0.75f, 0.6f, 0.7f, 11);

    // The block runs in place between two guard floats, which must stay at 99 to show that nothing
    // just outside the buffer is written. They sit at 0 and 65 in mono, 0 and 129 in stereo.
    float guarded[128 + 2];
    float single[128];
    guarded[0] = guarded[blockFloats + 1] = 99.0f;
    fill (guarded + 1, 5);
    std::memcpy (single, guarded + 1, sizeof (float) * static_cast<std::size_t> (blockFloats));

    a.processBlock (&a, guarded + 1);
    for (int n = 0; n < filterKernelBlockFrames; ++n)
        b.processSample (&b, single + n * frameFloats);

    EXPECT_EQ (guarded[0], 99.0f);
    EXPECT_EQ (guarded[blockFloats + 1], 99.0f);
    EXPECT_EQ (std::memcmp (guarded + 1, single, sizeof (float) * static_cast<std::size_t> (blockFloats)), 0);
    EXPECT_EQ (std::memcmp (a.working, b.working, sizeof a.working), 0);
}

TEST_P (FilterKernelContract, PairFormsEqualTwoSingleCalls)
{
    // The two kernels differ in controls and noise seed, so a pair form that swapped or shared
    // their state would disagree with the single calls.
    FilterKernel pairA, pairB, singleA, singleB;
    warmUp (pairA, 0.7f, 0.2f, 0.5f, 1);
    warmUp (pairB, 0.85f, 0.9f, -0.5f, 2);
    warmUp (singleA, 0.7f, 0.2f, 0.5f, 1);
    warmUp (singleB, 0.85f, 0.9f, -0.5f, 2);

    float blockA[128], blockB[128], expectA[128], expectB[128];
    fill (blockA, 3);
    fill (blockB, 4);
    std::memcpy (expectA, blockA, sizeof blockA);
    std::memcpy (expectB, blockB, sizeof blockB);

    pairA.processBlockPair (&pairA, blockA, &pairB, blockB);
    singleA.processBlock (&singleA, expectA);
    singleB.processBlock (&singleB, expectB);
    // Runs on over the first frames of the block's output, so both sides again take equal input
    // and advance from equal state.
    for (int n = 0; n < 5; ++n)
    {
        pairA.processSamplePair (&pairA, blockA + n * frameFloats, &pairB, blockB + n * frameFloats);
        singleA.processSample (&singleA, expectA + n * frameFloats);
        singleB.processSample (&singleB, expectB + n * frameFloats);
    }
    // In mono just the first half of each array was filled, so the comparison stops there.
    const std::size_t bytes = sizeof (float) * static_cast<std::size_t> (blockFloats);
    EXPECT_EQ (std::memcmp (blockA, expectA, bytes), 0);
    EXPECT_EQ (std::memcmp (blockB, expectB, bytes), 0);
    EXPECT_EQ (std::memcmp (pairA.working, singleA.working, sizeof pairA.working), 0);
    EXPECT_EQ (std::memcmp (pairB.working, singleB.working, sizeof pairB.working), 0);
}

TEST_P (FilterKernelContract, SilenceFromRestStaysSilent)
{
    FilterKernel kernel;
    setUp (kernel, row, 0.8f, 1.0f, 1.0f);
    // Formant kernels keep band coefficients in working, so it need not be zero at rest and is
    // compared with a copy. memcmp is stricter than the check on the output: a state that went
    // from 0 to -0 would fail.
    float before[filterKernelWorkingValues];
    std::memcpy (before, kernel.working, sizeof before);
    float block[128] = {};
    for (int i = 0; i < 4; ++i)
        kernel.processBlock (&kernel, block);
    for (int i = 0; i < blockFloats; ++i)
        ASSERT_EQ (block[i], 0.0f);
    EXPECT_EQ (std::memcmp (before, kernel.working, sizeof before), 0);
}

TEST_P (FilterKernelContract, StereoChannelsNeverMix)
{
    if (! row.stereo)
        GTEST_SKIP() << "mono row";
    FilterKernel kernel;
    float rightBefore[16];
    const int count = setUp (kernel, row, 0.8f, 0.7f, 0.9f);
    // The right channel's values start at count / 2. The largest stereo count is 32, so 16 floats
    // hold one half.
    std::memcpy (rightBefore, kernel.working + count / 2, sizeof (float) * static_cast<std::size_t> (count / 2));
    Noise noise { 9 };
    for (int b = 0; b < 4; ++b)
    {
        float block[128];
        for (int n = 0; n < filterKernelBlockFrames; ++n)
        {
            block[2 * n] = noise.next();
            block[2 * n + 1] = 0.0f;
        }
        kernel.processBlock (&kernel, block);
        for (int n = 0; n < filterKernelBlockFrames; ++n)
            ASSERT_EQ (block[2 * n + 1], 0.0f);
    }
    EXPECT_EQ (
        std::memcmp (rightBefore, kernel.working + count / 2, sizeof (float) * static_cast<std::size_t> (count / 2)), 0);
}

TEST_P (FilterKernelContract, NonFiniteInputDoesNotPoisonTheState)
{
    FilterKernel kernel;
    warmUp (kernel, 0.7f, 0.5f, 0.5f, 21);
    float block[128];
    fill (block, 22);
    // In stereo the even indices are left and the odd ones right, so 3 and 17 strike the right
    // channel, 10 and 30 the left.
    block[3] = std::numeric_limits<float>::quiet_NaN();
    block[10] = std::numeric_limits<float>::infinity();
    block[17] = -std::numeric_limits<float>::infinity();
    block[30] = 1.0e30f;
    kernel.processBlock (&kernel, block);
    // The damaged block's own output is not checked. Eight ordinary blocks follow as time to
    // recover, and after the last both output and state must be finite.
    for (int b = 0; b < 8; ++b)
    {
        fill (block, 23 + static_cast<std::uint32_t> (b));
        kernel.processBlock (&kernel, block);
    }
    for (int i = 0; i < blockFloats; ++i)
        ASSERT_TRUE (std::isfinite (block[i])) << i;
    for (float w : kernel.working)
        ASSERT_TRUE (std::isfinite (w));
}

TEST_P (FilterKernelContract, WhiteNoiseStaysBoundedAtExtremeSettings)
{
    const float positions[] = { 0.0f, 0.3f, positionOf (20000.0), 1.0f };
    for (float cutoff : positions)
        for (float resonance : { 0.0f, 1.0f })
        {
            FilterKernel kernel;
            setUp (kernel, row, cutoff, resonance, 1.0f);
            Noise noise { 77 };
            float peak = 0.0f;
            for (int b = 0; b < 200; ++b)
            {
                float block[128];
                for (int i = 0; i < blockFloats; ++i)
                    block[i] = noise.next();
                kernel.processBlock (&kernel, block);
                for (int i = 0; i < blockFloats; ++i)
                {
                    // Needs its own check before the maximum, since std::max (peak, NaN) returns
                    // peak and would hide the NaN.
                    ASSERT_TRUE (std::isfinite (block[i])) << cutoff << " " << resonance;
                    peak = std::max (peak, std::fabs (block[i]));
                }
            }
            EXPECT_LT (peak, 1000.0f) << cutoff << " " << resonance;
        }
}

INSTANTIATE_TEST_SUITE_P (Rows, FilterKernelContract, ::testing::ValuesIn (supportedRows()), rowName);
// GoogleTest reports a failure for a parameterised suite without instances; this permits an empty
// list from supportedRows.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (FilterKernelContract);
} // namespace
