/*
 * Defines the twelve parameters of a delay whose feedback and mix have envelope amounts. Delay
 * time, mode and envelope rate use types from this section, and the remaining rows borrow from the
 * standard effect list, so tables() needs both lists before it can fill its rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Delay with envelope-controlled feedback and mix.
namespace Halden::T4M::catalogue
{
namespace dynamicDelay
{
namespace
{
struct Types
{
    DynamicDelay::qdParameterTypeDelayTime time { "%.0f", "ms", 1.0f, 4000.0f };
    qdParameterTypeString unused2 { "16|8T|16D|8|4T|8D|4|2T|4D|2|1T|3/4|4/4|5/4|6/4|7/4|8/4", -1 };
    qdParameterTypeString mode { "Mono|Stereo|Cross", -1 };
    qdParameterTypeExp envRate { 0.01f, 1.0f, "s", nullptr };

    const qdParameterType* const list[4] { &time, &unused2, &mode, &envRate };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // LowCut starts at the bottom of the 20 to 1000 Hz type and HighCut at the top of the 1000 to
    // 20000 Hz type, which gives the widest band the two allow. EnvFbk and EnvMix use the
    // percentage from -100 to 100, so 0.5 would be their centre; their defaults of 0.25 and 0.0
    // lie on the negative side.
    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (3)),
        row (1, "Sync", "Sync", 1.0f, E (1)),
        row (2, "Time", "Delay", 0.3532f, own (1)),
        row (3, "Feedback", "Feedback", 0.5f, E (3)),
        row (4, "Ratio", "Ratio", 0.5f, E (9), 0, "Balance of left and right delay times"),
        row (5, "Width", "Width", 1.0f, E (3)),
        row (6, "LowCut", "Low Cut", 0.0f, E (13)),
        row (7, "HighCut", "High Cut", 1.0f, E (14)),
        row (8, "EnvFbk", "Env > Fbk", 0.25f, E (4)),
        row (9, "EnvMix", "Env > Mix", 0.0f, E (4)),
        row (10, "EnvRate", "Env Rate", 0.5f, own (4)),
        row (11, "Mix", "Mix", 0.5f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace dynamicDelay

constinit const SourceGroup dynamicDelayGroup { 44, "DynamicDelay", &dynamicDelay::types, &dynamicDelay::tables };
} // namespace Halden::T4M::catalogue
