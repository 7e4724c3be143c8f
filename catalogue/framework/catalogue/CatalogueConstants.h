#pragma once

#include "catalogue/framework/SharedConstants.h"

#include <array>
#include <numbers>

// The float and four-float constants that the module sources define. Nothing in this system reads them
// except the two shared four-float values; they are constant data, fixed at compile time.
namespace Halden::T4M::catalogue
{
using Quad = std::array<float, 4>;

constexpr Quad quadOf (float v)
{
    return { v, v, v, v };
}

// A semitone as a natural-log pitch step: ln (2) / 12.
inline constexpr float semitoneLog = std::numbers::ln2_v<float> / 12.0f;

// The two values that several sources store into the same pair of shared constants.
inline constexpr const Quad& sharedQuadA = sharedQuadConstantA;
inline constexpr const Quad& sharedQuadB = sharedQuadConstantB;

// Zero, one and two in all four lanes.
inline constexpr Quad quadZero = quadOf (0.0f);
inline constexpr Quad quadOne = quadOf (1.0f);
inline constexpr Quad quadTwo = quadOf (2.0f);

// Ten lane-broadcast constants of one source, in its order.
inline constexpr std::array<Quad, 10> broadcastConstants {
    quadOf (1.0e-6f), quadOf (2.598076f), quadOf (15.0f), quadOf (16.0f), quadOf (3.0f),
    quadOf (10.0f),   quadOf (10.0f),     quadOf (0.8f),  quadOf (0.1f),  quadOf (0.75f),
};

// One third, three and four in all four lanes.
inline constexpr std::array<Quad, 3> fractionConstants { quadOf (1.0f / 3.0f), quadOf (3.0f), quadOf (4.0f) };
} // namespace Halden::T4M::catalogue
