#include "catalogue/modules/ModuleHelpers.h"

#include <cmath>

namespace
{
std::array<float, moduleShapeTableSize> makeSineTable()
{
    std::array<float, moduleShapeTableSize> table {};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * static_cast<double> (i) / 1024.0));
    // The zero crossings and peaks exactly.
    table[0] = 0.0f;
    table[256] = 1.0f;
    table[512] = 0.0f;
    table[768] = -1.0f;
    return table;
}

constexpr double triangleStep (int i)
{
    if (i <= 256)
        return i;
    if (i == 257)
        return 256;
    if (i <= 769)
        return 513 - i;
    if (i == 770)
        return -256;
    return i - 1026;
}

constexpr std::array<float, moduleShapeTableSize> makeTriangleTable()
{
    std::array<float, moduleShapeTableSize> table {};
    for (int i = 0; i < moduleShapeTableSize; ++i)
        table[static_cast<std::size_t> (i)] = static_cast<float> ((4.0 / 1025.0) * triangleStep (i));
    return table;
}

// The rate curve: exponential from 0.2 Hz at entry 0, doubling every 96 entries (about 24 Hz at entry 666),
// stored so that entry * 0.03125 is the increment in cycles per sample at 44100 Hz.
std::array<float, lfoRateTableSize> makeRateTable()
{
    std::array<float, lfoRateTableSize> table {};
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const double hertz = 0.2 * std::exp2 (static_cast<double> (i) / 96.0);
        table[i] = static_cast<float> (hertz / 44100.0 / 0.03125);
    }
    return table;
}
} // namespace

// Filled once when the library is loaded, read-only afterwards.
const std::array<float, moduleShapeTableSize> moduleSineTable = makeSineTable();
constexpr std::array<float, moduleShapeTableSize> moduleTriangleTable = makeTriangleTable();
const std::array<float, lfoRateTableSize> lfoRateTable = makeRateTable();
