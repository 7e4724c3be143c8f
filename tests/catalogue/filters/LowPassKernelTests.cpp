/*
 * Checks the low-pass filter kernels sample by sample, either with coefficients written in by
 * hand, so that the answers can be worked out on paper, or with the ones setUp derives from a
 * cutoff. A kernel holds its coefficients, gain and state together, and its functions are handed
 * the kernel's own address. Samples are overwritten in place and the state carries over from call
 * to call, so a test builds a new kernel wherever it needs a start from rest.
 */
#include "tests/catalogue/filters/KernelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace FilterKernelTesting;

// A kernel with hand-set coefficients and zeroed state.
FilterKernel lowPassWith (Row row, float g, float k, float h, float gain = 0.0f)
{
    FilterKernel kernel;
    setUp (kernel, row, 0.5f, 0.0f, gain);
    // These go in after setUp, which fills the same slots from the cutoff and would overwrite
    // them.
    kernel.coefficients[0] = g;
    kernel.coefficients[1] = k;
    kernel.coefficients[2] = h;
    return kernel;
}

std::vector<float> impulseResponse (FilterKernel& kernel, int length)
{
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
    {
        float frame[2] = { n == 0 ? 1.0f : 0.0f, 0.0f };
        kernel.processSample (&kernel, frame);
        out.push_back (frame[0]);
    }
    return out;
}

struct ImpulseCase
{
    Row row;
    float g, k, h, gain;
    std::vector<float> expected;
};

TEST (LowPassKernels, ImpulseResponses)
{
    // The first row gives g, then 1 - g * g = 0.75, then a factor of -g per sample. The second
    // starts at g and falls by 1 - g = 0.75 per sample. The third adds gain times that low-pass to
    // the input, so it starts at 1 + 0.25. In the last two h is 1 / (1 + g/2 * (g/2 + k)) = 1 /
    // 1.3125.
    const ImpulseCase cases[] = {
        { { 0, 0, false }, 0.5f, 0, 0, 0, { 0.5f, 0.75f, -0.375f, 0.1875f, -0.09375f } },
        { { 1, 0, false }, 0.25f, 0, 0, 0, { 0.25f, 0.1875f, 0.140625f, 0.105469f } },
        { { 2, 0, false }, 0.25f, 0, 0, 1.0f, { 1.25f, 0.1875f, 0.140625f } },
        { { 1, 1, false }, 0.5f, 1.0f, 1.0f / 1.3125f, 0, { 0.0f, 0.326531f, 0.448054f, 0.268543f } },
        { { 1, 1, true }, 0.5f, 1.0f, 1.0f / 1.3125f, 0, { 0.0f, 0.326531f, 0.448054f, 0.268543f } },
    };
    for (const ImpulseCase& c : cases)
    {
        FilterKernel kernel = lowPassWith (c.row, c.g, c.k, c.h, c.gain);
        const std::vector<float> response = impulseResponse (kernel, static_cast<int> (c.expected.size()));
        for (std::size_t n = 0; n < c.expected.size(); ++n)
            EXPECT_NEAR (response[n], c.expected[n], 1e-6f) << "type " << c.row.type << " sample " << n;
    }
}

TEST (LowPassKernels, AllpassKeepsMagnitude)
{
    for (float cutoff : { 0.5f, 0.75f, 0.9f })
        for (double hertz : { 50.0, 1000.0, 15000.0 })
            EXPECT_NEAR (measureGain ({ 0, 0, false }, cutoff, 0.0f, 0.0f, hertz), 1.0, 2e-3);
}

TEST (LowPassKernels, StateVariableSlopesDelayByTheirStageCountAndSettleAtTheInput)
{
    for (std::int32_t slope = 1; slope <= 4; ++slope)
    {
        FilterKernel kernel = lowPassWith ({ 1, slope, false }, 0.3f, 0.9f, 1.0f / (1.0f + 0.15f * (0.15f + 0.9f)));
        const std::vector<float> response = impulseResponse (kernel, slope + 1);
        for (int n = 0; n < slope; ++n)
            EXPECT_EQ (response[static_cast<std::size_t> (n)], 0.0f) << slope;
        EXPECT_NE (response[static_cast<std::size_t> (slope)], 0.0f) << slope;

        FilterKernel shelf = lowPassWith ({ 2, slope, false }, 0.3f, 0.9f, 1.0f / (1.0f + 0.15f * (0.15f + 0.9f)), -0.5f);
        FilterKernel low = lowPassWith ({ 1, slope, false }, 0.3f, 0.9f, 1.0f / (1.0f + 0.15f * (0.15f + 0.9f)));
        float block[64];
        float shelfBlock[64];
        // Both buffers are refilled each time because processing overwrites them. Once a constant
        // 1 has settled, the shelf gives 1 + gain * 1 = 0.5.
        for (int b = 0; b < 40; ++b)
        {
            std::fill (block, block + 64, 1.0f);
            std::fill (shelfBlock, shelfBlock + 64, 1.0f);
            low.processBlock (&low, block);
            shelf.processBlock (&shelf, shelfBlock);
        }
        EXPECT_NEAR (block[63], 1.0f, 1e-5f) << slope;
        EXPECT_NEAR (shelfBlock[63], 0.5f, 1e-5f) << slope;
    }
}

TEST (LowPassKernels, GainChangeActsAtOnceCutoffChangeOnlyAfterUpdate)
{
    FilterKernel kernel;
    setUp (kernel, { 2, 1, false }, 0.7f, 0.3f, 0.0f);
    float x = 0.5f;
    kernel.processSample (&kernel, &x);
    EXPECT_EQ (x, 0.5f); // gain 0: flat
    kernel.gain = 1.0f;
    // Slope 1 answers one sample late, so what shows here is the low-pass of the first sample: the
    // state has to advance even while the gain is 0.
    x = 0.5f;
    kernel.processSample (&kernel, &x);
    EXPECT_NE (x, 0.5f);

    const float g = kernel.coefficients[0];
    kernel.cutoff = 0.9f;
    EXPECT_EQ (kernel.coefficients[0], g);
    kernel.updateCoefficients (&kernel);
    EXPECT_GT (kernel.coefficients[0], g);
}
} // namespace
