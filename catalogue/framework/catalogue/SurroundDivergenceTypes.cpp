/*
 * Describes a surround divergence effect with rotation as twelve parameter rows. Six level and
 * divergence rows share E (3), and the two rows that choose from names use types built here.
 * types() runs inside tables(), so the name lists exist before the first row is made.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Surround divergence and rotation.
namespace Halden::T4M::catalogue
{
namespace surroundDivergence
{
namespace
{
struct Types
{
    qdParameterTypeString unused1 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    // Off comes first to match the 0.0 in the Auto row, just as LR in rearOrder matches the 0.0 in
    // the RearOrder row.
    qdParameterTypeString autoType { "Off|Left|Right", -1 };
    qdParameterTypeString rearOrder { "LR|RL", -1 };

    // unused1 holds position 1. Without it own (2) would mean rearOrder instead of autoType, and
    // own (3) would lie past the end.
    const qdParameterType* const list[3] { &unused1, &autoType, &rearOrder };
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
        row (0, "LRCmix", "LRC Mix", 1.0f, E (3)),
        row (1, "FrontDivergence", "Front Divergence", 1.0f, E (3)),
        row (2, "RearDivergence", "Rear Divergence", 1.0f, E (3)),
        row (3, "FrontRearDivergence", "Front-Rear Divergence", 1.0f, E (3)),
        row (4, "Center", "Center Level", 1.0f, E (3)),
        row (5, "MasterDivergence", "Master Divergence", 1.0f, E (3)),
        row (6, "RearOrder", "Rear Channel Order", 0.0f, own (3)),
        row (7, "LFELevel", "LFE Level", 0.0f, E (7)),
        row (8, "Rotate", "Rotate", 0.5f, E (4)),
        row (9, "Auto", "Auto", 0.0f, own (2)),
        row (10, "Sync", "Sync", 0.0f, E (1)),
        row (11, "Rate", "Rate", 0.5f, E (12)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace surroundDivergence

constinit const SourceGroup surroundDivergenceGroup { 75, "SurroundDivergence", &surroundDivergence::types,
                                                      &surroundDivergence::tables };
} // namespace Halden::T4M::catalogue
