/*
 * Holds the constant rows that tie each quick-edit control to the parts and the parameter it
 * moves, one table per row set, and picks the set for a program type. A row names its parts by
 * fixed number or by a rule, such as a position in the kind-2 list, so a table can fit patches
 * whose parts are laid out differently. controlRowSet turns the program type into a call of an
 * accessor, which returns a constant set pairing a row count with a view of the rows. Nothing here
 * changes at run time.
 */
#include "engine/controls/ControlRowBuilders.h"
#include "dsp/effects/EffectIds.h"
#include "engine/ProgramType.h"

#include <array>

namespace control_rows
{
namespace
{
// The instrument's sections sit at the end of the kind-2 list, Viola first.
constexpr int viola = 6, violin = 5, trumpet = 4, horn = 3, contraBass = 2, cello = 1;

// The section rows count back from the end of the unmuted kind-2 parts, so the order of those
// parts in the patch decides which section a row moves. With kind-2 parts 1 to 6, Viola is part 1
// and Cello part 6; a kind-2 part added behind them would shift every section by one. From row 277
// on the target is the sounding list, which also takes in parts of other kinds above 0. The Octave
// ranges are all 0.36 or 0.37 wide, but start at 0.44 for Violin and 0.19 for Contra Bass instead
// of 0.32.
constexpr std::array instrumentRows {
    row (256, "Viola Vol", kind2FromEnd (viola), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (257, "Viola Pan", kind2FromEnd (viola), P::outputPan, 5),
    row (258, "Viola Octave", kind2FromEnd (viola), P::octave, 0.32f, 0.68f, 5),
    row (259, "Violin Vol", kind2FromEnd (violin), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (260, "Violin Pan", kind2FromEnd (violin), P::outputPan, 5),
    row (261, "Violin Octave", kind2FromEnd (violin), P::octave, 0.44f, 0.81f, 5),
    row (262, "Trumpet Vol", kind2FromEnd (trumpet), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (263, "Trumpet Pan", kind2FromEnd (trumpet), P::outputPan, 5),
    row (264, "Trumpet Octave", kind2FromEnd (trumpet), P::octave, 0.32f, 0.68f, 5),
    row (265, "Horn Vol", kind2FromEnd (horn), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (266, "Horn Pan", kind2FromEnd (horn), P::outputPan, 5),
    row (267, "Horn Octave", kind2FromEnd (horn), P::octave, 0.32f, 0.68f, 5),
    row (268, "Contra Bass Vol", kind2FromEnd (contraBass), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (269, "Contra Bass Pan", kind2FromEnd (contraBass), P::outputPan, 5),
    row (270, "Contra Bass Octave", kind2FromEnd (contraBass), P::octave, 0.19f, 0.56f, 5),
    row (271, "Cello Vol", kind2FromEnd (cello), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (272, "Cello Pan", kind2FromEnd (cello), P::outputPan, 5),
    row (273, "Cello Octave", kind2FromEnd (cello), P::octave, 0.32f, 0.68f, 5),
    label (274, G::assignable1, 5),
    label (275, G::assignable2, 0),
    label (276, G::assignable3, 0),
    row (277, "Crescendo", sounding(), P::attack, 5),
    row (278, "Sustain Length", sounding(), P::release, 5),
    row (279, "Formant", sounding(), D::sampleFormant, 5),
    row (280, "Filter", sounding(), P::cutoff, 0),
    row (281, "Age", sounding(), P::randomPitch, 0.0f, 0.4f, 0),
    row (282, "Vel->Amp", sounding(), P::velocityToLevel, 0.5f, 1.0f, 0),
    row (283, "MW Vibrato", sounding(), modSlot (0, PartModField::depth), 0.5f, 0.65f, 0),
    row (284, "AT Vibrato", sounding(), modSlot (2, PartModField::depth), 0.5f, 0.65f, 0),
};

// Every target is a fixed part or the global part: layer 1 is part 1, layer 2 part 11 and
// percussion part 21, the same three that glideParts() covers. The On rows drive the mute
// parameter, and because no list of unmuted parts is involved, muting a layer cannot move a row to
// another part. Row 275 lists the global part twice so that one control moves both bend ranges,
// the second through its alternate id.
constexpr std::array type16Rows {
    label (256, G::assignable1, 1),
    label (257, G::assignable2, 1),
    label (258, G::assignable3, 1),
    label (259, G::assignable4, 1),
    label (260, G::assignable5, 1),
    label (261, G::assignable6, 1),
    row (262, "Layer 1 Vol", part (1), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (263, "Layer 2 Vol", part (11), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (264, "Layer 1 On", part (1), P::mute, 5),
    row (265, "Layer 2 On", part (11), P::mute, 5),
    row (266, "Perc On", part (21), P::mute, 5),
    row (267, "Perc Oct", part (21), P::octave, 5),
    row (268, "Perc Vol", part (21), P::outputLevel, 0.0f, volumeMaximum, 5),
    row (269, "Perc Cutoff", part (21), P::cutoff, 5),
    row (270, "Perc Decay", part (21), P::decay, 5),
    row (271, "Perc Release", part (21), P::release, 5),
    row (272, "Perc Trigger", part (21), P::noteDelay, 5),
    row (273, "Glide Mode", glideParts(), P::glide, 3),
    row (274, "Glide Time", glideParts(), P::glideTime, 3),
    row (275, "Fine Tune", globalTwice(), G::bendRangeUp, 0.0f, 1.0f, 3, G::bendRangeDown),
    row (276, "Volume", global(), G::masterLevel, 3),
    row (277, "Transpose", global(), G::transpose, 3),
    row (278, "Fine Tune", global(), G::fineTune, 3),
};

// Shared by two program types; soundingFirst carries a part count for each, so Attack reaches six
// sounding parts, or two under type 13. The effect rows exist only when an unmuted part holds that
// effect, so the rows built can be fewer than those listed. EQ rows take the last matching part
// and the other effect rows the first, which matters when a patch holds the same effect twice. An
// effect parameter index has meaning only together with its effect: index 0 is the mix for the
// delay and the reverb, but the gain for the compressor.
constexpr std::array type11And13Rows {
    relativeLabel (256, G::assignable1, 0, G::quickEditScale1),
    relativeLabel (257, G::assignable2, 0, G::quickEditScale2),
    relativeLabel (258, G::assignable3, 0, G::quickEditScale3),
    row (259, "Attack", soundingFirst (6, 2), P::noteOnClick, 0.0f, 0.5f, 0),
    row (260, "Release", soundingFirst (7, 3), P::release, 5),
    row (261, "EQ Low", lastWithEffect (EffectId::parametricEq), effectParameter (8), 7),
    row (262, "EQ Low Mid", lastWithEffect (EffectId::parametricEq), effectParameter (2), 0.2f, 0.8f, 7),
    row (263, "EQ High Mid", lastWithEffect (EffectId::parametricEq), effectParameter (5), 0.2f, 0.8f, 7),
    row (264, "EQ High", lastWithEffect (EffectId::parametricEq), effectParameter (9), 7),
    row (265, "Del Time", firstWithEffect (EffectId::nuDelay), effectParameter (2), 5),
    row (266, "Del Ratio", firstWithEffect (EffectId::nuDelay), effectParameter (3), 5),
    row (267, "Del Feedback", firstWithEffect (EffectId::nuDelay), effectParameter (5), 5),
    row (268, "Del Reso LP Freq", firstWithEffect (EffectId::nuDelay), effectParameter (6), 5),
    row (269, "Del Reso Bell Freq", firstWithEffect (EffectId::nuDelay), effectParameter (7), 5),
    row (270, "Del Reso Bell Gain", firstWithEffect (EffectId::nuDelay), effectParameter (8), 5),
    row (271, "Delay Mix", firstWithEffect (EffectId::nuDelay), effectParameter (0), 0),
    row (272, "Rev Mix", firstWithEffect (EffectId::roomReverb), effectParameter (0), 0.0f, 0.5f, 0),
    row (273, "Rev Time", firstWithEffect (EffectId::roomReverb), effectParameter (2), 5),
    row (274, "Comp Thresh", firstWithEffect (EffectId::compressor), effectParameter (2), 5),
    row (275, "Comp Ratio", firstWithEffect (EffectId::compressor), effectParameter (3), 5),
    row (276, "Comp Att", firstWithEffect (EffectId::compressor), effectParameter (4), 5),
    row (277, "Comp Gain", firstWithEffect (EffectId::compressor), effectParameter (0), 5),
    row (278, "Tinctor Timbre", firstWithEffect (EffectId::timbre), effectParameter (2), 5),
    row (279, "Tinctor Timbre Depth", firstWithEffect (EffectId::timbre), effectParameter (3), 5),
    row (280, "Tinctor Vinyl Dist", firstWithEffect (EffectId::timbre), effectParameter (4), 5),
    row (281, "Tinctor Vinyl Noise", firstWithEffect (EffectId::timbre), effectParameter (5), 5),
    row (282, "Tinctor Flutter", firstWithEffect (EffectId::timbre), effectParameter (6), 5),
    row (283, "Tinctor Monofy", firstWithEffect (EffectId::timbre), effectParameter (7), 5),
};

// Compared with the kind the survey derives as int(value x 15.9): a stored 0.3 gives int(4.77) =
// 4.
constexpr int fmKind = 4;

// The two trimmed lists are meant to be read together. With kind-2 parts 1 to 6 followed by an FM
// part 7, kind2Trimmed drops parts 4 and 6, and soundingTrimmed, counting one further back for the
// FM part, drops the same two and keeps 1, 2, 3, 5 and 7. Part 4 is also the one that Key-Offs
// mutes, so the envelope rows leave it alone. Changing the part order, or adding a sounding part
// behind the FM part, breaks this agreement. Below five entries nothing is trimmed.
constexpr std::array type12Rows {
    row (256, "Model Vol", lastWithEffect (EffectId::volume), effectParameter (0), 0.0f, 0.5f, 5),
    row (257, "Key-Offs", kind2FromEnd (3), P::mute, 5),
    label (258, G::assignable1, 5),
    row (259, "Formant", kind2(), D::sampleFormant, 5),
    label (260, G::assignable2, 0, 0.0f, 0.5f),
    row (261, "Age", sounding(), P::randomPitch, 0.0f, 0.4f, 0),
    row (262, "Sample Start", kind2Trimmed(), P::startPoint, 5),
    row (263, "Spike", soundingTrimmed(), P::noteOnClick, 0.0f, 0.5f, 0),
    row (264, "Attack", soundingTrimmed(), P::attack, 5),
    row (265, "Decay", kind2Trimmed(), P::decay, 5),
    row (266, "Sustaim", kind2Trimmed(), P::sustain, 5),
    row (267, "Release", kind2Trimmed(), P::release, 5),
    label (268, G::assignable3, 0),
    label (269, G::assignable4, 0),
    row (270, "FM Vol", lastOfKind (fmKind), P::outputLevel, 0.0f, 0.34f, 0),
    row (271, "FM Pitch", lastOfKind (fmKind), D::fmCoarse2, 5),
    row (272, "FM Depth", lastOfKind (fmKind), D::fmDepth2, 5),
    row (273, "FM Velo", lastOfKind (fmKind), D::fmVelocitySensitivity2, 5),
    row (274, "FM Env Rate", lastOfKind (fmKind), D::fmEnvRate, 5),
    row (275, "FM Mod Depth", lastOfKind (fmKind), P::wave, 0),
    row (276, "FM Decay", lastOfKind (fmKind), P::decay, 5),
};

// Rows 262 and 263 stand at the end, so position does not follow id: rows[6] has id 264, not 262.
// Find a row by its id field. The four MW and AT rows address modulation slots 0 to 3 by number;
// the table does not check what a patch has assigned to those slots.
constexpr std::array type14Rows {
    row (256, "Sample Start", sounding(), P::startPoint, 5),
    row (257, "Formant", sounding(), D::sampleFormant, 5),
    row (258, "Stereo Width", sounding(), D::stereoWidth, 0),
    row (259, "Filter Cutoff", sounding(), P::cutoff, 5),
    row (260, "Cutoff Velo", sounding(), P::filterVelocity, 5),
    row (261, "Attack", sounding(), P::attack, 5),
    row (264, "Release", sounding(), P::release, 5),
    row (265, "Dynamics", sounding(), P::velocityToLevel, 0.5f, 1.0f, 0),
    row (266, "MW Vol", sounding(), modSlot (1, PartModField::depth), 0.5f, 1.0f, 0),
    row (267, "MW Vibrato", sounding(), modSlot (0, PartModField::depth), 0.5f, 0.67f, 0),
    row (268, "AT Vol", sounding(), modSlot (3, PartModField::depth), 0.5f, 1.0f, 0),
    row (269, "AT Vibrato", sounding(), modSlot (2, PartModField::depth), 0.5f, 0.67f, 0),
    row (270, "Vibrato Speed", sounding(), P::lfo3Rate, 0.5f, 0.85f, 0),
    row (262, "Decay", sounding(), P::decay, 5),
    row (263, "Sustain", sounding(), P::sustain, 5),
};

// Ids start at 257, so rows[0] is not id 256. Vibrato and Vib Fade drive two fields of the same
// modulation slot 4, its depth and its parameter, while slots 0 to 3 serve the same controls as in
// the type 14 table.
constexpr std::array type103Rows {
    row (257, "Formant", sounding(), D::sampleFormant, 5),
    row (258, "Cutoff", sounding(), P::cutoff, 5),
    row (259, "Dynamics", sounding(), P::velocityToLevel, 0.5f, 1.0f, 0),
    row (260, "Detune", sounding(), P::randomPitch, 0.0f, 0.4f, 0),
    row (261, "Punch", sounding(), P::noteOnClick, 0.0f, 0.6f, 0),
    row (262, "Attack", sounding(), P::attack, 5),
    row (263, "Decay", sounding(), P::decay, 5),
    row (264, "Sustain", sounding(), P::sustain, 5),
    row (265, "Release", sounding(), P::release, 5),
    row (266, "Vibrato", sounding(), modSlot (4, PartModField::depth), 0.5f, 0.65f, 0),
    row (267, "Vib Fade", sounding(), modSlot (4, PartModField::parameter), 0),
    row (268, "MW Vol", sounding(), modSlot (1, PartModField::depth), 0.5f, 1.0f, 0),
    row (269, "MW Vibrato", sounding(), modSlot (0, PartModField::depth), 0.5f, 0.67f, 0),
    row (270, "AT Vol", sounding(), modSlot (3, PartModField::depth), 0.5f, 1.0f, 0),
    row (271, "AT Vibrato", sounding(), modSlot (2, PartModField::depth), 0.5f, 0.67f, 0),
};

// The labels use assignable globals 1, 2 and 5, so the number of a global cannot be worked out
// from the position of its label row.
constexpr std::array type100Rows {
    label (256, G::assignable1, 5),
    row (257, "Formant", sounding(), D::sampleFormant, 5),
    row (258, "Cutoff", sounding(), P::cutoff, 5),
    row (259, "Dynamics", sounding(), P::velocityToLevel, 0.5f, 1.0f, 0),
    row (260, "Age", sounding(), P::randomPitch, 0.0f, 0.4f, 0),
    label (261, G::assignable2, 0),
    label (262, G::assignable5, 0),
    row (263, "MW Vibrato", sounding(), modSlot (0, PartModField::depth), 0.5f, 0.65f, 0),
    row (264, "AT Vibrato", sounding(), modSlot (2, PartModField::depth), 0.5f, 0.65f, 0),
};

// The named rows move a single part, the first unmuted one of kind 2; further kind-2 parts keep
// their values. Without such a part these rows have no target, while the label rows still drive
// the global part.
constexpr std::array type101Rows {
    label (257, G::assignable1, 0),
    label (258, G::assignable2, 0),
    label (259, G::assignable3, 5),
    label (260, G::assignable4, 0),
    row (261, "Sample Start", firstKind2(), P::startPoint, 0),
    row (262, "Cutoff", firstKind2(), P::cutoff, 0),
    row (263, "Attack", firstKind2(), P::attack, 5),
    row (264, "Release", firstKind2(), P::release, 5),
    row (265, "Vel->Amp", firstKind2(), P::velocityToLevel, 0.5f, 1.0f, 0),
    row (266, "MW Vibrato", firstKind2(), modSlot (0, PartModField::depth), 0.5f, 0.65f, 0),
    row (267, "AT Vibrato", firstKind2(), modSlot (2, PartModField::depth), 0.5f, 0.65f, 0),
    row (268, "Vib Speed", firstKind2(), P::lfo3Rate, 0.5f, 1.0f, 5),
};

// Row counts are written by hand and do not follow the arrays, so adding a row above leaves the
// count as it is. The rows view has the array's real length; use that, not rowCount, as the bound
// when indexing rows.
constexpr ControlRowSet instrumentSet { 29, instrumentRows };
// The count is 70 while the table lists 23 rows, ids 256 to 278.
constexpr ControlRowSet type16Set { 70, type16Rows };
constexpr ControlRowSet type11And13Set { 28, type11And13Rows };
constexpr ControlRowSet type12Set { 22, type12Rows };
constexpr ControlRowSet type14Set { 15, type14Rows };
constexpr ControlRowSet type100Set { 9, type100Rows };
// Thirteen against twelve listed rows: the count equals the span of ids from 256 to 268, and 256
// has no row. The type 103 set has the same pattern with 16 and 15.
constexpr ControlRowSet type101Set { 13, type101Rows };
constexpr ControlRowSet type103Set { 16, type103Rows };
} // namespace

// The accessors return references to constants with static storage, so a caller may keep the
// reference or its address without owning anything.
const ControlRowSet& instrument()
{
    return instrumentSet;
}
const ControlRowSet& type16()
{
    return type16Set;
}
const ControlRowSet& type11And13()
{
    return type11And13Set;
}
const ControlRowSet& type12()
{
    return type12Set;
}
const ControlRowSet& type14()
{
    return type14Set;
}
const ControlRowSet& type100()
{
    return type100Set;
}
const ControlRowSet& type101()
{
    return type101Set;
}
const ControlRowSet& type103()
{
    return type103Set;
}
} // namespace control_rows

// Selects by program type alone, without looking at the patch. The two reversed types share one
// set, and the difference between them lies in the soundingFirst counts of its rows. Null is a
// regular result for a type not listed, so test the pointer before use.
const ControlRowSet* controlRowSet (int programType) noexcept
{
    using namespace control_rows;
    switch (programType)
    {
        case program_type::layeredWithSends: return &type7();
        case program_type::layered: return &type16();
        case program_type::reversedTen:
        case program_type::reversedSix: return &type11And13();
        case program_type::modelAndFm: return &type12();
        case program_type::legato: return &type14();
        case program_type::basicEdit: return &type100();
        case program_type::sampleStartEdit: return &type101();
        case program_type::instrument: return &instrument();
        case program_type::envelopeEdit: return &type103();
        default: return nullptr;
    }
}
