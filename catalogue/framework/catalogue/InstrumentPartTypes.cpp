/*
 * Declares the types particular to an instrument part and a long table that mixes them with types
 * from other source groups. Unlike a table built from type handles, each row here names a group
 * and a 1-based type number, so the row list can be a compile-time constant. tables() first makes
 * sure this group's own types exist, then turns the constant rows into a ListedTable that it keeps
 * for later calls. The numbers are the only link between rows and types, so the order of the type
 * list is part of the contract.
 */
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

// Instrument part: mix, sends, MIDI, tuning, key and velocity ranges, voice mode, smart knobs, two LFOs,
// mute groups, filter and amp envelope.
namespace Halden::T4M::catalogue
{
namespace instrumentPart
{
namespace
{
// One object owns the types and the list of their addresses. A copy would still hold pointers into
// the original, so the list has to be read from the object it was built in.
struct Types
{
    // Tops out at +6 dB, while type 9 of the shared instrument types goes to +12 dB. The Level and
    // AuxMasterSend rows use this one; LevelTrim and MasterVolume use the shared one.
    qdParameterTypedB level { "%+.1f", "dB", -100.0f, 6.0f, "-Inf" };
    qdParameterTypeOff123 midiChannel { "OMNI", nullptr, 0, 16 };
    qdParameterTypeString midiBus { "A|B|C|D|E|F|G|H|FX", -1 };
    // Integer types give a minimum and a span, where float types give a minimum and a maximum.
    // Here 0, 24 covers 0 to 24, which looks the same either way; masterTranspose below shows the
    // difference.
    qdParameterTypeInt bendRange { "%d", nullptr, 0, 24, 12 };
    // Twenty-five choices, with "0  (C)" at position 12 counted from 0. Adjacent literals join
    // into one string, so the bar that closes each piece is needed: without it "-1  (B)" and "0
    // (C)" would merge into one choice.
    qdParameterTypeString liveTranspose {
        "-12  (C)|-11  (C#)|-10  (D)|-9  (D#)|-8  (E#)|-7  (F)|-6  (F#)|-5  (G)|-4  (G#)|-3  (A)|-2  (A#)|-1  (B)|"
        "0  (C)|+1  (C#)|+2  (D)|+3  (D#)|+4  (E#)|+5  (F)|+6  (F#)|+7  (G)|+8  (G#)|+9  (A)|+10  (A#)|+11  (B)|"
        "+12  (C)",
        -1
    };
    qdParameterTypeOff123 maxPoly { "Any", nullptr, 0, 256, 10 };
    qdParameterTypeString priority { "Low|Normal|High", -1 };
    qdParameterTypeString monoMode { "-|Poly|Mono", -1 };
    qdParameterTypeString glideMode { "-|Off|Legato|On", -1 };
    qdParameterTypePower glideTime { "%.0f", "%", 0.0f, 1000.0f, 3.321928f };
    qdParameterTypeString modDestination { "-|Pitch|Cutoff|Reso|Amp|Pan", -1 };
    // Minimum -24 and span 48 give -24 to +24 semitones.
    qdParameterTypeInt masterTranspose { "%+d", "semi", -24, 48, 12 };
    // The range starts one below zero: minimum -1 and span 32 give -1 to 31.
    qdParameterTypeInt keyswitch { "%+d", nullptr, -1, 32, 10 };
    qdParameterTypeString editDisplay { "Value|Percent|Bipolar", -1 };
    // Minimum 1 and span 31 give 1 to 32, so a group cannot be set to zero voices.
    qdParameterTypeInt muteGroupPoly { "%d", nullptr, 1, 31, 10 };
    // The dash takes position 0, so A is 1 and P is 16. In midiBus there is no dash and A is 0, so
    // positions from the two lists cannot be exchanged.
    qdParameterTypeString automationChannel { "-|A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P", -1 };
    qdParameterTypeString uiGroup { "A|B|C|D|E|F|G|H", -1 };
    qdParameterTypeString auxEffectPatch { "-|Master|Send 1|Send 2|Send 3|Send 4", -1 };
    // Twenty-two choices, from OFF at 0 to Multiple at 21. Values are tied to position, so a mode
    // inserted in the middle would move the modes after it.
    qdParameterTypeString filterMode {
        "OFF|LP24|LP12|LP6|BP24|BP12|HP24|HP12|HQ LP24|HQ LP18|HQ LP12|HQ LP6|HQ BP24|HQ BP12|HQ HP24|HQ HP18|"
        "HQ HP12|HQ HP6|HQ BR24|HQ BR12|ECO LP6|Multiple",
        -1
    };
    qdParameterTypeModSourceMix modSourceMix { "%.2f", nullptr, 0.0f, 100.0f };
    qdParameterTypeMacroKnobDisplay macroKnob { nullptr, nullptr, 0.0f, 1.0f, nullptr, 0, 0.0f };

