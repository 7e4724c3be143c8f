/*
 * Describes the 42 parameters of a delay with its feedback, diffusion, vibrato, envelope and EQ
 * sections. Unlike tables written with row calls, the rows here are constant data: each names a
 * group and a type number in that group, either this one or effectBaseGroup. tables() has the
 * group's own types built first, then passes the rows to a ListedTable and returns the one table
 * made from them.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>

// Delay with feedback filter, distortion, LFO and ducking.
namespace Halden::T4M::catalogue
{
namespace proDelay
{
namespace
{
struct Types
{
    ProDelay::ParameterInfo_PD_DelayTime time { "%.1f", "ms", 1.0f, 4000.0f };
    // The limits are in millihertz, so the range is 0.01 to 5 Hz.
    ProDelay::qdParameterTypeLFORate fdbkLFORate { 10.0f, 5000.0f, "mHz", "%.0f" };
    // No row names this type or numbers 10 and 11, but removing any of them would renumber the
    // types behind it. Without this one, for example, sync would become 3 and the rows asking for
    // 4 would get fdbkResoFreq.
    qdParameterTypeString unused3 { "32|16T|32D|16|8T|16D|8|4T|8D|1|2T|4D|2/4|5/8|3/4|7/8|4/4|5/4|6/4|8/4", -1 };
    // Shared by Sync and by eight further switches, from FdbkResetOn to EQOn, so a change to it
    // reaches all nine rows.
    qdParameterTypeOnOff sync { "%d", nullptr, 0, 1 };
    qdParameterTypeExp fdbkResoFreq { 100.0f, 10000.0f, "Hz", nullptr };
    qdParameterTypeExp fdbkHP { 20.0f, 6000.0f, "Hz", nullptr };
    qdParameterTypeExp fdbkLP { 200.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeString mode { "Digital|Analog", -1 };
    qdParameterTypeFloat feedback { "%.0f", "%", 0.0f, 150.0f };
    qdParameterTypeFloat unused10 { "%.0f", "ms", 0.0f, 50.0f };
    qdParameterTypeString unused11 { "-", -1 };
    qdParameterTypeString tapMode { "Single|Dual|Cross", -1 };
    qdParameterTypeFloat diffSize { "%.0f", "ms", 0.0f, 100.0f };
    qdParameterTypeStyleMix vibratoBalance { "F", "S" };
    qdParameterTypeExp envRel { 0.1f, 20.0f, "s", nullptr };
    qdParameterTypeExp eqFreq { 100.0f, 10000.0f, "Hz", "%.0f" };
    qdParameterTypeFloat eqGain { "%.1f", "dB", -12.0f, 12.0f };
    qdParameterTypeExp eqq { 0.3f, 10.0f, "", "%.1f" };
    qdParameterTypeString vibratoMode { "Wobble|Chorus|Stereo", -1 };

    // EQQ asks for 18 and EQGain for 17, which follows this order and not the order of the rows.
    const qdParameterType* const list[19] { &time,     &fdbkLFORate, &unused3,  &sync,           &fdbkResoFreq,
                                            &fdbkHP,   &fdbkLP,      &mode,     &feedback,       &unused10,
                                            &unused11, &tapMode,     &diffSize, &vibratoBalance, &envRel,
                                            &eqFreq,   &eqGain,      &eqq,      &vibratoMode };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Mode", &proDelayGroup, 8, 0, 0, "" },
    { "TapMode", &proDelayGroup, 12, 0, 0, "" },
    { "Sync", &proDelayGroup, 4, 0, 0, "" },
    { "Time", &proDelayGroup, 1, 0, 0, "" },
    { "Time2", &proDelayGroup, 1, 0, 0, "" },
    { "TapWidth", &effectBaseGroup, 3, 0, 0, "" },
    { "Feedback", &proDelayGroup, 9 },
    { "FdbkHP", &proDelayGroup, 6 },
    { "FdbkLP", &proDelayGroup, 7 },
    { "FdbkFilterReso", &effectBaseGroup, 3 },
    { "FdbkResoFreq", &proDelayGroup, 5 },
    { "FdbkLFO", &effectBaseGroup, 3 },
    { "FdbkLFORate", &proDelayGroup, 2 },
    { "FdbkDist", &effectBaseGroup, 3 },
    { "FdbkComp", &effectBaseGroup, 3 },
    { "FdbkResetOn", &proDelayGroup, 4 },
    { "FdbkResetThresh", &effectBaseGroup, 3 },
    { "DiffOn", &proDelayGroup, 4 },
    { "DiffSize", &proDelayGroup, 13 },
    { "DiffDepth", &effectBaseGroup, 3 },
    { "DiffStereo", &proDelayGroup, 4 },
    { "VibratoOn", &proDelayGroup, 4 },
    { "VibratoMode", &proDelayGroup, 19 },
    { "VibratoDepth", &effectBaseGroup, 3 },
    { "VibratoBalance", &proDelayGroup, 14 },
    { "EnvRel", &proDelayGroup, 15 },
    { "EnvMax", &effectBaseGroup, 3 },
    { "EnvTimeOn", &proDelayGroup, 4 },
    { "EnvTime", &effectBaseGroup, 4 },
    { "EnvFdbkOn", &proDelayGroup, 4 },
    { "EnvFdbk", &effectBaseGroup, 4 },
    { "EnvMixOn", &proDelayGroup, 4 },
    { "EnvMix", &effectBaseGroup, 4 },
    { "EQOn", &proDelayGroup, 4 },
    { "EQFreq", &proDelayGroup, 16 },
    { "EQQ", &proDelayGroup, 18 },
    { "EQGain", &proDelayGroup, 17 },
    { "HP", &proDelayGroup, 6 },
    { "LP", &proDelayGroup, 7 },
    { "Balance", &effectBaseGroup, 11, 0, 0, "" },
    { "Width", &effectBaseGroup, 3 },
    { "Mix", &effectBaseGroup, 3, 0, 0, "" },
};
// A row's position is its index, from Mode at 0 to Mix at 41. The check catches a row added or
// lost, but not two rows swapped.
static_assert (std::size (listedRows) == 42);

TableList tables()
{
    // The result is dropped on purpose: the call has the group's type objects built before the
    // rows that refer to them by number are processed.
    types();

    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace proDelay

// The rows above already take this object's address, which works because an included header
// declares it before it is defined here.
constinit const SourceGroup proDelayGroup { 116, "ProDelay", &proDelay::types, &proDelay::tables };
} // namespace Halden::T4M::catalogue
