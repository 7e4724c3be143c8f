/*
 * Describes eight reverb parameters in one table. Pre-delay and reverb time have their own types,
 * while the filter, size, width and mix rows take standard ones.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Reverb (pre-delay, time, damping, size).
namespace Halden::T4M::catalogue
{
namespace reverb
{
namespace
{
struct Types
{
    qdParameterTypeSquared preDelay { "%.0f", "ms", 0.0f, 250.0f };
    qdParameterTypeSquared revTime { "%.1f", "s", 0.5f, 10.0f };

    const qdParameterType* const list[2] { &preDelay, &revTime };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // High Cut and Damping share standard type 14, so they have the same range and display. If the
    // time scale squares its input, 0.5 gives 0.5 + 0.25 x 9.5 = 2.875 s.
    static const T4ParameterInfo rows[] {
        row (0, "PreDelay", "Pre-Delay", 0.0f, own (1)), row (1, "RevTime", "Time", 0.5f, own (2)),
        row (2, "LowCut", "Low Cut", 0.5f, E (13)),      row (3, "HighCut", "High Cut", 0.75f, E (14)),
        row (4, "Damping", "Damping", 0.75f, E (14)),    row (5, "Size", "Size", 1.0f, E (3)),
        row (6, "Width", "Width", 0.5f, E (3)),          row (7, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace reverb

constinit const SourceGroup reverbGroup { 45, "Reverb", &reverb::types, &reverb::tables };
} // namespace Halden::T4M::catalogue