    // The rows below refer to these entries by position counted from 1: level is 1, glideTime is
    // 10 and modSourceMix is 20. Reordering compiles without complaint but gives rows the wrong
    // type. The array size catches an extra entry, while a dropped one would leave a null pointer
    // at the end.
    const qdParameterType* const list[21] {
        &level,         &midiChannel,       &midiBus,   &bendRange,      &liveTranspose,   &maxPoly,      &priority,
        &monoMode,      &glideMode,         &glideTime, &modDestination, &masterTranspose, &keyswitch,    &editDisplay,
        &muteGroupPoly, &automationChannel, &uiGroup,   &auxEffectPatch, &filterMode,      &modSourceMix, &macroKnob,
    };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Mute", &instrumentTypesGroup, 1 },
    { "Solo", &instrumentTypesGroup, 1 },
    { "LevelTrim", &instrumentTypesGroup, 9 },
    { "Level", &instrumentPartGroup, 1 },
    { "Pan", &instrumentTypesGroup, 10 },
    { "OutputBus", &partOutputRoutingGroup, 1, 0, 3 },
    { "Send1On", &instrumentTypesGroup, 1 },
    { "Send1Pre", &instrumentTypesGroup, 1 },
    { "Send1Level", &partOutputRoutingGroup, 3 },
    { "Send2On", &instrumentTypesGroup, 1 },
    { "Send2Pre", &instrumentTypesGroup, 1 },
    { "Send2Level", &partOutputRoutingGroup, 3 },
    { "Send3On", &instrumentTypesGroup, 1 },
    { "Send3Pre", &instrumentTypesGroup, 1 },
    { "Send3Level", &partOutputRoutingGroup, 3 },
    { "Send4On", &instrumentTypesGroup, 1 },
    { "Send4Pre", &instrumentTypesGroup, 1 },
    { "Send4Level", &partOutputRoutingGroup, 3 },
    { "PartSends", &instrumentTypesGroup, 1 },
    { "PartOutputs", &instrumentTypesGroup, 1 },
    { "MidiChannel", &instrumentPartGroup, 2, 0, 3 },
    { "MidiBus", &instrumentPartGroup, 3, 0, 3 },
    { "Octave", &instrumentTypesGroup, 5 },
    { "Transpose", &instrumentTypesGroup, 6 },
    { "LiveTranspose", &instrumentPartGroup, 5 },
    { "FineTune", &instrumentTypesGroup, 7 },
    { "BendRangeUp", &instrumentPartGroup, 4 },
    { "BendRangeDown", &instrumentPartGroup, 4 },
    { "KeyLow", &instrumentTypesGroup, 11, 0, 3 },
    { "KeyLowFade", &instrumentTypesGroup, 13, 0, 3 },
    { "KeyHigh", &instrumentTypesGroup, 11, 0, 3 },
    { "KeyHighFade", &instrumentTypesGroup, 13, 0, 3 },
    { "VelLow", &instrumentTypesGroup, 12, 0, 3 },
    { "VelLowFade", &instrumentTypesGroup, 13, 0, 3 },
    { "VelHigh", &instrumentTypesGroup, 12, 0, 3 },
    { "VelHighFade", &instrumentTypesGroup, 13, 0, 3 },
    { "MonoMode", &instrumentPartGroup, 8 },
    { "GlideMode", &instrumentPartGroup, 9 },
    { "GlideTime", &instrumentPartGroup, 10 },
    { "MaxPoly", &instrumentPartGroup, 6 },
    { "Priority", &instrumentPartGroup, 7 },
    { "Edit1", &instrumentTypesGroup, 2 },
    { "Edit2", &instrumentTypesGroup, 2 },
    { "Edit3", &instrumentTypesGroup, 2 },
    { "Edit4", &instrumentTypesGroup, 2 },
    { "Edit5", &instrumentTypesGroup, 2 },
    { "Edit6", &instrumentTypesGroup, 2 },
    { "Mod1On", &instrumentTypesGroup, 1 },
    { "Mod1Mode", &partLfoGroup, 1 },
    { "Mod1Sync", &instrumentTypesGroup, 1 },
    { "Mod1Rate", &partLfoGroup, 2 },
    { "Mod1Trig", &partLfoGroup, 5 },
    { "Mod1Delay", &partLfoGroup, 4 },
    { "Mod1Fade", &partLfoGroup, 4 },
    { "Mod1RandomRate", &instrumentTypesGroup, 2 },
    { "Mod1RandomDepth", &instrumentTypesGroup, 4 },
    { "Mod1RandomStart", &instrumentTypesGroup, 2 },
    { "Mod1Source", &instrumentPartGroup, 20 },
    { "Mod1Dest", &instrumentPartGroup, 11 },
    { "Mod1Depth", &instrumentTypesGroup, 3 },
    { "Mod2On", &instrumentTypesGroup, 1 },
    { "Mod2Mode", &partLfoGroup, 1 },
    { "Mod2Sync", &instrumentTypesGroup, 1 },
    { "Mod2Rate", &partLfoGroup, 2 },
    { "Mod2Trig", &partLfoGroup, 5 },
    { "Mod2Delay", &partLfoGroup, 4 },
    { "Mod2Fade", &partLfoGroup, 4 },
    { "Mod2RandomRate", &instrumentTypesGroup, 2 },
    { "Mod2RandomDepth", &instrumentTypesGroup, 4 },
    { "Mod2RandomStart", &instrumentTypesGroup, 2 },
    { "Mod2Source", &instrumentPartGroup, 20 },
    { "Mod2Dest", &instrumentPartGroup, 11 },
    { "Mod2Depth", &instrumentTypesGroup, 3 },
    { "MasterVolume", &instrumentTypesGroup, 9 },
    { "MasterTranspose", &instrumentPartGroup, 12 },
    { "MasterFineTune", &instrumentTypesGroup, 7 },
    { "AutomationChannel", &instrumentPartGroup, 16 },
    { "SendAllCCsToParts", &instrumentTypesGroup, 1 },
    { "KeyswitchStartNote", &instrumentTypesGroup, 11 },
    { "KeyswitchMidiEnable", &instrumentTypesGroup, 1 },
    { "CurrentKeyswitch", &instrumentPartGroup, 13 },
    { "SoloSafe", &instrumentTypesGroup, 1 },
    { "AuxEffectPatch", &instrumentPartGroup, 18 },
    { "AuxMasterSend", &instrumentPartGroup, 1 },
    { "BypassAllFX", &instrumentTypesGroup, 1 },
    { "Disabled", &instrumentTypesGroup, 1 },
    { "SoloActive", nullptr, 0 },
    { "Edit1Display", &instrumentPartGroup, 14 },
    { "Edit2Display", &instrumentPartGroup, 14 },
    { "Edit3Display", &instrumentPartGroup, 14 },
    { "Edit4Display", &instrumentPartGroup, 14 },
    { "Edit5Display", &instrumentPartGroup, 14 },
    { "Edit6Display", &instrumentPartGroup, 14 },
    { "MuteGroup1Poly", &instrumentPartGroup, 15 },
    { "MuteGroup2Poly", &instrumentPartGroup, 15 },
    { "MuteGroup3Poly", &instrumentPartGroup, 15 },
    { "MuteGroup4Poly", &instrumentPartGroup, 15 },
    { "MuteGroup5Poly", &instrumentPartGroup, 15 },
    { "MuteGroup6Poly", &instrumentPartGroup, 15 },
    { "MuteGroup7Poly", &instrumentPartGroup, 15 },
    { "MuteGroup8Poly", &instrumentPartGroup, 15 },
    { "Mod1Name", nullptr, 0, textGroup },
    { "Mod1Data", nullptr, 0 },
    { "Mod2Name", nullptr, 0, textGroup },
    { "Mod2Data", nullptr, 0 },
    { "Comment", nullptr, 0, textGroup },
    { "Keywords", nullptr, 0, textGroup },
    { "Author", nullptr, 0, textGroup },
    { "Name", nullptr, 0, textGroup },
    { "MetaData", nullptr, 0, textGroup },
    { "LogoBitmap", nullptr, 0 },
    { "UiRef", nullptr, 0, textGroup },
    { "UiGroup", &instrumentPartGroup, 17 },
    { "SFFiltMode", &instrumentPartGroup, 19 },
    { "SFCutoff", &instrumentTypesGroup, 3 },
    { "SFReso", &instrumentTypesGroup, 3 },
    { "SFFiltEnvDepth", &instrumentTypesGroup, 3 },
    { "SFFiltAttack", &instrumentTypesGroup, 3 },
    { "SFFiltHold", &instrumentTypesGroup, 3 },
    { "SFFiltDecay", &instrumentTypesGroup, 3 },
    { "SFFiltSustain", &instrumentTypesGroup, 3 },
    { "SFFiltRelease", &instrumentTypesGroup, 3 },
    { "SFAmpAttack", &instrumentTypesGroup, 3 },
    { "SFAmpHold", &instrumentTypesGroup, 3 },
    { "SFAmpDecay", &instrumentTypesGroup, 3 },
    { "SFAmpSustain", &instrumentTypesGroup, 3 },
    { "SFAmpRelease", &instrumentTypesGroup, 3 },
    { "SFAmpVel", &instrumentTypesGroup, 3 },
    { "SFPartParamTable", nullptr, 0 },
};
// A row's index is its place in the array, counted from 0, and is written nowhere else: GlideTime
// is row 38 and takes type 10 of this group. The two Mod blocks have the same 13 rows in the same
// order, so a Mod2 row sits 13 after its Mod1 twin, as with Mod1On at 47 and Mod2On at 60. Rows
// with no type carry a null group and number 0. The check catches an added or lost row, but not
// two rows that have changed places.
static_assert (std::size (listedRows) == 129);

TableList tables()
{
    // The result is dropped; the call is made so that this group's types are built before the
    // table that refers to them by number.
    types();
    // Static, so the table is made on the first call and stays alive for the list that is
    // returned.
    static const ListedTable table { listedRows };
    static const ParameterTable list[] { table.table() };
    return list;
}
} // namespace
} // namespace instrumentPart

// constinit requires compile-time initialisation. The row constants of this and other source files
// can therefore point at the group without depending on the order in which files are initialised.
constinit const SourceGroup instrumentPartGroup { 4, "InstrumentPart", &instrumentPart::types, &instrumentPart::tables };
} // namespace Halden::T4M::catalogue
