/*
 * Registers the 49 value types of a synthesizer: envelope times, note lengths, name lists, pitch
 * and level ranges. Inside Types the curve arrays fill the point lists and these feed the
 * interpolated types, so the order of declaration carries the data. types() returns the finished
 * list, while tables() has no rows to give. The group constant exposes both functions.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/NameLists.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/StepSeqNoteParameterType.h"
#include "catalogue/framework/catalogue/CatalogueConstants.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>
#include <vector>

// Synthesizer voice with arpeggiator / step sequencer and measured envelope-time curves.
namespace Halden::T4M::catalogue
{
namespace stepSeqSynth
{
namespace
{
// Measured envelope-time curves: (position, seconds) pairs; several curves share one shape.
constexpr float steepCurve[] { 0.0f, 0.001f, 0.25f, 0.08f, 0.5f, 0.4f, 0.75f, 2.0f, 0.9f, 10.0f, 1.0f, 18.0f };
// Matches steepCurve up to 0.4 s at position 0.5, then climbs more slowly: 1.5 s against 2.0 s at
// 0.75 and 5.5 s against 10 s at 0.9, before both end at 18 s.
constexpr float gentleCurve[] { 0.0f, 0.001f, 0.25f, 0.08f, 0.5f, 0.4f, 0.75f, 1.5f, 0.9f, 5.5f, 1.0f, 18.0f };
// Longer than the other two at 0.25, 0.5 and 0.75 (0.2 s against 0.08 s at 0.25), and level with
// steepCurve at 0.9 and 1.0. Keep an even count of values in a curve, since an odd one would leave
// a position without its time.
constexpr float slowCurve[] { 0.0f, 0.001f, 0.25f, 0.2f, 0.5f, 0.5f, 0.75f, 3.0f, 0.9f, 10.0f, 1.0f, 18.0f };
struct Types
{
    Quad tinyA = quadOf (1.0e-6f);
    Quad tinyB = quadOf (1.0e-6f);
    // The vectors must stay above the interpolated types: members are built in declaration order,
    // and unused2 to unused10 take these vectors in their initialisers. Each vector copies its
    // whole array, 12 floats for 6 points.
    std::vector<float> pointList6 { std::begin (steepCurve), std::end (steepCurve) };
    std::vector<float> pointList7 { std::begin (gentleCurve), std::end (gentleCurve) };
    std::vector<float> pointList8 { std::begin (slowCurve), std::end (slowCurve) };
    std::vector<float> pointList9 { std::begin (steepCurve), std::end (steepCurve) };
    std::vector<float> pointList10 { std::begin (gentleCurve), std::end (gentleCurve) };
    std::vector<float> pointList11 { std::begin (gentleCurve), std::end (gentleCurve) };
    std::vector<float> pointList12 { std::begin (steepCurve), std::end (steepCurve) };
    std::vector<float> pointList13 { std::begin (gentleCurve), std::end (gentleCurve) };
    std::vector<float> pointList14 { std::begin (slowCurve), std::end (slowCurve) };
    qdParameterTypeSquared unused1 { "%.2f", "s", 0.0f, 5.0f };
    // The number in the point list's name is four higher than the one in the type's name, so
    // unused2 takes pointList6 (steep) and unused10 takes pointList14 (slow).
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused2 { pointList6, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused3 { pointList7, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused4 { pointList8, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused5 { pointList9, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused6 { pointList10, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused7 { pointList11, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused8 { pointList12, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused9 { pointList13, "s" };
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> unused10 { pointList14, "s" };
    qdParameterInterpolated<qdParameterTypeExp> unused11 { 40.0f, 20000.0f, "Hz", "%.2f" };
    qdParameterTypeInt unused12 { "%d", nullptr, 0, 12 };
    qdParameterTypeString unused13 { "Arp|Step Seq", -1 };
    qdParameterTypeString unused14 { "Playback|Record", -1 };
    qdParameterTypeInt unused15 { "%d", nullptr, 1, 126, 10 };
    qdParameterTypeInt unused16 { "%d", nullptr, 1, 15 };
    qdParameterTypeInt unused17 { "%d", nullptr, 2, 14 };
    qdParameterTypeInt unused18 { "%d", "Oct", 1, 2 };
    qdParameterTypeString unused19 { "AsPlayed|Up|Down|UpDown|UpDownRepeat|DownUp|DownUpRepeat|Random", -1 };
    qdParameterTypeString unused20 { "Default|112|0101|211|1101|201|1110|0011|102|1100", -1 };
    qdParameterTypeString unused21 { "1|2|3", -1 };
    qdParameterTypeString unused22 { "None|On Cycle", -1 };
    qdParameterTypeString unused23 { "Off|Legato|All|Poly", -1 };
    qdParameterTypeString unused24 { "Fixed Rate|Fixed Time", -1 };
    qdParameterTypeSquared unused25 { "%.2f", "s", 0.026f, 2.6f };
    qdParameterTypeSquared unused26 { "%.2f", "s", 0.0f, 5.0f };
    // Both limits are those of unused25 divided by 43/12: 2.6 / 3.5833 = 0.72558 and 0.026 /
    // 3.5833 = 0.0072558. Changing one range alone breaks this relation.
    qdParameterTypeSquared unused27 { "%.2f", "s/oct", 0.007255813f, 0.7255813f };
    qdParameterTypeOff123 unused28 { "Off", nullptr, 1, 7 };
    qdParameterTypeFloat unused29 { "%.2f", "semi", -48.0f, 48.0f };
    qdParameterTypeFloat unused30 { "%.2f", "cents", -50.0f, 50.0f };
    qdParameterTypeFloat unused31 { "%.2f", "semi", -24.0f, 24.0f };
    qdParameterTypeOnOff unused32 { "%d", nullptr, 0, 1 };
    qdParameterTypeString unused33 { "Legato|Retrigger|2|3|4|5|6|7|Poly", -1 };
    qdParameterTypePercent unused34 { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypePercent unused35 { "%.1f", "%", 0.0f, 100.0f };
    qdParameterTypeBiPercent unused36 { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeString unused37 { "Last|First|Low|High", -1 };
    qdParameterTypeString unused38 { "x1|x2|x4", -1 };
    qdParameterTypeString unused39 { "Sine|Triangle|Ramp Up|Ramp Down|Square|RND1|RND2|Pitch Stepper", -1 };
    qdParameterTypeString unused40 { "Up|Down|Both", -1 };
    qdParameterTypeInt unused41 { "%d", nullptr, 2, 14 };
    qdParameterTypeInt unused42 { "%+d", "semi", -24, 48, 12 };
    qdParameterInterpolated<qdParameterTypeVariableExp> unused43 { 0.022f, 500.0f, 10.0f, "Hz", "%.2f" };
    qdParameterTypeString unused44 { "8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16|32", -1 };
    // Has 18 names, as unused44 does, but OFF in front moves the rest along by one and 32 drops
    // off the end: index 10 is 4 in unused44 and 2T here. An index cannot be carried over from one
    // list to the other.
    qdParameterTypeString unused45 { "OFF|8/4|7/4|6/4|5/4|4/4|3/4|1T|2|4D|2T|4|8D|4T|8|16D|8T|16", -1 };
    qdParameterTypeString unused46 { "L-R|L-C-R|L-C-R-C|Random", -1 };
    qdParameterTypeString unused47 { "DADSR|LOOP|ONE-SHOT", -1 };
    qdParameterTypeString unused48 { "ADSR|LOOP|ONE-SHOT", -1 };
    ParameterTypeStringStepSeqNote unused49 { stepSeqNoteList(), -1 };

    // Entry n, counted from 1, is the member whose name ends in n. Adding or removing one in the
    // middle shifts the later positions, and fewer than 49 initialisers would leave null pointers
    // at the end without a compile error.
    const qdParameterType* const list[49] { &unused1,  &unused2,  &unused3,  &unused4,  &unused5,  &unused6,  &unused7,
                                            &unused8,  &unused9,  &unused10, &unused11, &unused12, &unused13, &unused14,
                                            &unused15, &unused16, &unused17, &unused18, &unused19, &unused20, &unused21,
                                            &unused22, &unused23, &unused24, &unused25, &unused26, &unused27, &unused28,
                                            &unused29, &unused30, &unused31, &unused32, &unused33, &unused34, &unused35,
                                            &unused36, &unused37, &unused38, &unused39, &unused40, &unused41, &unused42,
                                            &unused43, &unused44, &unused45, &unused46, &unused47, &unused48, &unused49 };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

TableList tables()
{
    // Called for its effect, with the returned list dropped: a caller that asks for tables alone
    // still gets the types built.
    types();
    return {};
}
} // namespace
} // namespace stepSeqSynth

constinit const SourceGroup stepSeqSynthGroup { 23, "StepSeqSynth", &stepSeqSynth::types, &stepSeqSynth::tables };
} // namespace Halden::T4M::catalogue
