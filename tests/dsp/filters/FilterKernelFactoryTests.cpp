/*
 * Checks that the filter kernel factory answers unsupported combinations of type, slope and stereo
 * flag with 0 and clears all five of its function pointer outputs.
 */
#include "dsp/filters/FilterKernel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
struct Outputs
{
    FilterProcessSample processSample = nullptr;
    FilterProcessSamplePair processSamplePair = nullptr;
    FilterProcessBlock processBlock = nullptr;
    FilterProcessBlockPair processBlockPair = nullptr;
    FilterUpdateCoefficients updateCoefficients = nullptr;

    // Fills the outputs with markers first, since they start as null and an untouched output would
    // otherwise pass as cleared.
    std::int32_t create(std::uint32_t type, std::int32_t slope, std::uint8_t stereo)
    {
        // Non-null markers so that the test sees the factory overwrite them.
        processSample = reinterpret_cast<FilterProcessSample>(&Outputs::marker);
        processSamplePair = reinterpret_cast<FilterProcessSamplePair>(&Outputs::marker);
        processBlock = reinterpret_cast<FilterProcessBlock>(&Outputs::marker);
        processBlockPair = reinterpret_cast<FilterProcessBlockPair>(&Outputs::marker);
        updateCoefficients = reinterpret_cast<FilterUpdateCoefficients>(&Outputs::marker);
        return createFilterKernel(type, slope, stereo, &processSample, &processSamplePair, &processBlock,
                                  &processBlockPair, &updateCoefficients);
    }

    bool allNull() const
    {
        return processSample == nullptr && processSamplePair == nullptr && processBlock == nullptr
               && processBlockPair == nullptr && updateCoefficients == nullptr;
    }

    // Only its address is used; calling it through one of the cast pointers would be undefined
    // behaviour.
    static void marker() {}
};

TEST(FilterKernelFactory, UnsupportedTriplesGiveNullEntryPointsAndZero)
{
    // Pairs of type and slope; the cast -1 is the largest unsigned type, and 1000 a plainly large
    // one.
    const std::pair<std::uint32_t, std::int32_t> unsupported[] = {
        {15, 0}, {0, 1}, {0, -1}, {5, 0}, {8, 0}, {1, 5}, {3, -1}, {4, 9}, {6, 5}, {7, -3},
        {static_cast<std::uint32_t>(-1), 1}, {1000, 1}};
    // The flag value 7 checks that a stereo argument other than 0 or 1 does not change the
    // refusal.
    for (auto [type, slope] : unsupported)
        for (std::uint8_t stereo : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{7}})
        {
            Outputs outputs;
            EXPECT_EQ(outputs.create(type, slope, stereo), 0) << type << "," << slope;
            EXPECT_TRUE(outputs.allNull()) << type << "," << slope;
        }
}
}  // namespace
