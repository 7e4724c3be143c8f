/*
 * Defines the vocal harmonizer's eighteen own types and a compile-time list of 46 rows that gives
 * each control an id and a type. Unlike a table built from full row entries, each listed row names
 * its type by a group address and a one-based number, so rows can mix this group's types with
 * those of effectBaseGroup. tables() builds the types first, then turns the list into one static
 * table. The group object at the end makes both functions reachable.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>

// Vocal harmonizer.
namespace Halden::T4M::catalogue
{
namespace vocalHarmonizer
{
namespace
{
// The list at the end holds addresses of this object's own members, so a copied Types would still
// point into the original.
struct Types
{
    qdParameterTypeExp smooth { 5.0f, 200.0f, "ms", "%.0f" };
    qdParameterTypeString range { "Very Low|Low|Mid|High|Very High", -1 };
    // Names start at A and not at C, so C is at zero-based position 3. Both Key and RootOctSplit
    // use this type.
    qdParameterTypeString key { "A|A#|B|C|C#|D|D#|E|F|F#|G|G#", -1 };
    qdParameterTypeString scale {
        "Major|Minor|Harm Min|Melo Min|Dorian|Phrygian|Lydian|Mixo|Locrian|Chromatic|Penta|Maj Triad|Min Triad|Root", -1
    };
    qdParameterTypeFloat reference { "%.1f", "Hz", 420.0f, 460.0f };
    qdParameterTypeString mode1 { "Scale|Chroma|Fixed", -1 };
    // Fifteen intervals run from highest to lowest, with Unison in the middle at zero-based
    // position 7. All four Note rows share the list.
    qdParameterTypeString note1 { "Oct+|7th+|6th+|5th+|4th+|3rd+|2nd+|Unison|7th-|6th-|5th-|4th-|3rd-|2nd-|Oct-", -1 };
    qdParameterTypeString unused8 { "Highest|Higher|High|Unison|Low|Lower|Lowest", -1 };
    qdParameterTypeString unused9 {
        "+24|+23|+22|+21|+20|+19|+18|+17|+16|+15|+14|+13|+12|+11|+10|+9|+8|+7|+6|+5|+4|+3|+2|+1|0|-1|-2|-3|-4|-5|-6|-7|"
        "-8|-9|-10|-11|-12|-13|-14|-15|-16|-17|-18|-19|-20|-21|-22|-23|-24",
        -1
    };
    qdParameterTypeString unused10 {
        "+24|+23|+22|+21|+20|+19|+18|+17|+16|+15|+14|+13|+12|+11|+10|+9|+8|+7|+6|+5|+4|+3|+2|+1|0|-1|-2|-3|-4|-5|-6|-7-"
        "|-8|-9|-10|-11|-12|-13|-14|-15|-16|-17|-18|-19|-20|-21|-22|-23|-24",
        -1
    };
    qdParameterTypeString unused11 {
        "G#6|G6|F#6|F6|E6|D#6|D6|C#6|C6|B5|A#5|A5|G#5|G5|F#5|F5|E5|D#5|D5|C#5|C5|B4|A#4|A4|G#4|G4|F#4|F4|E4|D#4|D4|C#4|"
        "C4|B3|A#3|A3|G#3|G3|F#3|F3|E3|D#3|D3|C#3|C3|B2|A#2|A2|G#2|G2|F#2|F2|E2|D#2|D2|C#2|C2|B1|A#1|A1|G#1|G1",
        -1
    };
    qdParameterTypeFloat formant1 { "%.1f", "", -7.0f, 7.0f };
    qdParameterTypeSquared delay1 { "%.1f", "ms", 0.0f, 1000.0f };
    qdParameterTypeString unused14 {
        "0|1/64|1/32T|1/64D|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/2T|1/4D|1/2|5/8|3/4|7/8|4/4", -1
    };
    // One gain range serves the high, mid and low bands through type number 15; only the band
    // frequencies have separate types.
    qdParameterTypeFloat eqHigh { "%.1f", "dB", -12.0f, 12.0f };
    // The three frequency ranges overlap: low reaches 800 Hz while mid starts at 200, and mid
    // reaches 4000 Hz while high starts at 1000. The ranges alone do not keep the bands in order.
    qdParameterTypeFloat eqHighF { "%.0f", "Hz", 1000.0f, 20000.0f };
    qdParameterTypeFloat eqMidF { "%.0f", "Hz", 200.0f, 4000.0f };
    qdParameterTypeFloat eqLowF { "%.0f", "Hz", 20.0f, 800.0f };

    // Listed rows count from one here, so 12 means formant1 and 18 means eqLowF. Inserting,
    // removing or moving an entry renumbers those after it, and the compiler will not notice.
    const qdParameterType* const list[18] { &smooth, &range,    &key,     &scale,    &reference, &mode1,
                                            &note1,  &unused8,  &unused9, &unused10, &unused11,  &formant1,
                                            &delay1, &unused14, &eqHigh,  &eqHighF,  &eqMidF,    &eqLowF };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Range", &vocalHarmonizerGroup, 2 },
    { "Key", &vocalHarmonizerGroup, 3 },
    { "Scale", &vocalHarmonizerGroup, 4 },
    { "TimeHumanize", &effectBaseGroup, 3 },
    { "TuneHumanize", &effectBaseGroup, 3 },
    { "Smooth", &vocalHarmonizerGroup, 1 },
    { "Reference", &vocalHarmonizerGroup, 5 },
    { "Sync", &effectBaseGroup, 1 },
    { "RootOctSplit", &vocalHarmonizerGroup, 3 },
    { "LeadVol", &effectBaseGroup, 6 },
    { "HarmVol", &effectBaseGroup, 6 },
    { "On1", &effectBaseGroup, 1 },
    { "On2", &effectBaseGroup, 1 },
    { "On3", &effectBaseGroup, 1 },
    { "On4", &effectBaseGroup, 1 },
    { "Mode1", &vocalHarmonizerGroup, 6 },
    { "Mode2", &vocalHarmonizerGroup, 6 },
    { "Mode3", &vocalHarmonizerGroup, 6 },
    { "Mode4", &vocalHarmonizerGroup, 6 },
    { "Note1", &vocalHarmonizerGroup, 7 },
    { "Note2", &vocalHarmonizerGroup, 7 },
    { "Note3", &vocalHarmonizerGroup, 7 },
    { "Note4", &vocalHarmonizerGroup, 7 },
    { "Vol1", &effectBaseGroup, 6 },
    { "Vol2", &effectBaseGroup, 6 },
    { "Vol3", &effectBaseGroup, 6 },
    { "Vol4", &effectBaseGroup, 6 },
    { "Pan1", &effectBaseGroup, 11 },
    { "Pan2", &effectBaseGroup, 11 },
    { "Pan3", &effectBaseGroup, 11 },
    { "Pan4", &effectBaseGroup, 11 },
    { "Formant1", &vocalHarmonizerGroup, 12 },
    { "Formant2", &vocalHarmonizerGroup, 12 },
    { "Formant3", &vocalHarmonizerGroup, 12 },
    { "Formant4", &vocalHarmonizerGroup, 12 },
    { "Delay1", &vocalHarmonizerGroup, 13 },
    { "Delay2", &vocalHarmonizerGroup, 13 },
    { "Delay3", &vocalHarmonizerGroup, 13 },
    { "Delay4", &vocalHarmonizerGroup, 13 },
    { "EQOn", &effectBaseGroup, 1 },
    { "EQHigh", &vocalHarmonizerGroup, 15 },
    { "EQHighF", &vocalHarmonizerGroup, 16 },
    { "EQMid", &vocalHarmonizerGroup, 15 },
    { "EQMidF", &vocalHarmonizerGroup, 17 },
    { "EQLow", &vocalHarmonizerGroup, 15 },
    { "EQLowF", &vocalHarmonizerGroup, 18 },
};
// The total is 11 general rows, seven controls for each of four voices (28) and 7 EQ rows. A
// control added for every voice raises it to 50.
static_assert (std::size (listedRows) == 46);

TableList tables()
{
    // The result is not needed; the call gets this group's types built before the table is made
    // from rows that name them only by group and number.
    types();

    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace vocalHarmonizer

// constinit makes the build fail if this needs run-time initialisation, so the group is ready
// before any dynamic initialiser runs. Storing the two function addresses builds no types or
// tables.
constinit const SourceGroup vocalHarmonizerGroup { 105, "VocalHarmonizer", &vocalHarmonizer::types,
                                                   &vocalHarmonizer::tables };
} // namespace Halden::T4M::catalogue
