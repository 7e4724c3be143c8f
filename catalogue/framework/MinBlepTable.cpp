#include "catalogue/framework/MinBlepTable.h"

#include "dsp/common/ClassicLocale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Halden::T4M
{
namespace
{
// The start of the line after the one at `line`, or null at the end of the text.
const char* nextLine (const char* line)
{
    const char* feed = std::strchr (line, '\n');
    return feed != nullptr && feed[1] != '\0' ? feed + 1 : nullptr;
}

std::int32_t toQ25 (double value)
{
    constexpr double scale = 33554432.0; // 2^25
    constexpr double limit = 2147483647.0 / scale;
    return std::isnan (value) ? 0 : (std::int32_t) (std::clamp (value, -limit, limit) * scale);
}
} // namespace

MinBlepTable::MinBlepTable()
{
    parseMinBlepText (minBlepTableText);
}

bool MinBlepTable::parseMinBlepText (const char* text)
{
    char label[64] = {};
    long count = 0;
    const char* line = text;
    const ScopedClassicLocale classic; // the table text writes its numbers with a '.'

    // Header: a number and a label on each of four lines.
    const auto readHeader = [&] (const char* format, auto* value)
    {
        if (line == nullptr)
            return;

        std::sscanf (line, format, value, label);
        line = nextLine (line);
    };

    readHeader ("%f %63s", &corner);
    readHeader (" %f %63s", &oversampling);
    readHeader (" %f %63s", &nzc);
    readHeader ("%ld %63s", &count);

    nzcFixed = (std::int64_t) ((double) nzc * 2.0 * 536870912.0);
    size = (std::int32_t) std::clamp (count, 0L, (long) capacity);

    for (std::int32_t i = 0; i < size && line != nullptr; ++i, line = nextLine (line))
    {
        double value = 0.0;

        if (std::sscanf (line, " %lf", &value) == 1)
            values[(std::size_t) i] = toQ25 (value);
    }

    return true;
}

const MinBlepTable& minBlepTable()
{
    static const MinBlepTable table;
    return table;
}
} // namespace Halden::T4M
