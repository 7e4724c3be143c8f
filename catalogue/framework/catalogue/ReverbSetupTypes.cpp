/*
 * Describes a six-row table of which the last two rows select a reverb mode and a setup. The other
 * four are labelled "UNUSED" but still carry ids, values and standard types.
 */
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Reverb mode and setup selector.
namespace Halden::T4M::catalogue
{
namespace reverbSetup
{
namespace
{
struct Types
{
    qdParameterTypeString mode { "Hall|Stadium|Room|Abstract", -1 };
    qdParameterTypeString setup { "Synth|Drums|3|4|5|6|7|8|9|10", -1 };

    const qdParameterType* const list[2] { &mode, &setup };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // The "UNUSED" rows fill indices 0 to 3, so that Mode stays at 4 and Setup at 5. Deleting them
    // would leave those two rows at positions that no longer match their indices.
    static const T4ParameterInfo rows[] {
        row (0, "LowCut", "UNUSED", 0.0f, E (3)), row (1, "Time", "UNUSED", 0.0f, E (3)),
        row (2, "HiCut", "UNUSED", 0.5f, E (3)),  row (3, "Mix", "UNUSED", 1.0f, E (3)),
        row (4, "Mode", "Mode", 0.5f, own (1)),   row (5, "Setup", "Setup", 0.0f, own (2)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace reverbSetup

constinit const SourceGroup reverbSetupGroup { 72, "ReverbSetup", &reverbSetup::types, &reverbSetup::tables };
} // namespace Halden::T4M::catalogue
