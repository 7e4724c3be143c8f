#include "tools/factory-presets/FactoryPresetTable.h"

#include "tools/factory-presets/FactoryPresetValues.h"

#include <array>

// Groups: Orchestra, Strings, Brass, Split, Vintage, Space. Subgroups: "Ensemble" patches play the
// ensemble model (several slowly detuned voices per note), "Chamber" patches the single clean voice.
// Unless a patch says "Split/Dual", it plays in Split mode: contra basses and celli below middle C,
// the other four sections from middle C up.

// One line per family of controls: model, keyboard and voices; each section; playing; each effect.
// clang-format off
namespace
{
using namespace FactoryPresetValues;
using S = FactoryPresetSetting;

// The single-voice model and the gramophone's profile play louder than the ensemble: their patches take
// the level down so that a full chord keeps clear of full scale. Every patch keeps each ten-note chord (spread
// over three or four octaves, a close cluster low or high, octaves and fifths stacked) and octaves stacked from
// C1 to C5, played at velocity 127 and held 12 s with the mod wheel down or up, below -1 dBFS, about -1.2 dBFS
// at worst (patches that let velocity raise the level need the most room), and sits within a few dB of the
// default sound's loudness.
//
// Each patch also has a place of its own in the set: its sections, register and seating (pans), its
// attack (crescendo) and its room (chorus, reverb width) set it apart from every other.
//
// A delay's echoes must die away within seconds: its feedback times the gain of its resonant peak
// (1 + 3 x "Del Reso Bell Gain" squared) stays near one half, since a loop gain of 1 or more rings for
// ever (the loop's limiter holds it).
//
// Dual patches that layer four or more sections need more voices than the default limit, which leaves a
// six-section layer only four notes.
constexpr float fullPolyphony = 1.0f;

// The instrument's own defaults (all six sections, split at middle C, no effects) a shade under the patch's own
// level: a wide ten-note spread played hard and held reached -0.8 dBFS at Level 1.
constexpr S grandEnsemble[] { { "Level", 0.975f } };

constexpr S concertTutti[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.755f },
    { "Viola Pan", 0.42f },
    { "Violin Pan", 0.3f },
    { "Trumpet Pan", 0.58f }, { "Trumpet Vol", 0.7f },
    { "Horn Pan", 0.45f }, { "Horn Vol", 0.75f },
    { "Contra Bass Pan", 0.7f }, { "Contra Bass Vol", 0.8f },
    { "Cello Pan", 0.62f },
    { "Crescendo", 0.15f }, { "Sustain Length", 0.35f },
    { "Chorus", on }, { "Chorus Rate", 0.3f }, { "Chorus Depth", 0.35f }, { "Chorus Tone", 0.6f },
    { "Chorus Mix", 0.3f },
    { "EQ", on }, { "EQ Low", 0.55f }, { "EQ Low Mid", 0.45f }, { "EQ High Mid", 0.55f }, { "EQ High", 0.6f },
    { "Spring Reverb", on }, { "Reverb Pre-Delay", 0.35f }, { "Reverb Time", 0.75f }, { "Reverb Low Cut", 0.3f },
    { "Reverb Diffusion", 0.6f }, { "Reverb Width", 0.8f }, { "Reverb Mix", 0.35f },
};

constexpr S smallOrchestra[] {
    { "Sample Poly", fullPolyphony }, { "Ensemble", off }, { "Split/Dual", dual }, { "Level", 0.55f },
    { "Violin Pan", 0.35f },
    { "Trumpet Vol", 0.6f }, { "Trumpet Pan", 0.6f },
    { "Horn Vol", 0.8f }, { "Horn Pan", 0.55f },
    { "Contra Bass Vol", 0.7f },
    { "Cello Pan", 0.65f },
    { "Crescendo", 0.1f }, { "Sustain Length", 0.25f }, { "Vel->Amp", 0.5f },
    { "Spring Reverb", on }, { "Reverb Time", 0.5f }, { "Reverb Diffusion", 0.4f }, { "Reverb Width", 0.6f },
    { "Reverb Mix", 0.25f },
};

