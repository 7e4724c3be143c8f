/*
 * Describes the 79 parameters of a delay effect that also has distortion, two modulators, pitch,
 * reverb, compressor, EQ and output sections. The group owns 40 value types, and the constant row
 * list picks from them or from effectBaseGroup by group and number. tables() has the own types
 * built, then lets a ListedTable turn the rows into the single table it returns. Two orders must
 * hold: the type list, because rows refer to its positions, and the row list, because a row's
 * position is its index.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/TimeParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cmath>
#include <iterator>

// Delay with distortion, two modulators, reverb and compressor sections.
namespace Halden::T4M::catalogue
{
namespace sMDelay
{
namespace
{
struct Types
{
    // The last argument is the natural logarithm of the ratio of the two limits before it: 0.1 /
    // 0.00001 = 10000. Changing either limit means changing the logarithm too.
    qdParameterTypeCompAttackSM compAttack { "%.2f", "ms", 0.0f, 0.8f, 0.00001f, 0.1f, std::log (10000.0f) };
    // The same relation holds here: 10 / 0.01 = 1000, so the logarithm is taken of 1000.
    qdParameterTypeCompReleaseSM compRelease { "%.0f", "ms", 0.4f, 0.8f, 0.01f, 10.0f, std::log (1000.0f) };
    ParameterInfo_SM_DelayTime time { "%.1f", "ms", 1.0f, 4000.0f };
    // Given in millihertz, this covers 0.01 to 5 Hz, while mod2Rate below is given in hertz and
    // reaches 10.
    qdParameterTypeSMLFORate fdbkLFORate { 10.0f, 5000.0f, "mHz", "%.0f" };
    qdParameterTypeSMQ eqMidQ { "%.2f", nullptr, 0.5f, 10.0f };
    qdParameterTypeLimThresh outLimit { "%.1f", "dB", -12.0f, 12.0f };
    // Not named by any row, like numbers 15, 18, 19, 32 and 33. They must stay in the list because
    // types with higher numbers are in use behind them.
    qdParameterTypeString unused7 { "32|16T|32D|16|8T|16D|8|4T|8D|1|2T|4D|2/4|5/8|3/4|7/8|4/4|5/4|6/4|8/4", -1 };
    // Ten on/off rows share this type, among them Sync and EQOn. PitchOn and CompOn do not: they
    // use type 1 of effectBaseGroup, so a change here would not reach them.
    qdParameterTypeOnOff driveOn { "%d", nullptr, 0, 1 };
    qdParameterTypeExp fdbkResoFreq { 100.0f, 10000.0f, "Hz", nullptr };
    // Serves both the Low and the High row, with a range of 12 dB each way.
    qdParameterTypeFloat low { "%.1f", "dB", -12.0f, 12.0f };
    // Serves the low, mid and high EQ gains, whose range of 15 dB is wider than that of the Low
    // and High rows.
    qdParameterTypeCutBoost eqLowGain { "%+.1f", "dB", -15.0f, 15.0f };
    // This type and lp each serve two rows, one for the output filter and one for the feedback
    // filter (HP and FdbkHP, LP and FdbkLP).
    qdParameterTypeExp hp { 20.0f, 6000.0f, "Hz", nullptr };
    qdParameterTypeExp lp { 200.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypeFloat feedback { "%.0f", "%", 0.0f, 150.0f };
    qdParameterTypeFloat unused15 { "%.0f", "ms", 0.0f, 50.0f };
    // A single label leaves only one choice, so the Mod1Drift row has nothing to select between.
    qdParameterTypeString mod1Drift { "-", -1 };
    qdParameterTypeString tapMode { "Single|Dual|Cross", -1 };
    qdParameterTypeStyleMix unused18 { "F", "S" };
    qdParameterTypeExp unused19 { 0.1f, 20.0f, "s", nullptr };
    qdParameterTypeString spaceMode { "Dense|Gritty|Loose|Roomy|Boxy|Cramped|Tiny|Nano", -1 };
    // Adjacent string literals are joined without a separator, so the space that ends a piece
    // belongs to a label: "Reso " and "Low" become "Reso Low". The joined text holds 24 labels.
    qdParameterTypeString fdbkSetup {
        "Flat|Tape Low|Tape Low Mid|Tape Mid|Tape High Mid|Tape High|EQ Low|EQ Low Mid|EQ Mid|EQ High Mid|EQ High|Reso "
        "Low|Reso Low Mid|Reso Mid|Reso High Mid|Reso High|Dist Low|Dist Low Mid|Dist Mid|Dist High Mid|Dist "
        "High|Highpass Low|Highpass Mid|Highpass High",
        -1
    };
    qdParameterTypeString compRouting { "Mix|Sidechain|Del+Rev", -1 };
    qdParameterTypeString pitchInterval { "Oct High|Oct Low|Minor|Minor Low|Major|Major Low|Fifth|Fifth Low", -1 };
    qdParameterTypeString pitchPosition { "Reverb|Del & Rev", -1 };
    qdParameterTypeString pitchMode { "Notes|Bass|Perc|Chords|Textures", -1 };
    // Used by DistSplitHP and DistSplitLP alike, so both split points have the same range.
    qdParameterTypeExp distSplitHP { 5.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypeExp distSmooth { 1000.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypeString distModel { "Amp Classic|Amp Heavy|Tubes|Transformer|Vinyl|Speaker|Diodes|Synth|Digital", -1 };
    qdParameterTypeString mod1Mode { "Flutter|Wow|Tremolo|Auto-Pan", -1 };
    qdParameterTypeString mod2Mode { "Chorus|Multi-Chorus|Phaser|Flanger", -1 };
    qdParameterTypeFloat mod1Rate { "%.2f", "Hz", 0.5f, 20.0f };
    qdParameterTypeFloat unused32 { "%.2f", "Hz", 0.1f, 4.0f };
    qdParameterTypeExp unused33 { 0.25f, 13.0f, "Hz", "%.2f" };
    qdParameterTypeLfoRate mod2Rate { 0.01f, 10.0f, "Hz" };
    // Here too some labels run across the line breaks, such as "Boom Box 2" and "Phone Handset".
    // There are 32 labels, with "MANUAL" first.
    qdParameterTypeString eqMode {
        "MANUAL|Amp Bass 1|Amp Bass 2|Amp Guitar 1|Amp Guitar 2|Dance Mix|Earbuds New|Earbuds Old|Boom Box 1|Boom Box "
        "2|Gramophone 1|Gramophone 2|Headphones 1|Headphones 2|Into The Pale|Low & Soft|Megaphone 1|Megaphone 2|Phone "
        "Handset|Phone Mobile|Radio Transistor 1|Radio Transistor 2|Radio Tube 1|Radio Tube 2|Speaker Old 1|Speaker "
        "Old 2|Speaker Old 3|Studio Large|Studio Medium|Studio Old|Studio Small|Studio Tiny",
        -1
    };
    qdParameterTypeExp eqLowFreq { 20.0f, 1000.0f, "Hz", nullptr };
    qdParameterTypeExp eqMidFreq { 40.0f, 16000.0f, "Hz", nullptr };
    qdParameterTypeExp eqHighFreq { 2000.0f, 20000.0f, "Hz", nullptr };
    qdParameterTypedB outGain { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    qdParameterTypeSquared spacePreDel { "%.0f", "ms", 0.0f, 250.0f };

    // Numbers count from 1 across the lines, seven to a line for the first five: driveOn opens the
    // second line as 8, and spacePreDel closes the list as 40. New types belong at the end, with
    // the bound raised, so that existing numbers keep their meaning.
    const qdParameterType* const list[40] {
        &compAttack,  &compRelease,   &time,          &fdbkLFORate, &eqMidQ,      &outLimit,   &unused7,
        &driveOn,     &fdbkResoFreq,  &low,           &eqLowGain,   &hp,          &lp,         &feedback,
        &unused15,    &mod1Drift,     &tapMode,       &unused18,    &unused19,    &spaceMode,  &fdbkSetup,
        &compRouting, &pitchInterval, &pitchPosition, &pitchMode,   &distSplitHP, &distSmooth, &distModel,
        &mod1Mode,    &mod2Mode,      &mod1Rate,      &unused32,    &unused33,    &mod2Rate,   &eqMode,
        &eqLowFreq,   &eqMidFreq,     &eqHighFreq,    &outGain,     &spacePreDel
    };
};

// Row pointers and later callers agree on the same type objects only because builtOnce is relied
// on to return one lasting object for this Types.
TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "DriveOn", &sMDelayGroup, 8 },
    { "DistModel", &sMDelayGroup, 28 },
    { "DistMasterDrive", &effectBaseGroup, 3 },
    { "DistMix", &effectBaseGroup, 3 },
    { "DistSplitHP", &sMDelayGroup, 26 },
    { "DistSplitLP", &sMDelayGroup, 26 },
    { "DistSmooth", &sMDelayGroup, 27 },
    { "Mod1On", &sMDelayGroup, 8 },
    { "Mod1Mode", &sMDelayGroup, 29 },
    { "Mod1Rate", &sMDelayGroup, 31 },
    { "Mod1Drift", &sMDelayGroup, 16 },
    { "Mod1Stereo", &effectBaseGroup, 3 },
    { "Mod1Depth", &effectBaseGroup, 3 },
    { "Mod2On", &sMDelayGroup, 8 },
    { "Mod2Mode", &sMDelayGroup, 30 },
    { "Mod2Rate", &sMDelayGroup, 34 },
    { "Mod2Mix", &effectBaseGroup, 3 },
    { "Mod2Stereo", &effectBaseGroup, 3 },
    { "Mod2Fdbk", &effectBaseGroup, 3 },
    { "Mod2Depth", &effectBaseGroup, 3 },
    { "PitchOn", &effectBaseGroup, 1 },
    { "PitchInterval", &sMDelayGroup, 23 },
    { "PitchMode", &sMDelayGroup, 25 },
    { "PitchDepth", &effectBaseGroup, 3 },
    { "PitchPosition", &sMDelayGroup, 24 },
    { "DelOn", &sMDelayGroup, 8 },
    { "TapMode", &sMDelayGroup, 17 },
    { "Sync", &sMDelayGroup, 8 },
    { "Time", &sMDelayGroup, 3 },
    { "Time2", &sMDelayGroup, 3 },
    { "TapWidth", &effectBaseGroup, 3 },
    { "Feedback", &sMDelayGroup, 14 },
    { "FdbkSetup", &sMDelayGroup, 21 },
    { "FdbkResetOn", &sMDelayGroup, 8 },
    { "FdbkResetThresh", &effectBaseGroup, 3 },
    { "RevOn", &sMDelayGroup, 8 },
    { "SpaceMode", &sMDelayGroup, 20 },
    { "SpaceTime", &effectBaseGroup, 3 },
    { "SpaceDamp", &effectBaseGroup, 4 },
    { "SpacePreDel", &sMDelayGroup, 40 },
    { "EnvFdbkOn", &sMDelayGroup, 8 },
    { "EnvFdbk", &effectBaseGroup, 4 },
    { "EnvMixOn", &sMDelayGroup, 8 },
    { "EnvMix", &effectBaseGroup, 4 },
    { "Low", &sMDelayGroup, 10 },
    { "High", &sMDelayGroup, 10 },
    { "HP", &sMDelayGroup, 12 },
    { "LP", &sMDelayGroup, 13 },
    { "Balance", &effectBaseGroup, 11 },
    { "Width", &effectBaseGroup, 3 },
    { "CompOn", &effectBaseGroup, 1 },
    { "CompAttack", &sMDelayGroup, 1 },
    { "CompRelease", &sMDelayGroup, 2 },
    { "CompDepth", &effectBaseGroup, 3 },
    { "CompRouting", &sMDelayGroup, 22 },
    { "DelOutMix", &effectBaseGroup, 3 },
    { "RevOutMix", &effectBaseGroup, 3 },
    { "CombinedMix", &effectBaseGroup, 3 },
    { "EQOn", &sMDelayGroup, 8 },
    { "EQMode", &sMDelayGroup, 35 },
    { "EQDepth", &effectBaseGroup, 3 },
    { "EQLowGain", &sMDelayGroup, 11 },
    { "EQLowFreq", &sMDelayGroup, 36 },
    { "EQMidGain", &sMDelayGroup, 11 },
    { "EQMidFreq", &sMDelayGroup, 37 },
    { "EQMidQ", &sMDelayGroup, 5 },
    { "EQHighGain", &sMDelayGroup, 11 },
    { "EQHighFreq", &sMDelayGroup, 38 },
    { "OutWidth", &effectBaseGroup, 3 },
    { "OutGain", &sMDelayGroup, 39 },
    { "OutLimit", &sMDelayGroup, 6 },
    { "FdbkHP", &sMDelayGroup, 12 },
    { "FdbkLP", &sMDelayGroup, 13 },
    { "FdbkFilterReso", &effectBaseGroup, 3 },
    { "FdbkResoFreq", &sMDelayGroup, 9 },
    { "FdbkLFO", &effectBaseGroup, 3 },
    { "FdbkLFORate", &sMDelayGroup, 4 },
    { "FdbkDist", &effectBaseGroup, 3 },
    { "FdbkComp", &effectBaseGroup, 3 },
};
// Indices run from DriveOn at 0 to FdbkComp at 78. The eight rows from FdbkHP on sit at 71 to 78,
// apart from the other feedback rows. Moving them up beside Feedback would keep the count, and so
// pass this check, yet shift every index in between.
static_assert (std::size (listedRows) == 79);

TableList tables()
{
    // Called for its effect alone, so that the 40 type objects exist before the ListedTable is
    // made from rows that number them.
    types();

    // Static, so the ListedTable is made once and outlives the call, along with whatever the
    // returned table refers to inside it.
    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace sMDelay

// Constant initialisation is possible because only function addresses are stored. The std::log
// calls in Types run later, when the types are built.
constinit const SourceGroup sMDelayGroup { 117, "SMDelay", &sMDelay::types, &sMDelay::tables };
} // namespace Halden::T4M::catalogue
