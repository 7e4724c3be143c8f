/*
 * Computes integer lookup tables for sine, cosine and a falling power curve. Each element function
 * turns a Q28 argument into a float, evaluates it and truncates to fixed point. fillTable runs
 * such a function over evenly spaced arguments, and the accessors keep one finished table each for
 * the rest of the program.
 */
#include "catalogue/framework/FixedPointTables.h"

#include <cmath>

namespace Halden::T4M
{
namespace
{
constexpr float q28ToFloat = 1.0f / 268435456.0f; // 2^-28
constexpr float q24 = 16777216.0f; // 2^24

float angleOf (std::int32_t a)
{
    return (float) a * q28ToFloat;
}

// Fills entries 0..N with the element function of i x step, then repeats entry 0 in entry N.
template <std::size_t Size, typename Element>
std::array<std::int32_t, Size> fillTable (std::int32_t step, Element element)
{
    std::array<std::int32_t, Size> table {};

    // The largest product, 8192 x 205887 = 1686626304, still fits in int32_t.
    for (std::size_t i = 0; i < Size; ++i)
        table[i] = element ((std::int32_t) i * step);

    // Overwrites the value just computed, which for the curve table differs greatly from entry 0.
    table[Size - 1] = table[0];
    return table;
}

float curveConstant()
{
    static const float k = 1.04f / std::pow (2.0f, 0.1f);
    return k;
}
} // namespace

std::int32_t unipolarSineElement (std::int32_t a)
{
    return (std::int32_t) ((std::sin (angleOf (a)) * 0.5f + 0.5f) * 167772160.0f);
}

std::int32_t cosineElement (std::int32_t a)
{
    return (std::int32_t) (std::cos (angleOf (a)) * q24);
}

std::int32_t curveElement (std::int32_t a)
{
    const float x = angleOf (a) * 2.0f;
    const float c = std::pow (x, 0.1f);
    // Starts at 33554432 for x = 0; at x = 2 the product is 1.04, so the curve ends slightly below
    // zero.
    return (std::int32_t) ((1.0f - c * curveConstant()) * 2.0f * q24);
}

std::int32_t sineElement (std::int32_t a)
{
    return (std::int32_t) (std::sin (angleOf (a)) * q24);
}

const std::array<std::int32_t, 8193>& unipolarSineTable()
{
    // The first call pays for the whole fill; initialisation of a local static is thread-safe.
    static const auto table = fillTable<8193> (fixedPointAngleStep, unipolarSineElement);
    return table;
}

const std::array<std::int32_t, 8193>& cosineTable()
{
    static const auto table = fillTable<8193> (fixedPointAngleStep, cosineElement);
    return table;
}

const std::array<std::int32_t, 16385>& curveTable()
{
    static const auto table = fillTable<16385> (curveArgumentStep, curveElement);
    return table;
}

const std::array<std::int32_t, 8193>& sineTable()
{
    static const auto table = fillTable<8193> (fixedPointAngleStep, sineElement);
    return table;
}
} // namespace Halden::T4M
