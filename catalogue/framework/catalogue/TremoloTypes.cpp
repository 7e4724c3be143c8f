/*
 * Defines six parameters, three on types built here and three on shared effect types. The group
 * constant holds function addresses and is initialised at compile time, so it can be read before
 * any of the types exist.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Tremolo / auto-pan (depth, sync, rate, shape, sync phase, mode).
namespace Halden::T4M::catalogue
{
namespace tremolo
{
namespace
{
struct Types
{
    qdParameterTypeExp rate { 0.25f, 13.0f, "Hz", "%.2f" };
    qdParameterTypeString unused2 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeString shape { "Sine|Square", -1 };
    qdParameterTypeString mode { "Trem|Pan", -1 };

    // unused2 holds place 2, which keeps shape at own (3) and mode at own (4).
    const qdParameterType* const list[4] { &rate, &unused2, &shape, &mode };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Shape and Mode default to opposite ends of two-label lists. With the first label at the low
    // end, that gives Square and Trem.
    static const T4ParameterInfo rows[] {
        row (0, "Depth", "Depth", 0.75f, E (3)),          row (1, "Sync", "Sync", 0.0f, E (1)),
        row (2, "Rate", "Rate", 0.78f, own (1)),          row (3, "Shape", "Shape", 1.0f, own (3)),
        row (4, "SyncPhase", "Sync Phase", 0.5f, E (10)), row (5, "Mode", "Mode", 0.0f, own (4)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace tremolo

constinit const SourceGroup tremoloGroup { 11, "Tremolo", &tremolo::types, &tremolo::tables };
} // namespace Halden::T4M::catalogue
