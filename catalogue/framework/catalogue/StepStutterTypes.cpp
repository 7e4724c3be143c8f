/*
 * Describes a stutter effect with step timing, modulation and a freeze stage as ten parameter rows
 * over own and standard value types. The rows are filled on the first tables() call, which fetches
 * both type lists beforehand. Later calls return the same static table.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Stepped stutter with freeze.
namespace Halden::T4M::catalogue
{
namespace stepStutter
{
namespace
{
struct Types
{
    // Names run from the shortest note to the longest. T takes two thirds of a length and D adds
    // half, so 1/32T (1/48) falls between 1/64 and 1/64D (3/128).
    qdParameterTypeString intervalLength { "1/64|1/32T|1/64D|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4", -1 };
    qdParameterTypeString numSteps { "2|3|4|5|6|7|8|10|12|14|16|20|24|28|32|40|48|56|64", -1 };
    qdParameterTypeExp decay { 0.05f, 100.0f, "s", nullptr };
    qdParameterTypeFloat freezeVol { "%.1f", "dB", -12.0f, 6.0f };
    qdParameterTypeSquared unused5 { "%.0f", "ms", 10.0f, 1000.0f };

    const qdParameterType* const list[5] { &intervalLength, &numSteps, &decay, &freezeVol, &unused5 };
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
        // The two strings of a row can differ in meaning, as in Width with Pan Mod or Sweep with
        // Pitch Mod, so check both when looking for a parameter.
        row (0, "IntervalLength", "Interval", 0.5f, own (1)),
        row (1, "Sync", "Sync", 1.0f, E (1)),
        row (2, "NumSteps", "Steps", 0.18f, own (2)),
        row (3, "Width", "Pan Mod", 0.0f, E (3)),
        row (4, "Length", "Step Length", 1.0f, E (3)),
        row (5, "Sweep", "Pitch Mod", 0.5f, E (4)),
        row (6, "Freeze", "Freeze", 0.0f, E (1)),
        row (7, "Decay", "Freeze Decay", 0.65f, own (3)),
        row (8, "FreezeVol", "Freeze Vol", 0.6f, own (4)),
        row (9, "Mix", "Mix", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace stepStutter

constinit const SourceGroup stepStutterGroup { 100, "StepStutter", &stepStutter::types, &stepStutter::tables };
} // namespace Halden::T4M::catalogue
