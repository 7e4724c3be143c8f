/*
 * Describes a looper through three choice lists and one standard effect type. Each row carries a
 * default that selects a place in its list, and the group constant makes types() and tables()
 * available to the rest of the catalogue.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Looper (bars, record/pause/play, scroll mode).
namespace Halden::T4M::catalogue
{
namespace looper
{
namespace
{
struct Types
{
    // The Bars default of 0.5 is the middle of the three choices, "2 Bars", and the Mode default
    // of 0.0 is the first, "Record".
    qdParameterTypeString bars { "1 Bar|2 Bars|4 Bars", -1 };
    qdParameterTypeString mode { "Record|Pause|Play", -1 };
    qdParameterTypeString overviewScrollMode { "Per Bar|Continuous", -1 };

    const qdParameterType* const list[3] { &bars, &mode, &overviewScrollMode };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Row 2 uses a standard type, so OverviewScrollMode is row 3 with own type 3, while Bars is
    // row 0 with type 1.
    static const T4ParameterInfo rows[] {
        row (0, "Bars", "Bars", 0.5f, own (1), 3),
        row (1, "Mode", "Mode", 0.0f, own (2), 3),
        row (2, "CompensateVolume", "internal use only!", 0.5f, E (7), 3),
        row (3, "OverviewScrollMode", "Scroll Mode", 0.0f, own (3), 3),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace looper

constinit const SourceGroup looperGroup { 32, "Looper", &looper::types, &looper::tables };
} // namespace Halden::T4M::catalogue
