/*
 * Describes a gated or reverse reverb in nine rows. Its own types cover three time ranges and the
 * shape choice, while diffusion, filters, width and mix use standard effect types. tables() looks
 * both sets up by number, so their order is part of the contract.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Gated / reverse reverb.
namespace Halden::T4M::catalogue
{
namespace nonLinearReverb
{
namespace
{
struct Types
{
    // The three time types begin at 0, which a ratio-based exponential range could not do. They
    // stay separate because their upper limits differ: 1500, 250 and 1000 ms.
    qdParameterTypeSquared dryDelay { "%.0f", "ms", 0.0f, 1500.0f };
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    qdParameterTypeSquared revTime { "%.0f", "ms", 0.0f, 1000.0f };
    qdParameterTypeString shape { "Gated|Reverse", -1 };

    const qdParameterType* const list[4] { &dryDelay, &preDelay, &revTime, &shape };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "DryDelay", "Dry Delay", 0.0f, own (1)),
        row (1, "PreDelay", "Pre-Delay", 0.0f, own (2)),
        row (2, "RevTime", "Time", 0.5f, own (3)),
        row (3, "Diffusion", "Diffusion", 1.0f, E (3)),
        row (4, "LowCut", "Low Cut", 0.5f, E (13)),
        row (5, "HighCut", "High Cut", 0.75f, E (14)),
        row (6, "Width", "Width", 0.5f, E (3)),
        row (7, "Shape", "Shape", 0.0f, own (4)),
        row (8, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace nonLinearReverb

constinit const SourceGroup nonLinearReverbGroup { 61, "NonLinearReverb", &nonLinearReverb::types,
                                                   &nonLinearReverb::tables };
} // namespace Halden::T4M::catalogue
