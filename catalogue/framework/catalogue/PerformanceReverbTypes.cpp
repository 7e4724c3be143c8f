/*
 * Builds the parameter catalogue for a reverb driven by a mode, two mode parameters, a depth and a
 * fader. One set of type objects describes the value ranges and labels, and types() exposes it as
 * a list whose positions serve as type numbers, counted from 1. tables() gives each row a type by
 * number, either from that list or from the shared standard effect list. The group object at the
 * end holds the addresses of both functions, so defining it builds neither types nor rows.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// One-knob performance reverb modes (chop, pump, drop, rise).
namespace Halden::T4M::catalogue
{
namespace performanceReverb
{
namespace
{
// The list member points at its sibling members, so a copy of this struct would still point into
// the object it was copied from.
struct Types
{
    // The bar character separates the labels. A choice is known by its place among them, so
    // inserting a label moves all later ones.
    qdParameterTypeString mode { "Classic 1|Classic 2|Chopped|Pumping|LFO|Reverse|Ducking|Drop|Rise", -1 };
    qdParameterTypeString param1 {
        "Time 1/32|Time 1/16|Time 1/8|Time 1/4|Time 1/3|Time 1/2|Time 3/4|Time 1|Time 3/2|Time 2|Time 3|Time 4", -1
    };
    qdParameterTypeString param2 { "HP 1|HP 2|HP 3|HP 4|HP 5|HP 6|HP 7|HP 8|HP 9", -1 };
    // No row below names the types from here on, yet they occupy numbers 4 to 18 for anything that
    // addresses this group by number.
    qdParameterTypeExp unused4 { 10.0f, 0.1f, "", nullptr };
    qdParameterTypeExp unused5 { 300.0f, 20000.0f, "", nullptr };
    qdParameterTypeExp unused6 { 1.0f, 20.0f, "Hz", nullptr };
    qdParameterTypeString unused7 { "Chop Off|Chop 1/32|Chop 1/16|Chop 1/8|Chop 1/4|Chop 1/3|Chop 1/2|Chop 3/4|Chop 1",
                                    -1 };
    qdParameterTypeString unused8 {
        "0.25 secs|0.5 secs|1 sec|1.5 secs|2 sec|4 sec|6 sec|8 sec|10 sec|12 secs|15 secs|20 secs", -1
    };
    qdParameterTypeString unused9 { "0.25 secs|0.5 secs|1 sec|1.5 secs|2 sec|4 sec|6 sec|8 sec|10 sec", -1 };
    qdParameterTypeString unused10 { "Rate 1/4|Rate 1/3|Rate 1/2|Rate 3/4|Rate 1|Rate 2|Rate 4", -1 };
    qdParameterTypeString unused11 {
        "Size 10%|Size 20%|Size 30%|Size 40%|Size 50%|Size 60%|Size 70%|Size 80%|Size 90%|Size 100%", -1
    };
    qdParameterTypeString unused12 { "Dec 10%|Dec 20%|Dec 30%|Dec 40%|Dec 50%|Dec 60%|Dec 70%|Dec 80%|Dec 90%|Dec 100%",
                                     -1 };
    qdParameterTypeString unused13 { "Pump 0|Pump 1|Pump 2|Pump 3|Pump 4|Pump 5|Pump 6|Pump 7|Pump 8|Pump 9|Pump 10", -1 };
    qdParameterTypeString unused14 { "0.5|1.0|1.5|2.0|2.0|3.0|4.0|5.0|6.0", -1 };
    qdParameterTypeString unused15 { "Rate 1/8|Rate 1/4|Rate 1/3|Rate 1/2|Rate 3/4|Rate 1|Rate 2|Rate 4", -1 };
    qdParameterTypeString unused16 { "Pump Off|Pump 1/8|Pump 1/4|Pump 1/3|Pump 1/2|Pump 3/4|Pump 1|Pump 2|Pump 4", -1 };
    qdParameterTypeString unused17 {
        "Offs -1/2|Offs -1/3|Offs -1/4|Offs -1/8|Offs -1/16|Offs 0|Offs 1/16|Offs 1/8|Offs 1/4|Offs 1/3|Offs 1/2", -1
    };
    qdParameterTypeString unused18 {
        "Del 0ms|Del 10ms|Del 20ms|Del 30ms|Del 40ms|Del 50ms|Del 60ms|Del 70ms|Del 80ms|Del 90ms|Del 100ms", -1
    };

    // Type number n is entry n - 1, so own (3) yields param2. A nineteenth entry would not
    // compile, but a dropped one would leave a null pointer at the end.
    const qdParameterType* const list[18] { &mode,     &param1,   &param2,   &unused4,  &unused5,  &unused6,
                                            &unused7,  &unused8,  &unused9,  &unused10, &unused11, &unused12,
                                            &unused13, &unused14, &unused15, &unused16, &unused17, &unused18 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    // Static rows are filled on the first call only. Later calls set up own and E again but reuse
    // these rows.
    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (1)),     row (1, "On", "On", 0.0f, E (1)),
        row (2, "Depth", "Depth", 0.0f, E (3)),     row (3, "Param1", "Param1", 0.5f, own (2)),
        row (4, "Param2", "Param2", 0.0f, own (3)), row (5, "Fader", "Fader", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace performanceReverb

constinit const SourceGroup performanceReverbGroup { 115, "PerformanceReverb", &performanceReverb::types,
                                                     &performanceReverb::tables };
} // namespace Halden::T4M::catalogue
