/*
 * Describes the filter's eleven parameters as one table and supplies the types that format them.
 * Mode, cutoff and the envelope times use the group's own types; the remaining rows take standard
 * effect types by number. The group object at the end passes out both lists on request.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Envelope and LFO filter.
namespace Halden::T4M::catalogue
{
namespace autoFilter
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "LP24|LP18|LP12|BP|HP", -1 };
    qdParameterTypeExp cutoff { 20.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp attack { 0.01f, 10.0f, "s", nullptr };
    qdParameterTypeLfoRate unused4 { 0.01f, 100.0f, "Hz" };
    qdParameterTypeString unused5 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };

    // Numbers start at 1 in this order, so own (3) is attack, which formats the Release row as
    // well.
    const qdParameterType* const list[5] { &mode, &cutoff, &attack, &unused4, &unused5 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The rows are built on the first call and kept, while own and E are needed only to fill them
    // and may go when the function returns.
    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (1), 2),      row (1, "Cutoff", "Cutoff", 0.5f, own (2)),
        row (2, "Resonance", "Resonance", 0.5f, E (3)), row (3, "Fat", "Fat", 0.5f, E (5)),
        row (4, "EnvDepth", "Env Depth", 0.5f, E (4)),  row (5, "Attack", "Attack", 0.1f, own (3)),
        row (6, "Release", "Release", 0.25f, own (3)),  row (7, "LfoDepth", "LFO Depth", 0.0f, E (3)),
        row (8, "LfoRate", "LFO Rate", 0.5f, E (12)),   row (9, "LfoSync", "LFO Sync", 0.0f, E (1)),
        row (10, "Output", "Output", 1.0f, E (6)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace autoFilter

constinit const SourceGroup autoFilterGroup { 85, "AutoFilter", &autoFilter::types, &autoFilter::tables };
} // namespace Halden::T4M::catalogue
