#include "engine/controls/ControlRowBuilders.h"

#include <array>

namespace control_rows
{
namespace
{
// The instrument's sections sit at the end of the kind-2 list, Viola first.
constexpr int viola = 6, violin = 5, trumpet = 4, horn = 3, contraBass = 2, cello = 1;

constexpr std::array instrumentRows {
    row (256, "Viola Vol", kind2FromEnd (viola), 139, 0.0f, volumeMaximum, 5),
    row (257, "Viola Pan", kind2FromEnd (viola), 140, 5),
    row (258, "Viola Octave", kind2FromEnd (viola), 70, 0.32f, 0.68f, 5),
    row (259, "Violin Vol", kind2FromEnd (violin), 139, 0.0f, volumeMaximum, 5),
    row (260, "Violin Pan", kind2FromEnd (violin), 140, 5),
    row (261, "Violin Octave", kind2FromEnd (violin), 70, 0.44f, 0.81f, 5),
    row (262, "Trumpet Vol", kind2FromEnd (trumpet), 139, 0.0f, volumeMaximum, 5),
    row (263, "Trumpet Pan", kind2FromEnd (trumpet), 140, 5),
    row (264, "Trumpet Octave", kind2FromEnd (trumpet), 70, 0.32f, 0.68f, 5),
    row (265, "Horn Vol", kind2FromEnd (horn), 139, 0.0f, volumeMaximum, 5),
    row (266, "Horn Pan", kind2FromEnd (horn), 140, 5),
    row (267, "Horn Octave", kind2FromEnd (horn), 70, 0.32f, 0.68f, 5),
    row (268, "Contra Bass Vol", kind2FromEnd (contraBass), 139, 0.0f, volumeMaximum, 5),
    row (269, "Contra Bass Pan", kind2FromEnd (contraBass), 140, 5),
    row (270, "Contra Bass Octave", kind2FromEnd (contraBass), 70, 0.19f, 0.56f, 5),
    row (271, "Cello Vol", kind2FromEnd (cello), 139, 0.0f, volumeMaximum, 5),
    row (272, "Cello Pan", kind2FromEnd (cello), 140, 5),
    row (273, "Cello Octave", kind2FromEnd (cello), 70, 0.32f, 0.68f, 5),
    label (274, 14, 5),
    label (275, 15, 0),
    label (276, 103, 0),
    row (277, "Crescendo", sounding(), 126, 5),
    row (278, "Sustain Length", sounding(), 130, 5),
    row (279, "Formant", sounding(), 342, 5),
    row (280, "Filter", sounding(), 106, 0),
    row (281, "Age", sounding(), 74, 0.0f, 0.4f, 0),
    row (282, "Vel->Amp", sounding(), 132, 0.5f, 1.0f, 0),
    row (283, "MW Vibrato", sounding(), 176, 0.5f, 0.65f, 0),
    row (284, "AT Vibrato", sounding(), 186, 0.5f, 0.65f, 0),
};

constexpr std::array type16Rows {
    label (256, 14, 1),
    label (257, 15, 1),
    label (258, 103, 1),
    label (259, 105, 1),
    label (260, 107, 1),
    label (261, 109, 1),
    row (262, "Layer 1 Vol", part (1), 139, 0.0f, volumeMaximum, 5),
    row (263, "Layer 2 Vol", part (11), 139, 0.0f, volumeMaximum, 5),
    row (264, "Layer 1 On", part (1), 0, 5),
    row (265, "Layer 2 On", part (11), 0, 5),
    row (266, "Perc On", part (21), 0, 5),
    row (267, "Perc Oct", part (21), 70, 5),
    row (268, "Perc Vol", part (21), 139, 0.0f, volumeMaximum, 5),
    row (269, "Perc Cutoff", part (21), 106, 5),
    row (270, "Perc Decay", part (21), 127, 5),
    row (271, "Perc Release", part (21), 130, 5),
    row (272, "Perc Trigger", part (21), 63, 5),
    row (273, "Glide Mode", glideParts(), 76, 3),
    row (274, "Glide Time", glideParts(), 78, 3),
    row (275, "Fine Tune", globalTwice(), 73, 0.0f, 1.0f, 3, 74),
    row (276, "Volume", global(), 59, 3),
    row (277, "Transpose", global(), 55, 3),
    row (278, "Fine Tune", global(), 56, 3),
};

constexpr std::array type11And13Rows {
    relativeLabel (256, 14, 0, 127),
    relativeLabel (257, 15, 0, 129),
    relativeLabel (258, 103, 0, 131),
    row (259, "Attack", soundingFirst (6, 2), 125, 0.0f, 0.5f, 0),
    row (260, "Release", soundingFirst (7, 3), 130, 5),
    row (261, "EQ Low", lastWithEffect (81), 33, 7),
    row (262, "EQ Low Mid", lastWithEffect (81), 27, 0.2f, 0.8f, 7),
    row (263, "EQ High Mid", lastWithEffect (81), 30, 0.2f, 0.8f, 7),
    row (264, "EQ High", lastWithEffect (81), 34, 7),
    row (265, "Del Time", firstWithEffect (17), 27, 5),
    row (266, "Del Ratio", firstWithEffect (17), 28, 5),
    row (267, "Del Feedback", firstWithEffect (17), 30, 5),
    row (268, "Del Reso LP Freq", firstWithEffect (17), 31, 5),
    row (269, "Del Reso Bell Freq", firstWithEffect (17), 32, 5),
    row (270, "Del Reso Bell Gain", firstWithEffect (17), 33, 5),
    row (271, "Delay Mix", firstWithEffect (17), 25, 0),
    row (272, "Rev Mix", firstWithEffect (3), 25, 0.0f, 0.5f, 0),
    row (273, "Rev Time", firstWithEffect (3), 27, 5),
    row (274, "Comp Thresh", firstWithEffect (91), 27, 5),
    row (275, "Comp Ratio", firstWithEffect (91), 28, 5),
    row (276, "Comp Att", firstWithEffect (91), 29, 5),
    row (277, "Comp Gain", firstWithEffect (91), 25, 5),
    row (278, "Tinctor Timbre", firstWithEffect (106), 27, 5),
    row (279, "Tinctor Timbre Depth", firstWithEffect (106), 28, 5),
    row (280, "Tinctor Vinyl Dist", firstWithEffect (106), 29, 5),
    row (281, "Tinctor Vinyl Noise", firstWithEffect (106), 30, 5),
    row (282, "Tinctor Flutter", firstWithEffect (106), 31, 5),
    row (283, "Tinctor Monofy", firstWithEffect (106), 32, 5),
};

constexpr int fmKind = 4;

constexpr std::array type12Rows {
    row (256, "Model Vol", lastWithEffect (108), 25, 0.0f, 0.5f, 5),
    row (257, "Key-Offs", kind2FromEnd (3), 0, 5),
    label (258, 14, 5),
    row (259, "Formant", kind2(), 342, 5),
    label (260, 15, 0, 0.0f, 0.5f),
    row (261, "Age", sounding(), 74, 0.0f, 0.4f, 0),
    row (262, "Sample Start", kind2Trimmed(), 67, 5),
    row (263, "Spike", soundingTrimmed(), 125, 0.0f, 0.5f, 0),
    row (264, "Attack", soundingTrimmed(), 126, 5),
    row (265, "Decay", kind2Trimmed(), 127, 5),
    row (266, "Sustaim", kind2Trimmed(), 128, 5),
    row (267, "Release", kind2Trimmed(), 130, 5),
    label (268, 103, 0),
    label (269, 105, 0),
    row (270, "FM Vol", lastOfKind (fmKind), 139, 0.0f, 0.34f, 0),
    row (271, "FM Pitch", lastOfKind (fmKind), 409, 5),
    row (272, "FM Depth", lastOfKind (fmKind), 412, 5),
    row (273, "FM Velo", lastOfKind (fmKind), 413, 5),
    row (274, "FM Env Rate", lastOfKind (fmKind), 417, 5),
    row (275, "FM Mod Depth", lastOfKind (fmKind), 98, 0),
    row (276, "FM Decay", lastOfKind (fmKind), 127, 5),
};

constexpr std::array type14Rows {
    row (256, "Sample Start", sounding(), 67, 5),
    row (257, "Formant", sounding(), 342, 5),
    row (258, "Stereo Width", sounding(), 356, 0),
    row (259, "Filter Cutoff", sounding(), 106, 5),
    row (260, "Cutoff Velo", sounding(), 108, 5),
    row (261, "Attack", sounding(), 126, 5),
    row (264, "Release", sounding(), 130, 5),
    row (265, "Dynamics", sounding(), 132, 0.5f, 1.0f, 0),
    row (266, "MW Vol", sounding(), 181, 0.5f, 1.0f, 0),
    row (267, "MW Vibrato", sounding(), 176, 0.5f, 0.67f, 0),
    row (268, "AT Vol", sounding(), 191, 0.5f, 1.0f, 0),
    row (269, "AT Vibrato", sounding(), 186, 0.5f, 0.67f, 0),
    row (270, "Vibrato Speed", sounding(), 87, 0.5f, 0.85f, 0),
};

// Built after the type's mod-slot parameter was set on every sounding part.
constexpr std::array type14LateRows {
    row (262, "Decay", sounding(), 127, 5),
    row (263, "Sustain", sounding(), 128, 5),
};

constexpr std::array type103Rows {
    row (257, "Formant", sounding(), 342, 5),
    row (258, "Cutoff", sounding(), 106, 5),
    row (259, "Dynamics", sounding(), 132, 0.5f, 1.0f, 0),
    row (260, "Detune", sounding(), 74, 0.0f, 0.4f, 0),
    row (261, "Punch", sounding(), 125, 0.0f, 0.6f, 0),
    row (262, "Attack", sounding(), 126, 5),
    row (263, "Decay", sounding(), 127, 5),
    row (264, "Sustain", sounding(), 128, 5),
    row (265, "Release", sounding(), 130, 5),
    row (266, "Vibrato", sounding(), 196, 0.5f, 0.65f, 0),
    row (267, "Vib Fade", sounding(), 194, 0),
    row (268, "MW Vol", sounding(), 181, 0.5f, 1.0f, 0),
    row (269, "MW Vibrato", sounding(), 176, 0.5f, 0.67f, 0),
    row (270, "AT Vol", sounding(), 191, 0.5f, 1.0f, 0),
    row (271, "AT Vibrato", sounding(), 186, 0.5f, 0.67f, 0),
};

constexpr std::array type100Rows {
    label (256, 14, 5),
    row (257, "Formant", sounding(), 342, 5),
    row (258, "Cutoff", sounding(), 106, 5),
    row (259, "Dynamics", sounding(), 132, 0.5f, 1.0f, 0),
    row (260, "Age", sounding(), 74, 0.0f, 0.4f, 0),
    label (261, 15, 0),
    label (262, 107, 0),
    row (263, "MW Vibrato", sounding(), 176, 0.5f, 0.65f, 0),
    row (264, "AT Vibrato", sounding(), 186, 0.5f, 0.65f, 0),
};

constexpr std::array type101Rows {
    label (257, 14, 0),
    label (258, 15, 0),
    label (259, 103, 5),
    label (260, 105, 0),
    row (261, "Sample Start", firstKind2(), 67, 0),
    row (262, "Cutoff", firstKind2(), 106, 0),
    row (263, "Attack", firstKind2(), 126, 5),
    row (264, "Release", firstKind2(), 130, 5),
    row (265, "Vel->Amp", firstKind2(), 132, 0.5f, 1.0f, 0),
    row (266, "MW Vibrato", firstKind2(), 176, 0.5f, 0.65f, 0),
    row (267, "AT Vibrato", firstKind2(), 186, 0.5f, 0.65f, 0),
    row (268, "Vib Speed", firstKind2(), 87, 0.5f, 1.0f, 5),
};

constexpr ControlRowSet instrumentSet { 29, instrumentRows, {} };
constexpr ControlRowSet type16Set { 70, type16Rows, {} };
constexpr ControlRowSet type11And13Set { 28, type11And13Rows, {} };
constexpr ControlRowSet type12Set { 22, type12Rows, {} };
constexpr ControlRowSet type14Set { 15, type14Rows, type14LateRows };
constexpr ControlRowSet type100Set { 9, type100Rows, {} };
constexpr ControlRowSet type101Set { 13, type101Rows, {} };
constexpr ControlRowSet type103Set { 16, type103Rows, {} };
} // namespace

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

const ControlRowSet* controlRowSet (int programType) noexcept
{
    using namespace control_rows;
    switch (programType)
    {
        case 7: return &type7();
        case 16: return &type16();
        case 11:
        case 13: return &type11And13();
        case 12: return &type12();
        case 14: return &type14();
        case 100: return &type100();
        case 101: return &type101();
        case 102: return &instrument();
        case 103: return &type103();
        default: return nullptr;
    }
}
