/*
 * Builds a table of twenty-three rows, fifteen typed and eight that carry only an id. Typed rows
 * draw on two numbered lists, the local one and the instrument list, and their starting values are
 * positions from 0 to 1 along a type's range, not real values. tables() fetches both lists and
 * fills the table on its first call.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Global instrument settings: master volume, tune and transpose, polyphony, smart-knob controllers,
// keyswitch starts, the middle-C label, the CPU limit and the view-group names.
namespace Halden::T4M::catalogue
{
namespace globalSettings
{
namespace
{
struct Types
{
    qdParameterTypeInt transpose { "%+d", "semi", -24, 48, 12 };
    // Both bounds are 32, so the range holds a single value.
    qdParameterTypeInt polyphony { "%d", nullptr, 32, 32, 10 };
    // MIDI reserves 120 to 127 for channel mode messages, so 119 is the last ordinary controller
    // number.
    qdParameterTypeInt controller { "%d", nullptr, 0, 119, 10 };
    qdParameterTypeString middleC { "60|C3|C4", -1 };
    qdParameterTypeFloat cpuUsage { "%.0f", "%", 20.0f, 90.0f };

    const qdParameterType* const list[5] { &transpose, &polyphony, &controller, &middleC, &cpuUsage };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes I { instrumentTypes() };

    // The knob positions are controller numbers divided by 119: 0.7647059 is 91 / 119 and
    // 0.62184876 is 74 / 119. A new upper bound for controller would shift all six. The two
    // keyswitch positions are 24 / 127 and 84 / 127. The view-group rows pass null for both label
    // and type, so code that walks this table has to expect that.
    static const T4ParameterInfo rows[] {
        row (0, "MasterVolume", "Global Volume", 0.5f, I (9)),
        row (1, "MasterFineTune", "Global Fine Tune", 0.5f, I (7)),
        row (2, "MasterTranspose", "Global Transpose", 0.5f, own (1)),
        row (3, "MaxPolyphony", "Max Polyphony", 1.0f, own (2)),
        row (4, "BypassAllFX", "Bypass All Effects", 0.0f, I (1)),
        row (5, "Knob1DefaultCC", "Smart Knob 1 CC", 0.7647059f, own (3)),
        row (6, "Knob2DefaultCC", "Smart Knob 2 CC", 0.7815126f, own (3)),
        row (7, "Knob3DefaultCC", "Smart Knob 3 CC", 0.62184876f, own (3)),
        row (8, "Knob4DefaultCC", "Smart Knob 4 CC", 0.5966387f, own (3)),
        row (9, "Knob5DefaultCC", "Smart Knob 5 CC", 0.6134454f, own (3)),
        row (10, "Knob6DefaultCC", "Smart Knob 6 CC", 0.60504204f, own (3)),
        row (11, "KeyswitchStart", "Keyswitch Start", 0.18897638f, I (11)),
        row (12, "KeyswitchDrums", "Keyswitch Start (Drums)", 0.6614173f, I (11)),
        row (13, "OctaveDisplay", "Label Middle C as", 0.5f, own (4)),
        row (14, "MaxCPUUsage", "Max CPU Usage", 1.0f, own (5)),
        row (15, "ViewGroupName1", nullptr, 0.0f, nullptr),
        row (16, "ViewGroupName2", nullptr, 0.0f, nullptr),
        row (17, "ViewGroupName3", nullptr, 0.0f, nullptr),
        row (18, "ViewGroupName4", nullptr, 0.0f, nullptr),
        row (19, "ViewGroupName5", nullptr, 0.0f, nullptr),
        row (20, "ViewGroupName6", nullptr, 0.0f, nullptr),
        row (21, "ViewGroupName7", nullptr, 0.0f, nullptr),
        row (22, "ViewGroupName8", nullptr, 0.0f, nullptr),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace globalSettings

constinit const SourceGroup globalSettingsGroup { 1, "GlobalSettings", &globalSettings::types, &globalSettings::tables };
} // namespace Halden::T4M::catalogue
