/*
 * Supplies a chorus effect's two value types and six parameter rows through the constant group at
 * the end. tables() calls types() first, so the types exist before a row refers to them. Numbers
 * count from 1 along the list: own (1) is depth, own (2) is delay.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Chorus with shimmer.
namespace Halden::T4M::catalogue
{
namespace shimmerChorus
{
namespace
{
struct Types
{
    qdParameterTypeSquared depth { "%.2f", "ms", 0.0f, 24.0f };
    qdParameterTypeSquared delay { "%.2f", "ms", 0.0f, 24.0f };

    // These are addresses of members of this same object, so a copied Types would still point into
    // the original.
    const qdParameterType* const list[2] { &depth, &delay };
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
        row (0, "Rate", "Rate", 0.5f, E (12)),    row (1, "Depth", "Depth", 0.5f, own (1)),
        row (2, "Delay", "Delay", 0.0f, own (2)), row (3, "Shimmer", "Shimmer", 0.5f, E (3)),
        row (4, "Width", "Width", 1.0f, E (3)),   row (5, "Mix", "Mix", 0.75f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace shimmerChorus

constinit const SourceGroup shimmerChorusGroup { 48, "ShimmerChorus", &shimmerChorus::types, &shimmerChorus::tables };
} // namespace Halden::T4M::catalogue
