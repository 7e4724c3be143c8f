/*
 * Supplies the type objects and the parameter table of the beat-repeat group. The first call of
 * types() builds five objects in place, and tables() then stores pointers to them, and to standard
 * effect types, in static rows. The group record at the end exposes both functions to the
 * catalogue. The types must exist before the rows that point at them, and both last until the
 * module unloads.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Probability-driven repeat / re-order / gate / scratch / freeze.
namespace Halden::T4M::catalogue
{
namespace beatRepeat
{
namespace
{
struct Types
{
    qdParameterTypeString speed { "1/8 note|1/16 note|1/8 triplet|1/16 triplet", -1 };
    qdParameterTypeSquared repeat { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeString scratchType { "1|2|3|4|5|6|Random|Oct Up|Oct Down", -1 };
    qdParameterTypeFloat rate { "%.1f", "ms", 68.0f, 2.0f };
    qdParameterTypeFloat sweep { "%+.2f", "semi", -12.0f, 12.0f };

    // Position decides the number the rows use: own (1) is speed and own (5) is sweep, so a new
    // type belongs at the end. The pointers aim at this object's own members, so a copy of Types
    // would still point into the original.
    const qdParameterType* const list[5] { &speed, &repeat, &scratchType, &rate, &sweep };
};

TypeList types()
{
    // Types is local to this source, so this instantiation of builtOnce has its own static object
    // although other groups also name their struct Types.
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Speed", "Speed", 0.33f, own (1), 2),
        row (1, "Repeat", "Repeat Probability", 0.0f, own (2)),
        inGroup (buttonGroup, row (2, "RepeatNow", "Repeat", 0.0f, E (1))),
        row (3, "Reorder", "Re-order Probability", 0.0f, own (2)),
        inGroup (buttonGroup, row (4, "ReorderNow", "Re-order", 0.0f, E (1))),
        row (5, "Gate", "Gate Probability", 0.0f, own (2)),
        inGroup (buttonGroup, row (6, "GateNow", "Gate", 0.0f, E (1))),
        row (7, "GateTime", "Gate Time", 0.33f, E (3)),
        row (8, "AutoPan", "Auto Pan", 0.5f, E (3)),
        row (9, "Scratch", "Scratch Probability", 0.0f, own (2)),
        inGroup (buttonGroup, row (10, "ScratchNow", "Scratch", 0.0f, E (1))),
        row (11, "ScratchType", "Scratch Type", 0.75f, own (3), 2),
        row (12, "Freeze", "Freeze Probability", 0.0f, own (2)),
        inGroup (buttonGroup, row (13, "FreezeNow", "Freeze", 0.0f, E (1))),
        row (14, "Rate", "Rate", 0.5f, own (4)),
        row (15, "RandomRate", "Random Rate", 0.0f, E (3)),
        row (16, "Sweep", "Sweep", 0.5f, own (5)),
        row (17, "RandomSweep", "Random Sweep", 0.0f, E (3)),
        row (18, "Steps", nullptr, 0.0f, nullptr),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace beatRepeat

constinit const SourceGroup beatRepeatGroup { 33, "BeatRepeat", &beatRepeat::types, &beatRepeat::tables };
} // namespace Halden::T4M::catalogue
