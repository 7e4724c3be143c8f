/*
 * Describes a delay with fourteen shared parameters followed by eight identical blocks of tap
 * parameters. Rows are compile-time data that name a source group and a type number within it, so
 * a row can borrow a type from the effect base group as easily as from this one. On request,
 * tables() first calls types(), then builds one table from the rows and keeps it for later calls.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>

// Eight-tap filtered delay.
namespace Halden::T4M::catalogue
{
namespace filterTapDelay
{
namespace
{
// One set of tap1 types serves all eight taps: changing the bounds of tap1Cutoff changes
// Tap1Cutoff through Tap8Cutoff together.
struct Types
{
    FilterTapDelay::qdParameterTypeFbkDel feedbackDelay { 0.05f, 4.0f, "s", nullptr };
    qdParameterTypeExp masterDelay { 0.05f, 4.0f, "s", nullptr };
    qdParameterTypeString unused3 { "16|8T|16D|8|4T|8D|4|2T|4D|2|1T|3/4|4/4|5/4|6/4|7/4|8/4", -1 };
    // Entries 0 to 16 match the list above and Linked is added last at 17, so an index below 17
    // means the same note length in both.
    qdParameterTypeString unused4 { "16|8T|16D|8|4T|8D|4|2T|4D|2|1T|3/4|4/4|5/4|6/4|7/4|8/4|Linked", -1 };
    qdParameterTypeString tap1Filter { "Off|Lowpass|Bandpass|Highpass", -1 };
    qdParameterTypeString modMode { "Off|Sine|Square|S&H|Saw|Pitch", -1 };
    qdParameterTypePower modRate { "%.3f", "Hz", 0.0f, 50.0f, 4.0f };
    qdParameterTypeFloat unused8 { "%+.2f", nullptr, -12.0f, 12.0f };
    qdParameterTypeFloat tap1Delay { "%.2f", "%", 0.0f, 100.0f };
    qdParameterTypeString tap1Phase { "+|-", -1 };
    qdParameterTypeExp tap1Cutoff { 40.0f, 16000.0f, "Hz", nullptr };

    // Rows count from 1 in this list: number 5 is tap1Filter and 11 is tap1Cutoff. The unused
    // entries hold places 3, 4 and 8; taking one out would shift each later number, and the rows
    // would point at the wrong types.
    const qdParameterType* const list[11] { &feedbackDelay, &masterDelay, &unused3,   &unused4,   &tap1Filter, &modMode,
                                            &modRate,       &unused8,     &tap1Delay, &tap1Phase, &tap1Cutoff };
};

TypeList types()
{
    // The list holds addresses of its sibling members, so it is valid only while the Types object
    // stays where it was built; a copy would still point into the original.
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Sync", &effectBaseGroup, 1 },
    { "MasterDelay", &filterTapDelayGroup, 2 },
    { "Feedback", &effectBaseGroup, 3 },
    { "FeedbackDelay", &filterTapDelayGroup, 1 },
    { "LowCut", &effectBaseGroup, 13 },
    { "HighCut", &effectBaseGroup, 14 },
    { "ModMode", &filterTapDelayGroup, 6, 0, 2 },
    { "ModRate", &filterTapDelayGroup, 7 },
    { "ModDepth", &effectBaseGroup, 4 },
    { "MasterCutoff", &effectBaseGroup, 4 },
    { "CutoffRate", &effectBaseGroup, 12 },
    { "CutoffDepth", &effectBaseGroup, 3 },
    { "MasterReso", &effectBaseGroup, 4 },
    { "Mix", &effectBaseGroup, 3 },
    { "Tap1", &effectBaseGroup, 1 },
    { "Tap1Delay", &filterTapDelayGroup, 9 },
    { "Tap1Level", &effectBaseGroup, 7 },
    { "Tap1Phase", &filterTapDelayGroup, 10 },
    { "Tap1Pan", &effectBaseGroup, 11 },
    { "Tap1Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap1Cutoff", &filterTapDelayGroup, 11 },
    { "Tap1Reso", &effectBaseGroup, 3 },
    { "Tap2", &effectBaseGroup, 1 },
    { "Tap2Delay", &filterTapDelayGroup, 9 },
    { "Tap2Level", &effectBaseGroup, 7 },
    { "Tap2Phase", &filterTapDelayGroup, 10 },
    { "Tap2Pan", &effectBaseGroup, 11 },
    { "Tap2Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap2Cutoff", &filterTapDelayGroup, 11 },
    { "Tap2Reso", &effectBaseGroup, 3 },
    { "Tap3", &effectBaseGroup, 1 },
    { "Tap3Delay", &filterTapDelayGroup, 9 },
    { "Tap3Level", &effectBaseGroup, 7 },
    { "Tap3Phase", &filterTapDelayGroup, 10 },
    { "Tap3Pan", &effectBaseGroup, 11 },
    { "Tap3Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap3Cutoff", &filterTapDelayGroup, 11 },
    { "Tap3Reso", &effectBaseGroup, 3 },
    { "Tap4", &effectBaseGroup, 1 },
    { "Tap4Delay", &filterTapDelayGroup, 9 },
    { "Tap4Level", &effectBaseGroup, 7 },
    { "Tap4Phase", &filterTapDelayGroup, 10 },
    { "Tap4Pan", &effectBaseGroup, 11 },
    { "Tap4Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap4Cutoff", &filterTapDelayGroup, 11 },
    { "Tap4Reso", &effectBaseGroup, 3 },
    { "Tap5", &effectBaseGroup, 1 },
    { "Tap5Delay", &filterTapDelayGroup, 9 },
    { "Tap5Level", &effectBaseGroup, 7 },
    { "Tap5Phase", &filterTapDelayGroup, 10 },
    { "Tap5Pan", &effectBaseGroup, 11 },
    { "Tap5Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap5Cutoff", &filterTapDelayGroup, 11 },
    { "Tap5Reso", &effectBaseGroup, 3 },
    { "Tap6", &effectBaseGroup, 1 },
    { "Tap6Delay", &filterTapDelayGroup, 9 },
    { "Tap6Level", &effectBaseGroup, 7 },
    { "Tap6Phase", &filterTapDelayGroup, 10 },
    { "Tap6Pan", &effectBaseGroup, 11 },
    { "Tap6Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap6Cutoff", &filterTapDelayGroup, 11 },
    { "Tap6Reso", &effectBaseGroup, 3 },
    { "Tap7", &effectBaseGroup, 1 },
    { "Tap7Delay", &filterTapDelayGroup, 9 },
    { "Tap7Level", &effectBaseGroup, 7 },
    { "Tap7Phase", &filterTapDelayGroup, 10 },
    { "Tap7Pan", &effectBaseGroup, 11 },
    { "Tap7Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap7Cutoff", &filterTapDelayGroup, 11 },
    { "Tap7Reso", &effectBaseGroup, 3 },
    { "Tap8", &effectBaseGroup, 1 },
    { "Tap8Delay", &filterTapDelayGroup, 9 },
    { "Tap8Level", &effectBaseGroup, 7 },
    { "Tap8Phase", &filterTapDelayGroup, 10 },
    { "Tap8Pan", &effectBaseGroup, 11 },
    { "Tap8Filter", &filterTapDelayGroup, 5, 0, 2 },
    { "Tap8Cutoff", &filterTapDelayGroup, 11 },
    { "Tap8Reso", &effectBaseGroup, 3 },
};
// Fourteen shared rows plus eight taps of eight rows give 78. Tap n starts at index 14 + 8 * (n -
// 1), so Tap3 is at 30 and Tap3Cutoff at 36. A lost or doubled row stops the build, though a swap
// of two rows does not.
static_assert (std::size (listedRows) == 78);

TableList tables()
{
    types();

    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace filterTapDelay

// constinit makes the compiler reject run-time initialisation, so this object and its function
// pointers are ready before any dynamic start-up code runs.
constinit const SourceGroup filterTapDelayGroup { 49, "FilterTapDelay", &filterTapDelay::types, &filterTapDelay::tables };
} // namespace Halden::T4M::catalogue
