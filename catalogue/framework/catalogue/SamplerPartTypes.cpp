/*
 * Describes the 192 parameters of one sampler part. The constant row list draws its types from
 * five groups: this one, the common instrument types, the envelope times, the part LFOs and the
 * modulation matrix. A row stores just the group's address and a type number, so the order of each
 * of those groups' type lists matters here as much as the order of the list below. tables() has
 * this group's types built, makes a ListedTable from the rows once and returns the single table it
 * yields.
 */
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueConstants.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Sampler part: MIDI, voice, delay, pitch bend, filter and amp rows, two LFOs and the modulation matrix.
namespace Halden::T4M::catalogue
{
namespace samplerPart
{
namespace
{
// Only types that the rows cannot take from the other groups' lists are numbered here. The list at
// the end points at members of the same object, so the object must neither be copied for use nor
// destroyed while the list is in use.
struct Types
{
    qdParameterTypeString monoMode { "Last|First|Lowest|Highest", -1 };
    qdParameterTypeString keyPoly { "Any|1|2|3|4", -1 };
    // Used by Mono and Legato only. The other switches in the rows take type 1 of
    // instrumentTypesGroup, so a change to these labels would not affect them.
    qdParameterTypeString offOn { "Off|On", -1 };
    // Whole numbers from 0 to 256. The text "Any" takes the place that "Off" has in unisonVoices,
    // since for a voice limit the special case means no limit.
    qdParameterTypeOff123 maxPoly { "Any", nullptr, 0, 256, 10 };
    qdParameterTypeString priority { "Low|Normal|High", -1 };
    qdParameterTypeOff123 unisonVoices { "Off", nullptr, 0, 8 };
    qdParameterTypeSquared unisonDetune { "%.1f", "cents", 0.0f, 100.0f };
    // The lower limit has to be above zero, because an exponential scale works with the ratio of
    // the limits, here 40000 / 20 = 2000.
    qdParameterTypeExp cutoff { 20.0f, 40000.0f, "Hz", nullptr };
    // Given in seconds, so the shortest fade is 1 ms. It is not zero, for the same reason as the
    // cutoff.
    qdParameterTypeExp overlap { 0.001f, 1.0f, "s", nullptr };
    // One hundred cents make a semitone, so this fine tuning reaches one semitone either way and
    // the Semitones and Octave rows cover the larger steps.
    qdParameterTypeBiSquared cents { "%+.1f", "cents", -100.0f, 100.0f };
    // The limits are reversed on purpose of the scale: a linear reading falls as the input rises,
    // with 0 giving 100 %, 0.25 giving 50 % and 1 giving -100 %. No row below uses it, but it
    // holds number 11 ahead of six types that are in use.
    qdParameterTypeFloat invertedPercent { "%.0f", "%", 100.0f, -100.0f };
    // The range is not symmetric around zero. On a linear scale its middle is -100 + 0.5 x 400 =
    // 100 %, and 0 % lies at 0.25.
    qdParameterTypeFloat pitchKeytrack { "%.2f", "%", -100.0f, 300.0f };
    qdParameterTypeString glideMode { "Off|Legato|On", -1 };
    qdParameterTypeString filterMode { "OFF|LP24|LP18|LP12|LP6|BP24|BP12|HP24|HP12|EQ", -1 };
    // Shared by eight rows: the initial, attack, hold and sustain levels of both the filter and
    // the amp envelope. It ends at 0 dB, so an envelope level can lower but not boost.
    qdParameterTypedB envelopeLevel { "%+.1f", "dB", -100.0f, 0.0f, "-Inf" };
    // One type for FiltVelSens and AmpVelSens, just as velocityCurve serves both velocity curve
    // rows, so the two envelopes cannot be given different ranges here.
    qdParameterTypeSquared velocitySensitivity { "%.1f", "dB", 0.0f, 96.0f };
    qdParameterTypeString velocityCurve { "Inverse|Linear|Normal|Squared|Cubed|dB", -1 };

