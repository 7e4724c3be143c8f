#pragma once

#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ParameterInfo.h"

#include <cstdint>

// The diode clipper's own type objects and its parameter table.
namespace Halden::T4M::catalogue
{
struct DiodeClipTypes
{
    qdParameterTypeFloat inputHighPass { "%.0f", "Hz", 200.0f, 800.0f };
    qdParameterTypeFloat outputHighPass { "%.0f", "Hz", 1000.0f, 4000.0f };
    qdParameterTypeFloat outputLowPass { "%.0f", "Hz", 1000.0f, 12000.0f };
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    // The quantiser offset in least significant bits; no row points at it.
    qdParameterTypeSquared quantiserOffset { "%.2f", "lsb", 0.001f, 0.5f };

    const qdParameterType* const list[5] { &inputHighPass, &outputHighPass, &outputLowPass, &level, &quantiserOffset };
};

// Built on first use (and at load); kept until the module unloads.
const DiodeClipTypes& diodeClipTypes();

inline constexpr int32_t diodeClipRowCount = 8;
const T4ParameterInfo* diodeClipTable();
} // namespace Halden::T4M::catalogue
