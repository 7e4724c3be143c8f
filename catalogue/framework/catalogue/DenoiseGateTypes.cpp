/*
 * Gives the catalogue five gate types and a seven-row table. The threshold type serves two rows,
 * the gate threshold and the denoise threshold, so a change of its range affects both.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Gate with a denoise filter.
namespace Halden::T4M::catalogue
{
namespace denoiseGate
{
namespace
{
struct Types
{
    qdParameterTypeFloat threshold { "%.1f", "dB", -120.0f, 0.0f };
    qdParameterTypeExp attack { 0.01f, 1000.0f, "ms", "%.2f" };
    qdParameterTypeExp release { 1.0f, 3000.0f, "ms", "%.2f" };
    qdParameterTypeFloat hold { "%.0f", "ms", 0.0f, 1000.0f };
    // The bounds descend from 0 to -120 dB, so code that reads them cannot take the first as the
    // smaller.
    qdParameterTypeFloat depth { "%.0f", "dB", 0.0f, -120.0f };

    const qdParameterType* const list[5] { &threshold, &attack, &release, &hold, &depth };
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
        // Type numbers follow the list, not the rows: Hold in row 2 uses number 4 and Release in
        // row 3 uses number 3.
        row (0, "Thresh", "Threshold", 0.6f, own (1)),
        row (1, "Attack", "Attack", 0.25f, own (2)),
        row (2, "Hold", "Hold", 0.25f, own (4)),
        row (3, "Release", "Release", 0.25f, own (3)),
        row (4, "Depth", "Depth", 1.0f, own (5)),
        row (5, "DenoiseFilter", "Denoise Filter", 0.0f, E (1)),
        row (6, "DenoiseFilterThresh", "Denoise Threshold", 0.5f, own (1)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace denoiseGate

constinit const SourceGroup denoiseGateGroup { 96, "DenoiseGate", &denoiseGate::types, &denoiseGate::tables };
} // namespace Halden::T4M::catalogue
