/*
 * Describes eleven vibrato parameters that combine a fast and a slow modulation rate. The rows do
 * not follow the order of the type list: the cross modulation row takes type 4 and the later
 * balance row takes type 3.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Vibrato section of the lo-fi effect family.
namespace Halden::T4M::catalogue
{
namespace pitchMods
{
namespace
{
struct Types
{
    // The two rate ranges overlap between 0.5 and 4 Hz, so the fast rate can be set below the slow
    // one.
    qdParameterTypeFloat fastRate { "%.2f", "Hz", 0.5f, 20.0f };
    qdParameterTypeFloat slowRate { "%.2f", "Hz", 0.1f, 4.0f };
    qdParameterTypeStyleMix balance { "F", "S" };
    qdParameterTypeString crossModulation { "Mult|Diff", -1 };

    const qdParameterType* const list[4] { &fastRate, &slowRate, &balance, &crossModulation };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The first string is the id and the second the label, and they may differ: VibWowRate is
    // shown as "Slow Rate". On a linear scale its 0.5 is 0.1 + 0.5 x 3.9 = 2.05 Hz.
    static const T4ParameterInfo rows[] {
        row (0, "VibDepth", "Depth", 0.0f, E (3)),
        row (1, "VibVary", "Vary", 0.0f, E (3)),
        row (2, "VibFlutterRate", "Fast Rate", 0.35f, own (1)),
        row (3, "VibDrift", "Drift", 0.3f, E (3)),
        row (4, "VibStereo", "Stereo", 0.0f, E (3)),
        row (5, "VibWowRate", "Slow Rate", 0.5f, own (2)),
        row (6, "VibXMod", "X-Mod", 0.0f, E (3)),
        row (7, "VibXModType", "X-Mod Type", 0.0f, own (4)),
        row (8, "VibMix", "Mix", 1.0f, E (3)),
        row (9, "VibWowFluttBal", "Fast/Slow", 0.0f, own (3)),
        row (10, "VibDepthOffset", "Depth Offset", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace pitchMods

constinit const SourceGroup pitchModsGroup { 106, "PitchMods", &pitchMods::types, &pitchMods::tables };
} // namespace Halden::T4M::catalogue
