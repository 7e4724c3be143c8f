/*
 * Describes a filter with two parameters, one typed here and one borrowed from the standard effect
 * types. The group constant exposes types() and tables(), and tables() calls types() itself, so a
 * caller needs no set order.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// High-pass filter.
namespace Halden::T4M::catalogue
{
namespace highpassFilter
{
namespace
{
struct Types
{
    // The Cutoff row's default of 0.0 puts it at the bottom of this range, 1 Hz.
    HighpassFilter::qdParameterTypeHPCutoff cutoff { 1.0f, 1000.0f, "Hz", "%.0f" };

    const qdParameterType* const list[1] { &cutoff };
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
        row (0, "Cutoff", "Cutoff", 0.0f, own (1)),
        row (1, "Resonance", "Resonance", 0.0f, E (3)),
    };
    // Static storage keeps both the rows and this array alive after the function returns.
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace highpassFilter

constinit const SourceGroup highpassFilterGroup { 97, "HighpassFilter", &highpassFilter::types, &highpassFilter::tables };
} // namespace Halden::T4M::catalogue
