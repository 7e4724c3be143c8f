/*
 * Describes a modulated delay with one type of its own, for the rate, and one standard effect type
 * shared by the other three rows. tables() resolves both by number and returns a static table.
 */
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Modulated delay (rate, depth, mix, feedback).
namespace Halden::T4M::catalogue
{
namespace modDelay
{
namespace
{
struct Types
{
    // A linear range, so the default of 0.5 is its midpoint, 1.8 Hz.
    qdParameterTypeFloat rate { "%.2f", "Hz", 0.4f, 3.2f };

    const qdParameterType* const list[1] { &rate };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Numbers start at 1, so own (1) is the first and last entry here.
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Rate", "Rate", 0.5f, own (1)),
        row (1, "Depth", "Depth", 0.5f, E (3)),
        row (2, "Mix", "Mix", 0.5f, E (3)),
        row (3, "Feedback", "Feedback", 0.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace modDelay

constinit const SourceGroup modDelayGroup { 84, "ModDelay", &modDelay::types, &modDelay::tables };
} // namespace Halden::T4M::catalogue