constexpr S silkStrings[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.755f },
    { "Trumpet", off },
    { "Horn", off },
    { "Contra Bass Vol", 0.6f },
    { "Crescendo", 0.25f }, { "Sustain Length", 0.4f },
    { "Chorus", on }, { "Chorus Rate", 0.25f }, { "Chorus Depth", 0.5f }, { "Chorus Mix", 0.4f },
    { "Spring Reverb", on }, { "Reverb Time", 0.65f }, { "Reverb Diffusion", 0.5f }, { "Reverb Width", 0.7f },
    { "Reverb Mix", 0.3f },
};

constexpr S slowSwell[] {
    { "Split/Dual", dual }, { "Level", 0.84f }, // its crescendo into the long reverb and chorus reached +1.5 dBFS at 1 within 12 s
    { "Trumpet", off },
    { "Horn", off },
    { "Crescendo", 0.65f }, { "Sustain Length", 0.6f }, { "Filter", 0.75f }, { "MW Vibrato", 0.3f },
    { "Chorus", on }, { "Chorus Rate", 0.2f }, { "Chorus Depth", 0.7f }, { "Chorus Tone", 0.4f },
    { "Chorus Mix", 0.5f },
    { "Spring Reverb", on }, { "Reverb Pre-Delay", 0.5f }, { "Reverb Time", 0.9f }, { "Reverb Diffusion", 0.7f },
    { "Reverb Width", 1.0f }, { "Reverb Mix", 0.45f },
};

constexpr S highViolins[] {
    { "Split/Dual", dual }, { "Level", 0.88f },
    { "Viola Vol", 0.7f }, { "Viola Pan", 0.3f },
    { "Violin Octave", octave (+1) }, { "Violin Pan", 0.7f },
    { "Trumpet", off },
    { "Horn", off },
    { "Contra Bass", off },
    { "Cello", off },
    { "Formant", formant (+2) }, { "Sustain Length", 0.3f },
    { "EQ", on }, { "EQ Low", 0.4f }, { "EQ High Mid", 0.6f }, { "EQ High", 0.65f },
    { "Spring Reverb", on }, { "Reverb Time", 0.6f }, { "Reverb Width", 0.8f }, { "Reverb Mix", 0.3f },
};

constexpr S quartet[] {
    { "Ensemble", off }, { "Level", 0.6f },
    { "Viola Pan", 0.6f },
    { "Violin Pan", 0.25f },
    { "Trumpet", off },
    { "Horn", off },
    { "Contra Bass", off },
    { "Cello Pan", 0.8f },
    { "Crescendo", 0.15f }, { "Vel->Amp", 0.6f }, { "AT Vibrato", 0.4f }, { "Vibrato Speed", 0.55f },
    { "Sustain Length", 0.2f },
    { "Spring Reverb", on }, { "Reverb Time", 0.45f }, { "Reverb Width", 0.5f }, { "Reverb Mix", 0.2f },
};

constexpr S dryBows[] {
    { "Ensemble", off }, { "Split/Dual", dual }, { "Level", 0.55f },
    { "Viola", off },
    { "Violin Pan", 0.25f },
    { "Trumpet", off },
    { "Horn", off },
    { "Contra Bass", off },
    { "Cello Pan", 0.75f },
    { "Crescendo", 0.05f }, { "Sustain Length", 0.05f }, { "Filter", 0.85f }, { "Vel->Amp", 0.4f },
    { "EQ", on }, { "EQ Low", 0.4f }, { "EQ High Mid", 0.7f },
};

constexpr S brassSection[] {
    { "Split/Dual", dual },
    { "Viola", off },
    { "Violin", off },
    { "Trumpet Pan", 0.4f },
    { "Horn Pan", 0.6f },
    { "Contra Bass", off },
    { "Cello", off },
    { "Crescendo", 0.1f }, { "Sustain Length", 0.2f },
    { "EQ", on }, { "EQ High Mid", 0.65f }, { "EQ High", 0.65f },
    { "Spring Reverb", on }, { "Reverb Mix", 0.25f },
};

constexpr S mellowHorns[] {
    { "Split/Dual", dual },
    { "Viola", off },
    { "Violin", off },
    { "Trumpet", off },
    { "Contra Bass", off },
    { "Cello Vol", 0.5f },
    { "Filter", 0.6f }, { "Formant", formant (-2) }, { "Crescendo", 0.3f }, { "Sustain Length", 0.35f },
    { "Chorus", on }, { "Chorus Depth", 0.3f }, { "Chorus Mix", 0.25f },
    { "Spring Reverb", on }, { "Reverb Time", 0.7f }, { "Reverb Mix", 0.35f },
};

