/*
 * Describes seven parameters that shape a repeating volume dip: its depth, attack, hold, release,
 * offset and speed. Only the offset and the speed need types of their own.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Tempo-synchronised volume pumping.
namespace Halden::T4M::catalogue
{
namespace pumper
{
namespace
{
struct Types
{
    qdParameterTypeString speed { "Bar|1/2|1/2T|1/4|1/4T|1/8|1/8T|1/16|1/16T|1/32|1/32T", -1 };
    // The range is symmetric around zero, so the trigger can be moved either way by up to 100 ms.
    qdParameterTypeBiSquared shift { "%.1f", "ms", -100.0f, 100.0f };

    const qdParameterType* const list[2] { &speed, &shift };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The last two rows take the own types in reverse order. With eleven speed labels spread
    // evenly over 0 to 1, the value 0.3 times 10 steps gives step 3, the label "1/4".
    static const T4ParameterInfo rows[] {
        row (0, "Depth", "Depth", 0.8f, E (3)),
        row (1, "AttackTime", "Attack Time", 0.05f, E (3)),
        row (2, "HoldTime", "Hold Time", 0.1f, E (3)),
        row (3, "ReleaseTime", "Release Time", 0.6f, E (3)),
        row (4, "ReleaseShape", "Release Shape", 0.1f, E (3)),
        row (5, "Shift", "Trigger Offset", 0.5f, own (2)),
        row (6, "Speed", "Speed", 0.3f, own (1), 2),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace pumper

constinit const SourceGroup pumperGroup { 64, "Pumper", &pumper::types, &pumper::tables };
} // namespace Halden::T4M::catalogue
