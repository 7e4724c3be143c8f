/*
 * Describes a delay whose rows mix this group's own types with the standard effect types. tables()
 * fetches both lists, builds ten rows on its first call and returns the same single table
 * afterwards; the group object at the end is the way in from outside.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Delay with feedback filter.
namespace Halden::T4M::catalogue
{
namespace finalDelay
{
namespace
{
struct Types
{
    FinalDelay::ParameterInfoDelayTime time { "%.0f", "ms", 1.0f, 4000.0f };
    // Twenty note lengths in rising order, where T means two thirds and D one and a half times the
    // length: 1/16T (1/24) comes before 1/32D (3/64), which comes before 1/16.
    qdParameterTypeString unused2 {
        "1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|2/4T|1/4D|2/4|5/8|3/4|7/8|4/4|5/4|6/4|8/4", -1
    };
    qdParameterTypePercent feedback { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeOnOff sync { "%d", nullptr, 0, 1 };
    qdParameterTypeString unused5 { "LP 6dB|LP 12dB|LP 18dB|LP 24dB|HP 6dB|HP 12dB|HP 18dB|HP 24dB|BP 12dB|BP 24dB", -1 };
    qdParameterTypeExp fdbkFilterFreq { 1000.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeExp fdbkResoFreq { 100.0f, 10000.0f, "Hz", nullptr };

    const qdParameterType* const list[7] { &time, &unused2, &feedback, &sync, &unused5, &fdbkFilterFreq, &fdbkResoFreq };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    // own and E number two different lists: own (3) is the percent type feedback, while E (3) is a
    // standard effect type. Mix takes own (3), so a new range for feedback changes Mix too.
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Time", "Time", 0.44f, own (1)),
        row (1, "Sync", "Sync", 1.0f, own (4)),
        row (2, "Ratio", "L/R Ratio", 0.5f, E (9), 0, "Balance of left and right delay times"),
        row (3, "Feedback", "Feedback", 0.4f, own (3)),
        row (4, "FdbkFilterFreq", "Fdbk Damp", 1.0f, own (6)),
        row (5, "FdbkFilterReso", "Fdbk Reso", 0.0f, E (3)),
        row (6, "FdbkResoFreq", "Fdbk Reso Freq", 0.5f, own (7)),
        row (7, "LowCut", "HPF", 0.0f, E (13)),
        row (8, "Width", "Width", 1.0f, E (3)),
        row (9, "Mix", "Mix", 0.5f, own (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace finalDelay

constinit const SourceGroup finalDelayGroup { 94, "FinalDelay", &finalDelay::types, &finalDelay::tables };
} // namespace Halden::T4M::catalogue
