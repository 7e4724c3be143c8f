/*
 * Checks createFilterKernel, which picks five entry points and a value count from a type, a slope
 * and a stereo flag. Outputs presets the five pointers to a marker and makes the call, and the
 * tests then examine the count and the pointers it left. The result must be all or nothing: an
 * unsupported triple gives zero and five null pointers, a supported one a positive count and five
 * non-null pointers.
 */
#include "catalogue/filters/FilterKernel.h"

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

    std::int32_t create (std::uint32_t type, std::int32_t slope, std::uint8_t stereo)
    {
        // Non-null markers so that the test sees the factory overwrite them.
        processSample = reinterpret_cast<FilterProcessSample> (&Outputs::marker);
        processSamplePair = reinterpret_cast<FilterProcessSamplePair> (&Outputs::marker);
        processBlock = reinterpret_cast<FilterProcessBlock> (&Outputs::marker);
        processBlockPair = reinterpret_cast<FilterProcessBlockPair> (&Outputs::marker);
        updateCoefficients = reinterpret_cast<FilterUpdateCoefficients> (&Outputs::marker);
        return createFilterKernel (type, slope, stereo, &processSample, &processSamplePair, &processBlock,
                                   &processBlockPair, &updateCoefficients);
    }

    bool allNull() const
    {
        return processSample == nullptr && processSamplePair == nullptr && processBlock == nullptr
               && processBlockPair == nullptr && updateCoefficients == nullptr;
    }

    // Only its address is used. Being static, it has an ordinary function pointer that can be cast
    // to the entry point types, but it must not be called through them.
    static void marker() {}
};

TEST (FilterKernelFactory, UnsupportedTriplesGiveNullEntryPointsAndZero)
{
    // Type 0 takes slope 0 alone, types 1 to 4 take slopes 0 to 4 and types 5 to 8 slopes 1 to 4;
    // types above 14 are refused. The type given as -1 wraps to 4294967295, the top of the
    // unsigned range.
    const std::pair<std::uint32_t, std::int32_t> unsupported[] = { { 15, 0 },
                                                                   { 0, 1 },
                                                                   { 0, -1 },
                                                                   { 5, 0 },
                                                                   { 8, 0 },
                                                                   { 1, 5 },
                                                                   { 3, -1 },
                                                                   { 4, 9 },
                                                                   { 6, 5 },
                                                                   { 7, -3 },
                                                                   { static_cast<std::uint32_t> (-1), 1 },
                                                                   { 1000, 1 } };
    for (auto [type, slope] : unsupported)
        for (std::uint8_t stereo : { std::uint8_t { 0 }, std::uint8_t { 1 }, std::uint8_t { 7 } })
        {
            Outputs outputs;
            EXPECT_EQ (outputs.create (type, slope, stereo), 0) << type << "," << slope;
            EXPECT_TRUE (outputs.allNull()) << type << "," << slope;
        }
}

TEST (FilterKernelFactory, SupportedRowsReturnTheirCountDoubledForStereo)
{
    struct Case
    {
        std::uint32_t type;
        std::int32_t slopes[5]; // mono count for slopes 0 to 4; 0 where unsupported
    };
    // Types 3 to 8 follow 2 * slope + 1 where supported, so slope 3 gives 7. Types 12 to 14 have
    // four values per band: 3 * 4 = 12 and 4 * 4 = 16.
    const Case cases[] = {
        { 0, { 2, 0, 0, 0, 0 } },       { 1, { 3, 3, 4, 6, 8 } },       { 2, { 3, 3, 4, 6, 8 } },
        { 3, { 1, 3, 5, 7, 9 } },       { 4, { 1, 3, 5, 7, 9 } },       { 5, { 0, 3, 5, 7, 9 } },
        { 6, { 0, 3, 5, 7, 9 } },       { 7, { 0, 3, 5, 7, 9 } },       { 8, { 0, 3, 5, 7, 9 } },
        { 9, { 4, 4, 4, 4, 4 } },       { 10, { 4, 4, 4, 4, 4 } },      { 11, { 3, 3, 3, 3, 3 } },
        { 12, { 12, 12, 12, 12, 12 } }, { 13, { 12, 12, 12, 12, 12 } }, { 14, { 16, 16, 16, 16, 16 } }
    };
    for (const Case& c : cases)
        for (std::int32_t slope = 0; slope <= 4; ++slope)
        {
            Outputs mono;
            Outputs stereo;
            EXPECT_EQ (mono.create (c.type, slope, 0), c.slopes[slope]) << c.type << "," << slope;
            EXPECT_EQ (stereo.create (c.type, slope, 1), 2 * c.slopes[slope]) << c.type << "," << slope;
            EXPECT_EQ (mono.allNull(), c.slopes[slope] == 0);
            EXPECT_EQ (stereo.allNull(), c.slopes[slope] == 0);
            if (c.slopes[slope] != 0)
            {
                EXPECT_TRUE (mono.processSample && mono.processSamplePair && mono.processBlock && mono.processBlockPair
                             && mono.updateCoefficients);
                // Mono and stereo need different processing functions, but their coefficients come
                // from the same controls, so the update function is shared.
                EXPECT_NE (mono.processBlock, stereo.processBlock);
                EXPECT_EQ (mono.updateCoefficients, stereo.updateCoefficients);
            }
        }
}

TEST (FilterKernelFactory, LadderAndFormantTypesIgnoreTheSlope)
{
    const std::pair<std::uint32_t, std::int32_t> rows[] = { { 9, 4 },   { 10, 4 },  { 11, 3 },
                                                            { 12, 12 }, { 13, 12 }, { 14, 16 } };
    // Slopes far outside 0 to 4 are tried on both sides; the last one is the lowest int32.
    for (auto [type, count] : rows)
        for (std::int32_t slope : { -1, 7, 1000, static_cast<std::int32_t> (0x80000000u) })
        {
            Outputs reference;
            Outputs other;
            reference.create (type, 0, 1);
            EXPECT_EQ (other.create (type, slope, 0), count) << type << "," << slope;
            EXPECT_EQ (other.create (type, slope, 1), 2 * count) << type << "," << slope;
            // These comparisons rely on the stereo call coming last: reference was made in stereo,
            // and mono entry points differ.
            EXPECT_EQ (other.processBlock, reference.processBlock);
            EXPECT_EQ (other.updateCoefficients, reference.updateCoefficients);
        }
}
} // namespace
