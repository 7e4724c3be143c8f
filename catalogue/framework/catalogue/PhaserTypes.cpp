/*
 * Describes the ten phaser parameters in one table. Three value types belong to the group, and the
 * rest come from the standard effect list, so a row's number means nothing without knowing which
 * of the two lists it indexes.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Phaser (2-8 poles).
namespace Halden::T4M::catalogue
{
namespace phaser
{
namespace
{
struct Types
{
    // No row uses this type, but it holds number 1, which is why centre is own (2) and poles is
    // own (3).
    qdParameterTypeString unused1 { "8/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeExp centre { 100.0f, 10000.0f, "Hz", nullptr };
    qdParameterTypeString poles { "2|4|6|8", -1 };

    const qdParameterType* const list[3] { &unused1, &centre, &poles };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // If the four pole labels are spread evenly over 0 to 1, the value 0.6666667 times 3 steps
    // gives step 2, the label "6".
    static const T4ParameterInfo rows[] {
        row (0, "Sync", "Sync", 0.0f, E (1)),
        row (1, "Rate", "Rate", 0.5f, E (12)),
        row (2, "Depth", "Depth", 0.5f, E (3)),
        row (3, "Feedback", "Feedback", 0.5f, E (3)),
        row (4, "LowCut", "Low Cut", 0.0f, E (13), 0, "Reduce bass boost caused by feedback"),
        row (5, "Centre", "Center", 0.5f, own (2), 0, "Centre frequency for Depth control"),
        row (6, "Poles", "Poles", 0.6666667f, own (3), 2, "Each pair of poles produces one notch"),
        row (7, "LfoWave", "LFO Wave", 0.0f, E (3), 0, "Adjust from Triangle to Sine wave modulation"),
        row (8, "Offset", "Offset", 0.5f, E (10), 0, "LFO phase offset between left/right channels"),
        row (9, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace phaser

constinit const SourceGroup phaserGroup { 63, "Phaser", &phaser::types, &phaser::tables };
} // namespace Halden::T4M::catalogue
