/*
 * Sets out five flanger parameters, two on types declared here and three on a single shared type.
 * Both functions are reached through the addresses stored in tapeFlangerGroup, and tables() calls
 * types() itself, so a caller may use either one first.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Flanger with headroom.
namespace Halden::T4M::catalogue
{
namespace tapeFlanger
{
namespace
{
struct Types
{
    qdParameterTypeExp rate { 0.016f, 10.0f, "Hz", "%.2f" };
    qdParameterTypeFloat headroom { "%.1f", "dB FS", -20.0f, 0.0f };

    // These are addresses of members of the same object. A copy of Types would still point into
    // the object it was copied from.
    const qdParameterType* const list[2] { &rate, &headroom };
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
        row (0, "Rate", "Rate", 0.5f, own (1)),       row (1, "Depth", "Depth", 0.5f, E (3)),
        row (2, "Feedback", "Feedback", 0.5f, E (3)), row (3, "Headroom", "Headroom", 0.5f, own (2)),
        row (4, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace tapeFlanger

constinit const SourceGroup tapeFlangerGroup { 86, "TapeFlanger", &tapeFlanger::types, &tapeFlanger::tables };
} // namespace Halden::T4M::catalogue
