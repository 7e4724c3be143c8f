/*
 * Describes a delay's seven parameters with value types from this namespace alone, without the
 * shared effect types. Three of the five types cover all the rows: time serves one, the switch
 * type two and the percent type four.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cmath>

// Delay with ping-pong.
namespace Halden::T4M::catalogue
{
namespace thermionDelay
{
namespace
{
struct Types
{
    [[maybe_unused]] float semitoneLogStep = std::log (2.0f) / 12.0f;
    ThermionDelay::ParameterInfoDelayTime time { "%.0f", "ms", 1.0f, 12000.0f };
    qdParameterTypeString unused2 { "32|16T|32D|16|8T|16D|8|4T|8D|1|2T|4D|2/4|5/8|3/4|7/8|4/4|5/4|6/4|8/4", -1 };
    qdParameterTypeString unused3 { "Off|On", -1 };
    qdParameterTypePercent feedback { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeOnOff mode { "%d", nullptr, 0, 1 };

    const qdParameterType* const list[5] { &time, &unused2, &unused3, &feedback, &mode };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };

    // The two cut rows use own (4), the 0 to 100 percent type, so their unit is percent and not
    // hertz. A change to that type also reaches Feedback and Mix, just as a change to own (5)
    // reaches both Mode and Sync.
    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Ping-Pong", 1.0f, own (5), 0, ""), row (1, "Sync", "Sync", 1.0f, own (5), 0, ""),
        row (2, "Time", "Delay", 0.44f, own (1), 0, ""),    row (3, "Feedback", "Feedback", 0.4f, own (4), 0, ""),
        row (4, "LowCut", "Low Cut", 0.1f, own (4), 0, ""), row (5, "HighCut", "High Cut", 0.7f, own (4), 0, ""),
        row (6, "Mix", "Mix", 0.0f, own (4), 0, ""),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace thermionDelay

constinit const SourceGroup thermionDelayGroup { 93, "ThermionDelay", &thermionDelay::types, &thermionDelay::tables };
} // namespace Halden::T4M::catalogue
