#pragma once

#include <array>
#include <cstdint>

// Fixed-point function tables. Arguments are Q28 angles or positions; the tables are filled with the
// argument i x 205887 (so that 8192 entries span 2 pi), the curve table with i x 2^14 (0..2), and the
// last entry repeats the first. Single-precision arithmetic throughout.
namespace Halden::T4M
{
inline constexpr std::int32_t fixedPointAngleStep = 205887;
inline constexpr std::int32_t curveArgumentStep = 1 << 14;

// trunc ((sin (a x 2^-28) x 0.5 + 0.5) x 10 x 2^24): 0 .. 167772160
std::int32_t unipolarSineElement (std::int32_t a);

// trunc (cos (a x 2^-28) x 2^24)
std::int32_t cosineElement (std::int32_t a);

// x = a x 2^-28 x 2 (0..2), trunc ((1 - x^0.1 x k) x 2^25) with k = 1.04 / 2^0.1
std::int32_t curveElement (std::int32_t a);

// trunc (sin (a x 2^-28) x 2^24)
std::int32_t sineElement (std::int32_t a);

// The tables, each built completely on first use.
const std::array<std::int32_t, 8193>& unipolarSineTable();
const std::array<std::int32_t, 8193>& cosineTable();
const std::array<std::int32_t, 16385>& curveTable();
const std::array<std::int32_t, 8193>& sineTable();
} // namespace Halden::T4M