    // Row numbers count from 1 in this order: Cutoff asks for 8 and gets cutoff, AmpVelCurve asks
    // for 17 and gets velocityCurve. The bound of 17 rejects an extra entry, but a missing one
    // would silently become a null pointer at the end.
    const qdParameterType* const list[17] {
        &monoMode,      &keyPoly,      &offOn,           &maxPoly,
        &priority,      &unisonVoices, &unisonDetune,    &cutoff,
        &overlap,       &cents,        &invertedPercent, &pitchKeytrack,
        &glideMode,     &filterMode,   &envelopeLevel,   &velocitySensitivity,
        &velocityCurve,
    };
};

// The group's one constant, built before its type objects.
[[maybe_unused]] constexpr float pitchStep = semitoneLog;

// The same name appears in each group's own namespace, and Types is a separate type in each, so
// builtOnce<Types> here cannot return another group's object.
TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "MidiMute", &instrumentTypesGroup, 1, 0, 0, "Part receives MIDI events" },
    { "KeyLow", &instrumentTypesGroup, 11 },
    { "KeyLowFade", &instrumentTypesGroup, 13 },
    { "KeyHigh", &instrumentTypesGroup, 11 },
    { "KeyHighFade", &instrumentTypesGroup, 13 },
    { "VelLow", &instrumentTypesGroup, 12 },
    { "VelLowFade", &instrumentTypesGroup, 13 },
    { "VelHigh", &instrumentTypesGroup, 12 },
    { "VelHighFade", &instrumentTypesGroup, 13 },
    { "Mono", &samplerPartGroup, 3 },
    { "MonoMode", &samplerPartGroup, 1 },
    { "Legato", &samplerPartGroup, 3, 0, 0, "Don't retrigger voice when playing mono legato" },
    { "KeyPoly", &samplerPartGroup, 2, 0, 0, "Limit simultaneous voices per key" },
    { "MaxPoly", &samplerPartGroup, 4, 0, 0, "Limit total voices used by part" },
    { "Priority", &samplerPartGroup, 5, 0, 0, "Low priority voices are stolen first" },
    { "UnisonVoices", &samplerPartGroup, 6 },
    { "UnisonDetune", &samplerPartGroup, 7 },
    { "UnisonPan", &instrumentTypesGroup, 2 },
    { "DelaySync", &instrumentTypesGroup, 1, 0, 0, "Sync note-on delay time to tempo" },
    { "Delay", &envelopeTimeGroup, 1, 0, 0, "Delay before voice starts playing" },
    { "Octave", &instrumentTypesGroup, 5 },
    { "Semitones", &instrumentTypesGroup, 6 },
    { "Cents", &samplerPartGroup, 10 },
    { "PitchKeytrack", &samplerPartGroup, 12 },
    { "PitchBend", &instrumentTypesGroup, 1, 0, 0, "Receive pitch bend (range specified in patch)" },
    { "GlideMode", &samplerPartGroup, 13 },
    { "GlideTime", &envelopeTimeGroup, 1 },
    { "FilterMode", &samplerPartGroup, 14 },
    { "Cutoff", &samplerPartGroup, 8 },
    { "Resonance", &instrumentTypesGroup, 2 },
    { "FilterKeytrack", &instrumentTypesGroup, 4 },
    { "FilterRootKey", &instrumentTypesGroup, 11, 0, 0, "Pivot point for filter keytracking" },
    { "FilterVelSens", &instrumentTypesGroup, 3 },
    { "FilterEnvDepth", &instrumentTypesGroup, 2 },
    { "FilterEnvInvert", &instrumentTypesGroup, 1 },
    { "FiltEnvOn", &instrumentTypesGroup, 1 },
    { "FiltInitLevel", &samplerPartGroup, 15 },
    { "FiltAttack", &envelopeTimeGroup, 1 },
    { "FiltAttackVel", &instrumentTypesGroup, 3 },
    { "FiltAttackCurve", &instrumentTypesGroup, 3 },
    { "FiltAttackLevel", &samplerPartGroup, 15 },
    { "FiltHold", &envelopeTimeGroup, 1 },
    { "FiltHoldVel", &instrumentTypesGroup, 3 },
    { "FiltHoldCurve", &instrumentTypesGroup, 3 },
    { "FiltHoldLevel", &samplerPartGroup, 15 },
    { "FiltDecay", &envelopeTimeGroup, 1 },
    { "FiltDecayVel", &instrumentTypesGroup, 3 },
    { "FiltDecayCurve", &instrumentTypesGroup, 3 },
    { "FiltSustain", &samplerPartGroup, 15 },
    { "FiltSustainVel", &instrumentTypesGroup, 3 },
    { "FiltRelease", &envelopeTimeGroup, 1 },
    { "FiltReleaseVel", &instrumentTypesGroup, 3 },
    { "FiltReleaseCurve", &instrumentTypesGroup, 3 },
    { "FiltReleaseKey", &instrumentTypesGroup, 3 },
    { "FiltEnvKeytrack", &instrumentTypesGroup, 3 },
    { "FiltVelSens", &samplerPartGroup, 16 },
    { "FiltVelCurve", &samplerPartGroup, 17 },
    { "FiltSync", &instrumentTypesGroup, 1, 0, 0, "Sync filter envelope times to tempo" },
    { "Level", &instrumentTypesGroup, 9 },
    { "Pan", &instrumentTypesGroup, 10 },
    { "AmpInitLevel", &samplerPartGroup, 15 },
    { "AmpAttack", &envelopeTimeGroup, 1 },
    { "AmpAttackVel", &instrumentTypesGroup, 3 },
    { "AmpAttackCurve", &instrumentTypesGroup, 3 },
    { "AmpAttackLevel", &samplerPartGroup, 15 },
    { "AmpHold", &envelopeTimeGroup, 1 },
    { "AmpHoldVel", &instrumentTypesGroup, 3 },
    { "AmpHoldCurve", &instrumentTypesGroup, 3 },
    { "AmpHoldLevel", &samplerPartGroup, 15 },
    { "AmpDecay", &envelopeTimeGroup, 1 },
    { "AmpDecayVel", &instrumentTypesGroup, 3 },
    { "AmpDecayCurve", &instrumentTypesGroup, 3 },
    { "AmpSustain", &samplerPartGroup, 15 },
    { "AmpSustainVel", &instrumentTypesGroup, 3 },
    { "AmpRelease", &envelopeTimeGroup, 1 },
    { "AmpReleaseVel", &instrumentTypesGroup, 3 },
    { "AmpReleaseCurve", &instrumentTypesGroup, 3 },
    { "AmpReleaseKey", &instrumentTypesGroup, 3 },
    { "AmpEnvKeytrack", &instrumentTypesGroup, 3 },
    { "AmpVelSens", &samplerPartGroup, 16 },
    { "AmpVelCurve", &samplerPartGroup, 17 },
    { "AmpSync", &instrumentTypesGroup, 1, 0, 0, "Sync amp envelope times to tempo" },
    { "Redamper", &instrumentTypesGroup, 1, 0, 0, "Sustain pedal makes release use decay time" },
    { "Overlap", &samplerPartGroup, 9, 0, 0, "Fade-out time when a voice is stolen or muted" },
    { "OneShot", &instrumentTypesGroup, 1, 0, 0, "Bypass Amp Env Sustain and Release phases" },
    { "OneShotAbove", &instrumentTypesGroup, 11, 0, 0, "One-shot mode works above specified key" },
    { "Mod3On", &instrumentTypesGroup, 1 },
    { "Mod3Mode", &partLfoGroup, 1 },
    { "Mod3Sync", &instrumentTypesGroup, 1 },
    { "Mod3Rate", &partLfoGroup, 2 },
    { "Mod3Trig", &partLfoGroup, 5 },
    { "Mod3Delay", &partLfoGroup, 4 },
    { "Mod3Fade", &partLfoGroup, 4 },
    { "Mod3RandomRate", &instrumentTypesGroup, 2 },
    { "Mod3RandomDepth", &instrumentTypesGroup, 4 },
    { "Mod3RandomStart", &instrumentTypesGroup, 2 },
    { "Mod4On", &instrumentTypesGroup, 1 },
    { "Mod4Mode", &partLfoGroup, 1 },
    { "Mod4Sync", &instrumentTypesGroup, 1 },
    { "Mod4Rate", &partLfoGroup, 2 },
    { "Mod4Trig", &partLfoGroup, 5 },
    { "Mod4Delay", &partLfoGroup, 4 },
    { "Mod4Fade", &partLfoGroup, 4 },
    { "Mod4RandomRate", &instrumentTypesGroup, 2 },
    { "Mod4RandomDepth", &instrumentTypesGroup, 4 },
    { "Mod4RandomStart", &instrumentTypesGroup, 2 },
    { "ModSource1", &modMatrixRowGroup, 1 },
    { "ModModifier1", &modMatrixRowGroup, 2 },
    { "ModAmount1", &instrumentTypesGroup, 3 },
    { "ModDest1", &modMatrixRowGroup, 3 },
    { "ModDepth1", &instrumentTypesGroup, 3 },
    { "ModSource2", &modMatrixRowGroup, 1 },
    { "ModModifier2", &modMatrixRowGroup, 2 },
    { "ModAmount2", &instrumentTypesGroup, 3 },
    { "ModDest2", &modMatrixRowGroup, 3 },
    { "ModDepth2", &instrumentTypesGroup, 3 },
    { "ModSource3", &modMatrixRowGroup, 1 },
    { "ModModifier3", &modMatrixRowGroup, 2 },
    { "ModAmount3", &instrumentTypesGroup, 3 },
    { "ModDest3", &modMatrixRowGroup, 3 },
    { "ModDepth3", &instrumentTypesGroup, 3 },
    { "ModSource4", &modMatrixRowGroup, 1 },
    { "ModModifier4", &modMatrixRowGroup, 2 },
    { "ModAmount4", &instrumentTypesGroup, 3 },
    { "ModDest4", &modMatrixRowGroup, 3 },
    { "ModDepth4", &instrumentTypesGroup, 3 },
    { "ModSource5", &modMatrixRowGroup, 1 },
    { "ModModifier5", &modMatrixRowGroup, 2 },
    { "ModAmount5", &instrumentTypesGroup, 3 },
    { "ModDest5", &modMatrixRowGroup, 3 },
    { "ModDepth5", &instrumentTypesGroup, 3 },
    { "ModSource6", &modMatrixRowGroup, 1 },
    { "ModModifier6", &modMatrixRowGroup, 2 },
    { "ModAmount6", &instrumentTypesGroup, 3 },
    { "ModDest6", &modMatrixRowGroup, 3 },
    { "ModDepth6", &instrumentTypesGroup, 3 },
    { "ModSource7", &modMatrixRowGroup, 1 },
    { "ModModifier7", &modMatrixRowGroup, 2 },
    { "ModAmount7", &instrumentTypesGroup, 3 },
    { "ModDest7", &modMatrixRowGroup, 3 },
    { "ModDepth7", &instrumentTypesGroup, 3 },
    { "ModSource8", &modMatrixRowGroup, 1 },
    { "ModModifier8", &modMatrixRowGroup, 2 },
    { "ModAmount8", &instrumentTypesGroup, 3 },
    { "ModDest8", &modMatrixRowGroup, 3 },
    { "ModDepth8", &instrumentTypesGroup, 3 },
    { "ModSource9", &modMatrixRowGroup, 1 },
    { "ModModifier9", &modMatrixRowGroup, 2 },
    { "ModAmount9", &instrumentTypesGroup, 3 },
    { "ModDest9", &modMatrixRowGroup, 3 },
    { "ModDepth9", &instrumentTypesGroup, 3 },
    { "ModSource10", &modMatrixRowGroup, 1 },
    { "ModModifier10", &modMatrixRowGroup, 2 },
    { "ModAmount10", &instrumentTypesGroup, 3 },
    { "ModDest10", &modMatrixRowGroup, 3 },
    { "ModDepth10", &instrumentTypesGroup, 3 },
    { "ModSource11", &modMatrixRowGroup, 1 },
    { "ModModifier11", &modMatrixRowGroup, 2 },
    { "ModAmount11", &instrumentTypesGroup, 3 },
    { "ModDest11", &modMatrixRowGroup, 3 },
    { "ModDepth11", &instrumentTypesGroup, 3 },
    { "ModSource12", &modMatrixRowGroup, 1 },
    { "ModModifier12", &modMatrixRowGroup, 2 },
    { "ModAmount12", &instrumentTypesGroup, 3 },
    { "ModDest12", &modMatrixRowGroup, 3 },
    { "ModDepth12", &instrumentTypesGroup, 3 },
    { "ModSource13", &modMatrixRowGroup, 1 },
    { "ModModifier13", &modMatrixRowGroup, 2 },
    { "ModAmount13", &instrumentTypesGroup, 3 },
    { "ModDest13", &modMatrixRowGroup, 3 },
    { "ModDepth13", &instrumentTypesGroup, 3 },
    { "ModSource14", &modMatrixRowGroup, 1 },
    { "ModModifier14", &modMatrixRowGroup, 2 },
    { "ModAmount14", &instrumentTypesGroup, 3 },
    { "ModDest14", &modMatrixRowGroup, 3 },
    { "ModDepth14", &instrumentTypesGroup, 3 },
    { "ModSource15", &modMatrixRowGroup, 1 },
    { "ModModifier15", &modMatrixRowGroup, 2 },
    { "ModAmount15", &instrumentTypesGroup, 3 },
    { "ModDest15", &modMatrixRowGroup, 3 },
    { "ModDepth15", &instrumentTypesGroup, 3 },
    { "ModSource16", &modMatrixRowGroup, 1 },
    { "ModModifier16", &modMatrixRowGroup, 2 },
    { "ModAmount16", &instrumentTypesGroup, 3 },
    { "ModDest16", &modMatrixRowGroup, 3 },
    { "ModDepth16", &instrumentTypesGroup, 3 },
    { "Mod3Name", nullptr, 0, textGroup },
    { "Mod3Data", nullptr, 0 },
    { "Mod4Name", nullptr, 0, textGroup },
    { "Mod4Data", nullptr, 0 },
    { "FiltEnvName", nullptr, 0, textGroup },
    { "AmpEnvName", nullptr, 0, textGroup },
};
// The layout is regular. Filter envelope rows 36 to 57 match amp envelope rows 60 to 81, always 24
// apart. Mod3 takes 86 to 95 and Mod4 96 to 105. The 16 matrix slots of five rows follow from 106,
// so slot n starts at 106 + 5 x (n - 1): slot 2 at 111, slot 16 at 181. The six rows from 186 on
// hold names and data and have no type group. The count alone does not protect this layout, since
// swapped rows still add up to 192.
static_assert (std::size (listedRows) == 192);

// Safe to call repeatedly, as the two statics are set up on the first call and later calls return
// the same table. A single table is returned, although the rows cover many sections.
TableList tables()
{
    // Keeps the order fixed: own type objects first, then the rows that number them. The other
    // groups' types are not requested here.
    types();
    // The rows are constant data with group addresses and numbers, not pointers to types, so this
    // step is what makes a usable table out of them.
    static const ListedTable table { listedRows };
    // Initialised after the ListedTable above, on which it depends. Both are static, so they
    // remain valid for the caller after the return.
    static const ParameterTable list[] { table.table() };
    return list;
}
} // namespace
} // namespace samplerPart

// Many rows above hold this object's address before its definition is reached, which relies on the
// declaration in an included header. Since it is constant-initialised, code that runs during
// static initialisation can already read it.
constinit const SourceGroup samplerPartGroup { 120, "SamplerPart", &samplerPart::types, &samplerPart::tables };
} // namespace Halden::T4M::catalogue
