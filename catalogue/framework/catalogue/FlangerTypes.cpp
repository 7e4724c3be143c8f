/*
 * Describes eleven flanger parameters, nine of them typed by the standard effect list and two by
 * this group. types() supplies the local list, tables() joins it with the standard one on the
 * first call, and both functions are published through the group object.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Flanger with trigger.
namespace Halden::T4M::catalogue
{
namespace flanger
{
namespace
{
struct Types
{
    qdParameterTypeString unused1 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeSquared depth { "%.2f", "ms", 0.0f, 12.0f };
    // Same range as depth but a separate object, so either can be changed without moving the
    // other.
    qdParameterTypeSquared preDelay { "%.2f", "ms", 0.0f, 12.0f };

    const qdParameterType* const list[3] { &unused1, &depth, &preDelay };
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
        // inGroup wraps a finished row and gives back one for the same array, so Trigger keeps
        // index 0 while also being tied to buttonGroup; the other ten rows are plain.
        inGroup (buttonGroup, row (0, "Trigger", "Trigger", 0.0f, E (1))),
        row (1, "Sync", "Sync", 0.0f, E (1)),
        row (2, "Rate", "Rate", 0.5f, E (12)),
        row (3, "Depth", "Depth", 0.5f, own (2)),
        row (4, "PreDelay", "Delay", 0.25f, own (3)),
        row (5, "Feedback", "Feedback", 0.5f, E (4)),
        row (6, "Invert", "Invert", 0.0f, E (1)),
        row (7, "LowCut", "Low Cut", 0.0f, E (13)),
        row (8, "LfoWave", "LFO Wave", 0.0f, E (3), 0, "Adjust from triangle to sine wave modulation"),
        row (9, "LfoPhase", "Offset", 0.5f, E (10)),
        row (10, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace flanger

constinit const SourceGroup flangerGroup { 50, "Flanger", &flanger::types, &flanger::tables };
} // namespace Halden::T4M::catalogue
