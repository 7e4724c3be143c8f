/*
 * Checks the built-in step table in three stages: the header and line count of the raw text, the
 * global table built from it, and the parser run on short, oversized and unreadable text. Expected
 * entries pass through q25, so they are compared as the fixed-point integers the table stores.
 */
#include "catalogue/framework/MinBlepTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Halden::T4M::MinBlepTable;

// 33554432 is 2^25, so 0.5 becomes 16777216. The cast cuts toward zero, and v must stay below 64
// in magnitude to fit 32 bits.
std::int32_t q25 (double v)
{
    return (std::int32_t) (v * 33554432.0);
}

TEST (MinBlepTable, EmbeddedTextHeader)
{
    const std::string text (Halden::T4M::minBlepTableText);
    // The first value line is the first one to start with " 0.", so cutting there leaves just the
    // four header lines.
    EXPECT_EQ (text.substr (0, text.find ("\n 0.")), "0.9 % corner\n 64.0 % oversampling\n 22.0 % nzc\n 3091.0 % size");
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 4 + 3091);
}

TEST (MinBlepTable, GlobalTableHoldsTheStep)
{
    const auto& table = Halden::T4M::minBlepTable();
    EXPECT_EQ (&table, &Halden::T4M::minBlepTable());

    EXPECT_EQ (table.corner, 0.9f);
    EXPECT_EQ (table.oversampling, 64.0f);
    EXPECT_EQ (table.nzc, 22.0f);
    // 22 x 2^30, which no longer fits 32 bits.
    EXPECT_EQ (table.nzcFixed, 23622320128LL);
    EXPECT_EQ (table.size, 3091);

    const auto& v = table.values;
    EXPECT_EQ (v.front(), q25 (0.00110875161904247));
    EXPECT_EQ (v.back(), q25 (1.00000063536231));

    const auto peak = std::max_element (v.begin(), v.end());
    EXPECT_EQ (peak - v.begin(), 189);
    EXPECT_EQ (*peak, q25 (1.19760449631778));

    // The end is exclusive, so 190 takes in the peak at index 189.
    EXPECT_TRUE (std::is_sorted (v.begin(), v.begin() + 190)) << "the step rises to its peak";

    EXPECT_GE (*std::min_element (v.begin(), v.end()), 0);

    for (std::size_t i = 3000; i < v.size(); ++i)
        ASSERT_NEAR (v[i], q25 (1.0), q25 (1e-4)) << "settled at " << i;
}

TEST (MinBlepTable, ParserCopesWithBadText)
{
    const struct
    {
        const char* description;
        const char* text;
        std::int32_t size;
        // A trailing 0 checks that the entry after the last parsed value keeps its prefilled zero.
        std::vector<std::int32_t> firstValues;
    } cases[] = {
        { "short table",
          "0.5 % corner\n 2.0 % oversampling\n 3.0 % nzc\n 3.0 % size\n 0.5\n -0.25\n 1\n",
          3,
          { q25 (0.5), q25 (-0.25), q25 (1.0), 0 } },
        { "text ends before the values",
          "0.5 % corner\n 2.0 % oversampling\n 3.0 % nzc\n 4.0 % size\n 0.5",
          4,
          { q25 (0.5), 0 } },
        { "no line feed at all", "0.5 % corner", 0, { 0 } },
        { "size beyond the capacity", "1 % c\n 1 % o\n 1 % n\n 99999 % size\n 2\n", MinBlepTable::capacity, { q25 (2.0), 0 } },
        { "negative size", "1 % c\n 1 % o\n 1 % n\n -5 % size\n 2\n", 0, { 0 } },
        { "values out of range",
          "1 % c\n 1 % o\n 1 % n\n 3 % size\n 1e30\n -1e30\n nan\n",
          3,
          { 2147483647, -2147483647, 0 } },
        { "empty text", "", 0, { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        MinBlepTable table;
        table.size = 0;
        table.values.fill (0);

        // Parsing reports success even for empty text, so the outcome has to be read from size and
        // values: 1e30 is held at 2147483647 and nan becomes 0.
        EXPECT_TRUE (table.parseMinBlepText (c.text));
        EXPECT_EQ (table.size, c.size);

        for (std::size_t i = 0; i < c.firstValues.size(); ++i)
            EXPECT_EQ (table.values[i], c.firstValues[i]) << i;
    }
}
} // namespace