constexpr S fanfare[] {
    { "Ensemble", off }, { "Split/Dual", dual }, { "Level", 0.825f }, // a low cluster on the horns and trumpets held 12 s reached -0.1 dBFS at 0.88
    { "Viola", off },
    { "Violin", off },
    { "Trumpet Pan", 0.6f },
    { "Horn Pan", 0.4f },
    { "Contra Bass", off },
    { "Cello", off },
    { "Vel->Amp", 0.7f }, { "AT Vibrato", 0.5f }, { "Sustain Length", 0.15f },
    { "EQ", on }, { "EQ High Mid", 0.65f },
    { "Delay", on }, { "Del Time", delayTime ("1/8D") }, { "Del Feedback", 0.3f }, { "Del Mix", 0.2f },
    { "Spring Reverb", on }, { "Reverb Width", 0.7f }, { "Reverb Mix", 0.25f },
};

constexpr S bassAndStrings[] {
    { "Volume Bass", 0.85f }, { "Level", 0.96f }, // octaves and fifths from C1 held 12 s reached -0.55 dBFS at 1
    { "Trumpet", off },
    { "Horn", off },
    { "Crescendo", 0.1f }, { "Sustain Length", 0.3f },
    { "Chorus", on }, { "Chorus Depth", 0.3f }, { "Chorus Mix", 0.3f },
    { "Spring Reverb", on }, { "Reverb Mix", 0.25f },
};

constexpr S bassAndBrass[] {
    { "Volume Upper", 0.9f }, { "Volume Bass", 0.92f }, { "Level", 0.89f }, // a low cluster on the octave-down contra basses and celli peaked at full scale at 1, and near it at 0.92 with the Level at 1
    { "Viola", off },
    { "Violin", off },
    { "Trumpet Pan", 0.4f },
    { "Horn Pan", 0.6f },
    { "Contra Bass Pan", 0.45f }, { "Contra Bass Octave", octave (-1) },
    { "Cello Pan", 0.6f },
    { "Sustain Length", 0.2f },
    { "EQ", on }, { "EQ Low", 0.7f }, { "EQ High Mid", 0.6f },
    { "Spring Reverb", on }, { "Reverb Width", 0.6f }, { "Reverb Mix", 0.2f },
};

constexpr S walkingBassTrio[] {
    { "Ensemble", off }, { "Volume Upper", 0.7f }, { "Level", 0.75f },
    { "Viola Pan", 0.65f },
    { "Violin Pan", 0.35f },
    { "Trumpet", off },
    { "Horn", off },
    { "Cello", off },
    { "Vel->Amp", 0.5f }, { "Crescendo", 0.05f }, { "Sustain Length", 0.15f },
};

constexpr S wornTapeStrings[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.67f }, // the flutter and noise peak above full scale at 1; a crackle on a chord played hard reached -0.8 dBFS at 0.75
    { "Trumpet", off },
    { "Horn", off },
    { "Age", 0.5f }, { "Filter", 0.6f }, { "Crescendo", 0.25f }, { "Sustain Length", 0.3f },
    { "Chorus", on }, { "Chorus Rate", 0.35f }, { "Chorus Depth", 0.4f }, { "Chorus Mix", 0.35f },
    { "Tinctor", on },
    { "Tinctor Timbre", tinctorTimbre (29) }, // Studio Old
    { "Tinctor Timbre Depth", 0.8f },
    { "Tinctor Vinyl Dist", 0.1f },
    { "Tinctor Vinyl Noise", 0.15f },
    { "Tinctor Flutter", 0.4f },
};

constexpr S dustyGramophone[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.455f }, // its vinyl noise and flutter put a chord past full scale now and then at 0.75, stacked octaves near -1 dBFS at 0.465
    { "Age", 0.3f }, { "Sustain Length", 0.25f },
    { "Tinctor", on },
    { "Tinctor Timbre", tinctorTimbre (11) }, // Gramophone 2
    { "Tinctor Vinyl Dist", 0.15f }, // its crackle set the peaks of a chord played hard at 0.2
    { "Tinctor Vinyl Noise", 0.3f },
    { "Tinctor Flutter", 0.2f },
    { "Tinctor Monofy", 0.8f },
};

