/*
 * Describes the volume-modulation controls in ten rows, three with types defined here and seven
 * with standard effect types. The own types are chosen by list position counted from one, so
 * balance is own (4) wherever its row stands.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Volume section of the lo-fi effect family.
namespace Halden::T4M::catalogue
{
namespace volumeMods
{
namespace
{
struct Types
{
    // The fast range starts at 4 Hz, exactly where the slow one ends, so together they cover 0.1
    // to 30 Hz without a gap. Both rows hold 0.2307, which read linearly gives 4 + 0.2307 * 26,
    // about 10 Hz, for fast and 0.1 + 0.2307 * 3.9, about 1 Hz, for slow.
    qdParameterTypeFloat fastRate { "%.2f", "Hz", 4.0f, 30.0f };
    qdParameterTypeFloat slowRate { "%.2f", "Hz", 0.1f, 4.0f };
    qdParameterTypeExp smoothing { 100.0f, 20000.0f, "Hz", "%.1f" };
    qdParameterTypeStyleMix balance { "F", "S" };

    const qdParameterType* const list[4] { &fastRate, &slowRate, &smoothing, &balance };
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
        row (0, "VolDepth", "Depth", 0.0f, E (3)),
        row (1, "VolVary", "Vary", 0.7f, E (3)),
        row (2, "VolFastRate", "Fast Rate", 0.2307f, own (1)),
        row (3, "VolSlowRate", "Slow Rate", 0.2307f, own (2)),
        row (4, "VolBalance", "Fast/Slow", 0.5f, own (4)),
        row (5, "VolFastDrift", "Fast Drift", 0.0f, E (3)),
        row (6, "VolSlowDrift", "Slow Drift", 0.8f, E (3)),
        row (7, "VolStereo", "Stereo", 0.0f, E (3)),
        row (8, "VolDropOuts", "Dropouts", 0.0f, E (3)),
        row (9, "VolDepthOffset", "Depth Offset", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace volumeMods

constinit const SourceGroup volumeModsGroup { 111, "VolumeMods", &volumeMods::types, &volumeMods::tables };
} // namespace Halden::T4M::catalogue
