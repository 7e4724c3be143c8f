#pragma once

#include <array>

// Four-float constants shared between the shell and the parameter-type catalogue.
namespace Halden::T4M
{
inline constexpr std::array<float, 4> sharedQuadConstantA { 0.99765f, 0.963f, 0.57f, 0.0f };
inline constexpr std::array<float, 4> sharedQuadConstantB { 0.099046f, 0.2965164f, 1.052691f, 0.1848f };
} // namespace Halden::T4M