constexpr S transistorRadio[] {
    { "Sample Poly", fullPolyphony }, { "Ensemble", off }, { "Split/Dual", dual }, { "Level", 0.538f }, // a high cluster held 12 s reached -0.84 dBFS at 0.55
    { "Contra Bass", off },
    { "Tinctor", on },
    { "Tinctor Timbre", tinctorTimbre (20) }, // Radio Transistor 1
    { "Tinctor Vinyl Noise", 0.2f },
    { "Tinctor Monofy", 1.0f },
    { "EQ", on }, { "EQ Low", 0.3f }, { "EQ High Mid", 0.6f },
};

constexpr S echoStrings[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.75f },
    { "Trumpet", off },
    { "Horn", off },
    { "Crescendo", 0.35f }, { "Sustain Length", 0.5f },
    { "Delay", on }, { "Del Time", delayTime ("1/4D") }, { "Del L/R Ratio", 0.7f }, { "Del Feedback", 0.4f },
    { "Del Reso LP Freq", 0.7f }, { "Del Reso Bell Gain", 0.2f }, { "Del Mix", 0.3f },
    { "Spring Reverb", on }, { "Reverb Time", 0.7f }, { "Reverb Width", 0.8f }, { "Reverb Mix", 0.35f },
};

constexpr S springCathedral[] {
    { "Sample Poly", fullPolyphony }, { "Split/Dual", dual }, { "Level", 0.68f },
    { "Trumpet Vol", 0.6f },
    { "Horn Vol", 0.6f },
    { "Crescendo", 0.5f }, { "Sustain Length", 0.7f },
    { "Chorus", on }, { "Chorus Rate", 0.2f }, { "Chorus Depth", 0.45f }, { "Chorus Mix", 0.35f },
    { "Spring Reverb", on }, { "Reverb Pre-Delay", 0.6f }, { "Reverb Time", 1.0f }, { "Reverb Low Cut", 0.35f },
    { "Reverb Diffusion", 1.0f }, { "Reverb Width", 1.0f }, { "Reverb Mix", 0.55f },
};

constexpr S pingPongBrass[] {
    { "Ensemble", off }, { "Split/Dual", dual },
    { "Viola", off },
    { "Violin", off },
    { "Trumpet Pan", 0.35f },
    { "Horn Pan", 0.65f },
    { "Contra Bass", off },
    { "Cello", off },
    { "Sustain Length", 0.2f },
    { "Delay", on }, { "Del Time", delayTime ("1/8") }, { "Del L/R Ratio", 0.25f }, { "Del Feedback", 0.45f },
    { "Del Reso Bell Freq", 0.6f }, { "Del Reso Bell Gain", 0.4f }, { "Del Mix", 0.35f },
};

constexpr FactoryPreset presets[] {
    { "000-Orchestra-Ensemble-Grand Ensemble", grandEnsemble },
    { "001-Orchestra-Ensemble-Concert Tutti", concertTutti },
    { "002-Orchestra-Chamber-Small Orchestra", smallOrchestra },
    { "003-Strings-Ensemble-Silk Strings", silkStrings },
    { "004-Strings-Ensemble-Slow Swell", slowSwell },
    { "005-Strings-Ensemble-High Violins", highViolins },
    { "006-Strings-Chamber-Quartet", quartet },
    { "007-Strings-Chamber-Dry Bows", dryBows },
    { "008-Brass-Ensemble-Brass Section", brassSection },
    { "009-Brass-Ensemble-Mellow Horns", mellowHorns },
    { "010-Brass-Chamber-Fanfare", fanfare },
    { "011-Split-Ensemble-Strings over Bass", bassAndStrings },
    { "012-Split-Ensemble-Brass over Bass", bassAndBrass },
    { "013-Split-Chamber-Walking Bass Trio", walkingBassTrio },
    { "014-Vintage-Ensemble-Worn Tape Strings", wornTapeStrings },
    { "015-Vintage-Ensemble-Dusty Gramophone", dustyGramophone },
    { "016-Vintage-Chamber-Transistor Radio", transistorRadio },
    { "017-Space-Ensemble-Echo Strings", echoStrings },
    { "018-Space-Ensemble-Spring Cathedral", springCathedral },
    { "019-Space-Chamber-Ping Pong Brass", pingPongBrass },
};
} // namespace
// clang-format on

std::span<const FactoryPreset> factoryPresets()
{
    return presets;
}
