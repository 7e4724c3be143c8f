/*
 * Describes the synthesizer voice's 74 parameters and the types that format them. Unlike a table
 * written out with names and defaults, the rows here give just an id, a source group, a type
 * number and, after the first six, a last number from 1 to 6 that bundles neighbours such as the
 * oscillator or envelope rows. The group object at the end joins the type list and the table, and
 * the rows point back to that same object to name their types. Several rows share one type, so a
 * change to a range or a name list can reach parameters its member name doesn't mention.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cmath>
#include <iterator>
#include <numbers>

// Polyphonic analogue synthesizer voice.
namespace Halden::T4M::catalogue
{
namespace analoguePoly
{
namespace
{
// Holds the type objects together with a list of pointers to them. The pointers refer to members
// of this same object, so a copied or moved instance would still point into the old one; it has to
// stay where it was built.
struct Types
{
    [[maybe_unused]] float semitoneLogStep = std::log (2.0f) / 12.0f;
    [[maybe_unused]] float lnTwo = std::log (2.0f);
    [[maybe_unused]] float lnThousand = std::log (1000.0f);
    [[maybe_unused]] float lnTwoThousand = std::log (2000.0f);
    [[maybe_unused]] float lnTwoPi = std::log (2.0f * std::numbers::pi_v<float>);
    // Number 1 serves seven rows: GlideTime and the attack, decay and release of Env1 and Env2. A
    // new range here changes them all.
    AnaloguePoly::qdParameterTypeWarpedExp glideTime { 0.001f, 100.0f, "s", nullptr };
    qdParameterTypeThermionLFOFade lFO1DepthFade {};
    qdParameterTypeSquared unused3 { "%.2f", "Hz", 0.01f, 20.0f };
    qdParameterTypeString lFO1Dest { "Off|Pitch|Filter|Level|Pan", -1 };
    qdParameterTypeString mod1Source { "Filter Env|Amp Env|Osc 1|Osc 2", -1 };
    // Shared by Mod1Dest and Mod2Dest, so both modulation slots offer the same ten targets in the
    // same order.
    qdParameterTypeString mod1Dest {
        "Pitch|Osc 1 Shape|Osc 2 Shape|Osc 1 Pitch|Osc 2 Pitch|LPF|Quad Detune|Osc 2 EQ Freq|Osc 2 EQ Gain|Ring Level", -1
    };
    qdParameterTypeString env3Dest { "Off|Pitch|Osc 2 Pitch|LFO 1 Rate|LFO 2 Rate|Quad Detune|Osc 1 Shape|Osc 2 "
                                     "Shape|Osc 1 Level|Osc 2 Level|Ring Level",
                                     -1 };
    qdParameterTypeString osc1Range { "Wide|32'|16'|8'|4'|2'", -1 };
    // Differs from osc1Range in its first entry only, LFO in place of Wide; the footages keep the
    // same positions in both lists.
    qdParameterTypeString osc2Range { "LFO|32'|16'|8'|4'|2'", -1 };
    qdParameterTypeString osc1Quad { "Off|On", -1 };
    // Used by MWDepth and ATDepth. osc1EnvShape below has the same format and range but is number
    // 16, so the two can be changed independently.
    qdParameterTypeBiPercent mwDepth { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeBiSquared osc1Fine { "%.2f", "", -12.0f, 12.0f };
    // Ordered from the longest note to the shortest, with D for dotted and T for triplet. That is
    // why 1/4D (0.375 of a whole note) comes before 1/2T (0.333), and 1/4 (0.25) after both. Both
    // modulation LFO rates use this list.
    qdParameterTypeString modLfoRate {
        "8/4|6/4|5/4|4/4|7/8|3/4|5/8|2/4|1/4D|1/2T|1/4|1/8D|1/4T|1/8|1/16D|1/8T|1/16|1/32D|1/16T|1/32", -1
    };
    // Also the type of SubOscShape. The first argument is a word here, where the neighbouring
    // float types take a printf format; osc2Shape passes Noise in that place.
    AnaloguePoly::qdParameterTypeThermionWave osc1Shape { "Tri", "", 0.0f, 300.0f };
    AnaloguePoly::qdParameterTypeThermionWave osc2Shape { "Noise", "", 0.0f, 300.0f };
    qdParameterTypeBiPercent osc1EnvShape { "%+.0f", "%", -100.0f, 100.0f };
    qdParameterTypeFloat lpfSlope { "%.0f", "dB/oct", 0.0f, 24.0f };
    // The general switch of this table: GlideAll, Doubling and Osc2Sync all use number 18.
    qdParameterTypeOnOff glideAll { "%d", nullptr, 0, 1 };
    qdParameterTypeString polyphony { "Legato|Retrigger|2 Voices|3 Voices|4 Voices", -1 };
    qdParameterTypeString unused20 {
        "Legato|Retrigger|2 Voices|3 Voices|4 Voices|5 Voices|6 Voices|7 Voices|8 Voices|9 Voices|10 Voices", -1
    };
    qdParameterTypedB ampLevel { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    qdParameterTypeSquared unused22 { "%.2f", "Hz", 0.01f, 20.0f };
    // The general 0 to 100 % type, number 23. Besides the detune rows it formats the mix levels,
    // filter cutoff and resonance, envelope sustains and velocity depths, so it can't be tuned for
    // doubling alone.
    qdParameterTypePercent doublingDetune { "%.0f", "%", 0.0f, 100.0f };
    qdParameterTypeFloat unused24 { "%.2f", "semi", -70.0f, 70.0f };
    qdParameterTypeExp unused25 { 0.01f, 2.0f, "s", nullptr };
    qdParameterTypeInt osc2Phase { "%d", "degrees", 0, 360, 12 };
    qdParameterTypeString modLfoMode { "Off|On", -1 };
    qdParameterTypeExp voiceEQFreq { 25.0f, 10000.0f, "Hz", "%.0f" };
    // A precision point without digits means zero decimals in printf, so "%.f" prints the same as
    // "%.0f".
    qdParameterTypeFloat voiceEQGain { "%.f", "dB", -48.0f, 48.0f };
    qdParameterTypeInt pitchBendRange { "%d", nullptr, 0, 12 };
    qdParameterTypeString modLfoShape { "Sine|Square|Saw Up|Saw Down|Pump|S & H|Drift", -1 };
    qdParameterTypeString veloDest { "Amp|Cutoff|Osc 1 Shape|Osc 2 Shape|Osc 1 & 2 Shape", -1 };
    // Serves both MWDest and ATDest. It matches veloDest except for the first target, LFO 1 Depth
    // in place of Amp.
    qdParameterTypeString mwDest { "LFO 1 Depth|Cutoff|Osc 1 Shape|Osc 2 Shape|Osc 1 & 2 Shape", -1 };
    qdParameterTypeSquared env3AttackTime { "%.0f", "ms", 0.0f, 5000.0f };

    // The order fixes the numbers in the rows, counted from 1: glideTime is 1, glideAll 18 and
    // env3AttackTime 34. Taking an entry out would shift each number after it. The bound is
    // written out, so too many entries fail to compile, while too few leave null pointers at the
    // end.
    const qdParameterType* const list[34] {
        &glideTime,   &lFO1DepthFade,  &unused3,     &lFO1Dest, &mod1Source, &mod1Dest,      &env3Dest,
        &osc1Range,   &osc2Range,      &osc1Quad,    &mwDepth,  &osc1Fine,   &modLfoRate,    &osc1Shape,
        &osc2Shape,   &osc1EnvShape,   &lpfSlope,    &glideAll, &polyphony,  &unused20,      &ampLevel,
        &unused22,    &doublingDetune, &unused24,    &unused25, &osc2Phase,  &modLfoMode,    &voiceEQFreq,
        &voiceEQGain, &pitchBendRange, &modLfoShape, &veloDest, &mwDest,     &env3AttackTime
    };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Polyphony", &analoguePolyGroup, 19 },          { "GlideAll", &analoguePolyGroup, 18 },
    { "PitchBendRange", &analoguePolyGroup, 30 },     { "Doubling", &analoguePolyGroup, 18 },
    { "DoublingDetune", &analoguePolyGroup, 23 },     { "GlideTime", &analoguePolyGroup, 1 },
    { "Osc1Range", &analoguePolyGroup, 8, 1 },        { "Osc1Fine", &analoguePolyGroup, 12, 1 },
    { "Osc1Shape", &analoguePolyGroup, 14, 1 },       { "Osc1EnvShape", &analoguePolyGroup, 16, 1 },
    { "Osc1Quad", &analoguePolyGroup, 10, 1 },        { "Osc1QuadDetune", &analoguePolyGroup, 23, 1 },
    { "SubOscShape", &analoguePolyGroup, 14, 1 },     { "Osc2Range", &analoguePolyGroup, 9, 1 },
    { "Osc2Fine", &analoguePolyGroup, 12, 1 },        { "Osc2MicroDetune", &analoguePolyGroup, 23, 1 },
    { "Osc2Shape", &analoguePolyGroup, 15, 1 },       { "Osc2EnvShape", &analoguePolyGroup, 16, 1 },
    { "Osc2Sync", &analoguePolyGroup, 18, 1 },        { "Osc2Phase", &analoguePolyGroup, 26, 1 },
    { "VoiceEQGain", &analoguePolyGroup, 29, 1 },     { "VoiceEQFreq", &analoguePolyGroup, 28, 1 },
    { "VoiceEQKeytrack", &analoguePolyGroup, 23, 1 }, { "VoiceEQDrive", &analoguePolyGroup, 23, 1 },
    { "MixOsc1", &analoguePolyGroup, 23, 1 },         { "MixOsc2", &analoguePolyGroup, 23, 1 },
    { "MixSubOsc", &analoguePolyGroup, 23, 1 },       { "MixRing", &analoguePolyGroup, 23, 1 },
    { "MixDrive", &analoguePolyGroup, 23, 1 },        { "LpfCutoff", &analoguePolyGroup, 23, 2 },
    { "LpfReso", &analoguePolyGroup, 23, 2 },         { "LpfSlope", &analoguePolyGroup, 17, 2 },
    { "LpfDrive", &analoguePolyGroup, 23, 2 },        { "LpfEnv", &analoguePolyGroup, 16, 2 },
    { "LpfKey", &analoguePolyGroup, 23, 2 },          { "Env1Att", &analoguePolyGroup, 1, 3 },
    { "Env1Dec", &analoguePolyGroup, 1, 3 },          { "Env1Sus", &analoguePolyGroup, 23, 3 },
    { "Env1Rel", &analoguePolyGroup, 1, 3 },          { "Env2Att", &analoguePolyGroup, 1, 3 },
    { "Env2Dec", &analoguePolyGroup, 1, 3 },          { "Env2Sus", &analoguePolyGroup, 23, 3 },
    { "Env2Rel", &analoguePolyGroup, 1, 3 },          { "Env3StartLevel", &analoguePolyGroup, 16, 3 },
    { "Env3AttackTime", &analoguePolyGroup, 34, 3 },  { "Env3Slope1", &analoguePolyGroup, 16, 3 },
    { "Env3Slope2", &analoguePolyGroup, 16, 3 },      { "Env3Dest", &analoguePolyGroup, 7, 3 },
    { "LFO1Dest", &analoguePolyGroup, 4, 4 },         { "LFO1Depth", &analoguePolyGroup, 23, 4 },
    { "LFO1DepthFade", &analoguePolyGroup, 2, 4 },    { "ModLfoMode", &analoguePolyGroup, 27, 4 },
    { "ModLfoRate", &analoguePolyGroup, 13, 4 },      { "ModLfoShape", &analoguePolyGroup, 31, 4 },
    { "Mod1Dest", &analoguePolyGroup, 6, 4 },         { "Mod1Source", &analoguePolyGroup, 5, 4 },
    { "Mod1Depth", &analoguePolyGroup, 16, 4 },       { "Mod2Dest", &analoguePolyGroup, 6, 4 },
    { "Mod2Depth", &analoguePolyGroup, 23, 4 },       { "LFO2DepthFade", &analoguePolyGroup, 2, 4 },
    { "ModLfo2Mode", &analoguePolyGroup, 27, 4 },     { "ModLfo2Rate", &analoguePolyGroup, 13, 4 },
    { "ModLfo2Shape", &analoguePolyGroup, 31, 4 },    { "AmpShape", &analoguePolyGroup, 23, 5 },
    { "AmpLevel", &analoguePolyGroup, 21, 5 },        { "Width", &analoguePolyGroup, 23, 5 },
    { "VeloDest", &analoguePolyGroup, 32, 6 },        { "VeloDepth", &analoguePolyGroup, 23, 6 },
    { "VeloDest2", &analoguePolyGroup, 32, 6 },       { "VeloDepth2", &analoguePolyGroup, 23, 6 },
    { "MWDest", &analoguePolyGroup, 33, 6 },          { "MWDepth", &analoguePolyGroup, 11, 6 },
    { "ATDest", &analoguePolyGroup, 33, 6 },          { "ATDepth", &analoguePolyGroup, 11, 6 },
};
// A row carries no index of its own, so its place in the array is its index. This catches an added
// or dropped row at compile time, but not two rows that have changed places.
static_assert (std::size (listedRows) == 74);

TableList tables()
{
    // Called for its effect, with the result dropped: the rows below refer to this group's types,
    // so these are requested before the table is made from them.
    types();

    // Both objects are static because the returned list must outlive the call. They are
    // initialised in this order, once, as the second takes its table from the first.
    static const ListedTable listed { listedRows };
    static const ParameterTable list[] { listed.table() };
    return list;
}
} // namespace
} // namespace analoguePoly

constinit const SourceGroup analoguePolyGroup { 13, "AnaloguePoly", &analoguePoly::types, &analoguePoly::tables };
} // namespace Halden::T4M::catalogue
