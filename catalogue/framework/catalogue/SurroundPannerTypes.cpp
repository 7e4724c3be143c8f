/*
 * Describes a surround panner as eleven parameter rows for position, levels, divergence and
 * rotation. Its own types have the same settings as those of the surround divergence effect, but
 * Types sits in an unnamed namespace, so this file has its own class and objects. An edit here
 * leaves the other effect unchanged.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Surround panner (position, divergence, rotate).
namespace Halden::T4M::catalogue
{
namespace surroundPanner
{
namespace
{
struct Types
{
    qdParameterTypeString unused1 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeString autoType { "Off|Left|Right", -1 };
    qdParameterTypeString rearOrder { "LR|RL", -1 };

    // Auto reads position 2 and RearOrder position 3, so unused1 must stay in front for these
    // numbers to hold.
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

    // Initialised on the first call only. Later calls make own and E again, but the rows no longer
    // read them.
    static const T4ParameterInfo rows[] {
        row (0, "InputWidth", "Input Width", 0.5f, E (3)),
        row (1, "LeftRight", "Left to Right Position", 0.5f, E (4)),
        row (2, "FrontRear", "Front to Rear Position", 0.5f, E (4)),
        row (3, "Center", "Center Level", 1.0f, E (3)),
        row (4, "Divergence", "Divergence", 1.0f, E (3)),
        row (5, "RearOrder", "Rear Channel Order", 0.0f, own (3)),
        row (6, "LFELevel", "LFE Level", 0.0f, E (7)),
        row (7, "Rotate", "Rotate", 0.5f, E (4)),
        row (8, "Auto", "Auto", 0.0f, own (2)),
        row (9, "Sync", "Sync", 0.0f, E (1)),
        row (10, "Rate", "Rate", 0.5f, E (12)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace surroundPanner

constinit const SourceGroup surroundPannerGroup { 73, "SurroundPanner", &surroundPanner::types, &surroundPanner::tables };
} // namespace Halden::T4M::catalogue
