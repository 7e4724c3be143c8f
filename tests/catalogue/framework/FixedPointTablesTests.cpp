/*
 * Checks the fixed-point lookup tables in two ways: entry by entry against the functions that
 * compute single elements, and against known values at marked positions. The first would miss an
 * error shared by table and function, which the second can catch. A last test compares two shared
 * constant arrays exactly.
 */
#include "catalogue/framework/FixedPointTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

namespace
{
using namespace Halden::T4M;

TEST (FixedPointTables, EntriesComeFromTheElementFunctionsAndTheLastRepeatsTheFirst)
{
    const struct
    {
        const char* name;
        std::span<const std::int32_t> table;
        std::function<std::int32_t (std::int32_t)> element;
        std::int32_t step;
    } tables[] = {
        { "unipolar sine", unipolarSineTable(), unipolarSineElement, fixedPointAngleStep },
        { "cosine", cosineTable(), cosineElement, fixedPointAngleStep },
        { "curve", curveTable(), curveElement, curveArgumentStep },
        { "sine", sineTable(), sineElement, fixedPointAngleStep },
    };

    for (const auto& t : tables)
    {
        // Stops before the last entry, which is a copy of the first and not the function's own
        // result.
        for (std::size_t i = 0; i + 1 < t.table.size(); ++i)
            ASSERT_EQ (t.table[i], t.element ((std::int32_t) i * t.step)) << t.name << " entry " << i;

        EXPECT_EQ (t.table.back(), t.table.front()) << t.name;
    }
}

TEST (FixedPointTables, ReferenceEntries)
{
    const auto& unipolar = unipolarSineTable();
    EXPECT_EQ (unipolar.size(), 8193u);
    EXPECT_EQ (unipolar[0], 83886080);
    EXPECT_EQ (unipolar[8192], 83886080);

    const auto top = std::max_element (unipolar.begin(), unipolar.end());
    // Twice the starting value of 83886080: the sine swings around that level and so stays at or
    // above zero.
    EXPECT_EQ (*top, 167772160);
    EXPECT_NEAR (top - unipolar.begin(), 2048, 2);
    EXPECT_GE (*std::min_element (unipolar.begin(), unipolar.end()), 0);

    EXPECT_EQ (cosineTable()[0], 16777216);
    EXPECT_EQ (sineTable()[0], 0);
    // A full turn is 8192 entries, so 2048 is a quarter turn and 4096 half a turn; 16777216 (2^24)
    // stands for 1.0.
    EXPECT_NEAR (sineTable()[2048], 16777216, 2);
    EXPECT_NEAR (cosineTable()[4096], -16777216, 2);

    const auto& curve = curveTable();
    EXPECT_EQ (curve.size(), 16385u);
    EXPECT_EQ (curve[0], 33554432);
    EXPECT_EQ (curve[16384], 33554432);
    EXPECT_NEAR (curveElement (1 << 28), (std::int32_t) (-0.04 * 33554432.0), 2) << "the element at x = 2 itself";
    // Leaves out the last entry, which jumps back up to the starting value and would break the
    // falling order.
    EXPECT_TRUE (std::is_sorted (curve.begin(), curve.end() - 1, std::greater<>())) << "the curve falls";
}
} // namespace

#include "catalogue/framework/SharedConstants.h"

namespace
{
TEST (SharedConstants, Values)
{
    EXPECT_EQ (Halden::T4M::sharedQuadConstantA, (std::array<float, 4> { 0.99765f, 0.963f, 0.57f, 0.0f }));
    EXPECT_EQ (Halden::T4M::sharedQuadConstantB, (std::array<float, 4> { 0.099046f, 0.2965164f, 1.052691f, 0.1848f }));
}
} // namespace
