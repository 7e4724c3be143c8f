/*
 * Describes a performance delay with six rows, backed by eighteen types of its own and the
 * standard effect set. The local types are mostly choice lists, several being near variants of one
 * another with different lengths. Rows refer to types by position: Mode, Param1 and Param2 take
 * local types 1, 2 and 9, and the others take standard ones.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// One-knob performance delay modes.
namespace Halden::T4M::catalogue
{
namespace performanceDelay
{
namespace
{
struct Types
{
    qdParameterTypeString mode {
        "Echo|Time Sweep|Ducking Echo|Echo Out|Fill Out|Spiral|Duck Down|Scale Down|Scale Ride|Helix|Helix Out|Roll", -1
    };
    // The longest of four related time lists, with 12 entries. The next three begin at 1/16, so
    // the same index means different times: 9 is "Time 2" here, "Time 3" in unused3 and "Time 4"
    // in unused4, while unused5 ends at index 8.
    qdParameterTypeString param1 {
        "Time 1/32|Time 1/16|Time 1/8|Time 1/4|Time 1/3|Time 1/2|Time 3/4|Time 1|Time 3/2|Time 2|Time 3|Time 4", -1
    };
    qdParameterTypeString unused3 {
        "Time 1/16|Time 1/8|Time 1/4|Time 1/3|Time 1/2|Time 3/4|Time 1|Time 3/2|Time 2|Time 3|Time 4", -1
    };
    qdParameterTypeString unused4 {
        "Time 1/16|Time 1/8|Time 1/4|Time 1/3|Time 1/2|Time 3/4|Time 1|Time 3/2|Time 2|Time 4", -1
    };
    qdParameterTypeString unused5 { "Time 1/16|Time 1/8|Time 1/4|Time 1/3|Time 1/2|Time 3/4|Time 1|Time 3/2|Time 2", -1 };
    qdParameterTypeString unused6 { "Scl Maj|Scl Min|Scl Whole|Scl Penta", -1 };
    // "Scl Penta" is index 4 here but 3 in the previous list, because two octave entries replace
    // "Scl Whole".
    qdParameterTypeString unused7 { "Scl Maj|Scl Min|Scl Oct1|Scl Oct2|Scl Penta", -1 };
    qdParameterTypeString unused8 {
        "Patt 1|Patt 2|Patt 3|Patt 4|Patt 5|Patt 6|Patt 7|Patt 8|Patt 9|Patt 10(T)|Patt 11(T)|Patt 12(T)|Patt 13(T)", -1
    };
    qdParameterTypeString param2 { "1|2|3|4|5|6|7|8|9", -1 };
    qdParameterTypeString unused10 { "Length 1|Length 2|Length 3|Length 4|Length 5|Length 6|Length 7|Length 8|Length 9",
                                     -1 };
    // With "Choke Off" at 0, the index equals the choke number.
    qdParameterTypeString unused11 { "Choke Off|Choke 1|Choke 2|Choke 3|Choke 4|Choke 5|Choke 6|Choke 7|Choke 8", -1 };
    qdParameterTypeString unused12 { "HPF 1|HPF 2|HPF 3|HPF 4|HPF 5|HPF 6|HPF 7|HPF 8|HPF 9", -1 };
    qdParameterTypeString unused13 { "1|2|3|4|5|6|7|8", -1 };
    qdParameterTypeString unused14 { "1|2|3|4|5|6|7|8|9|10", -1 };
    qdParameterTypeString unused15 { "Reso Low|Reso Mid|Reso High", -1 };
    qdParameterTypeString unused16 { "1 Bar|2 Bars|3/4 Bars", -1 };
    qdParameterTypeString unused17 { "--", -1 };
    // The unit is part of the format text itself.
    qdParameterTypeExp unused18 { 2.0f, 4000.0f, "", "%.0f ms" };

    // param2 stands ninth, and the Param2 row depends on that by using own (9). Moving or removing
    // an earlier entry would silently give that row another type.
    const qdParameterType* const list[18] { &mode,     &param1,   &unused3,  &unused4,  &unused5,  &unused6,
                                            &unused7,  &unused8,  &param2,   &unused10, &unused11, &unused12,
                                            &unused13, &unused14, &unused15, &unused16, &unused17, &unused18 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Both lookups are made before the static rows, whose initialisers take pointers from them on
    // the first call.
    const NumberedTypes own { types() };
    const NumberedTypes E { standardEffectTypes() };

    static const T4ParameterInfo rows[] {
        row (0, "Mode", "Mode", 0.0f, own (1)),     row (1, "On", "On", 0.0f, E (1)),
        row (2, "Depth", "Mode", 0.0f, E (3)),      row (3, "Param1", "Param1", 0.5f, own (2)),
        row (4, "Param2", "Param2", 0.0f, own (9)), row (5, "Fader", "Fader", 1.0f, E (3)),
    };
    static const ParameterTable list[] { tableOf (rows) };
    return list;
}
} // namespace
} // namespace performanceDelay

constinit const SourceGroup performanceDelayGroup { 114, "PerformanceDelay", &performanceDelay::types,
                                                    &performanceDelay::tables };
} // namespace Halden::T4M::catalogue
