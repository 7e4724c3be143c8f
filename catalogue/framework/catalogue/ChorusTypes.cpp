/*
 * Publishes three chorus types and a seven-row table that mixes them with standard effect types.
 * tables() calls types() first, so the pointers it writes into the static rows already refer to
 * finished objects.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Chorus.
namespace Halden::T4M::catalogue
{
namespace chorus
{
namespace
{
struct Types
{
    qdParameterTypeSquared depth { "%.2f", "ms", 0.0f, 24.0f };
    // Has the same range as depth but is a separate object with its own number, so changing one
    // range leaves the other alone.
    qdParameterTypeSquared preDelay { "%.2f", "ms", 0.0f, 24.0f };
    qdParameterTypeString lfoWave { "Tri|Sine", -1 };

    const qdParameterType* const list[3] { &depth, &preDelay, &lfoWave };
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
        row (0, "Rate", "Rate", 0.5f, E (12)),
        row (1, "Depth", "Depth", 0.25f, own (1)),
        row (2, "PreDelay", "Pre-Delay", 0.5f, own (2)),
        row (3, "Feedback", "Feedback", 0.0f, E (3)),
        row (4, "LfoWave", "LFO Wave", 1.0f, own (3)),
        row (5, "LfoPhase", "Offset", 0.75f, E (10)),
        row (6, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace chorus

constinit const SourceGroup chorusGroup { 35, "Chorus", &chorus::types, &chorus::tables };
} // namespace Halden::T4M::catalogue
