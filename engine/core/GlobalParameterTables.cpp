/*
 * Supplies the default of each global parameter and the display names of the parameters that are
 * lists of choices. Defaults are kept as runs of neighbouring ids, which defaultValue scans in
 * order; the name arrays are plain tables indexed by the choice's number.
 */
#include "engine/core/GlobalParameterTables.h"

#include "engine/GlobalParameterId.h"

namespace global_parameters
{
namespace
{
// Both ends are included, so a single id has first equal to last.
struct DefaultRun
{
    int first;
    int last;
    float value;
};

// Ids whose default is not 0, as runs of ids sharing a value.
using G = GlobalParameterId;
// A run covers whatever ids lie between its ends in GlobalParameterId, so an id inserted there
// takes the run's value without any change here.
constexpr DefaultRun run (G first, G last, float value)
{
    return { toInt (first), toInt (last), value };
}
constexpr DefaultRun one (G id, float value)
{
    return run (id, id, value);
}
// Values are in the parameter's normalised form, not in its units: the bend ranges' 0.15 reads as
// int(15.9 * 0.15) = 2 semitones.
constexpr DefaultRun defaults[] = {
    one (G::qualityMode, 0.5f),
    one (G::portamentoMode, 0.4f),
    run (G::assignable1, G::assignable2, 0.5f),
    one (G::arpeggiatorRate, 0.8f),
    one (G::arpeggiatorGate, 0.5f),
    one (G::arpeggiatorTranspose, 0.5f),
    one (G::arpeggiatorSplitNote, 0.415f),
    one (G::arpeggiatorNoteValue, 1.0f),
    one (G::keyScalingHigh, 1.0f),
    one (G::velocityScalingHigh, 1.0f),
    run (G::transpose, G::polyphony, 0.5f),
    one (G::masterLevel, 0.7071f),
    one (G::sendFeed, 0.5f),
    one (G::effectOutputBus, 0.05f),
    run (G::sendLevel1, G::sendLevel4, 0.70711f),
    one (G::lfoRateBlend, 0.18f),
    run (G::bendRangeUp, G::bendRangeDown, 0.15f),
    one (G::tuning2Item, 1.0f),
    one (G::tuning2BaseKey, 0.5f),
    one (G::tuning1Item, 1.0f),
    run (G::tuning1BaseKey, G::tuning1Depth, 0.5f),
    one (G::lfo1Waveform, 0.16f),
    one (G::lfo1Rate, 0.67f),
    one (G::lfo2Waveform, 0.28f),
    one (G::lfo2Rate, 1.0f),
    one (G::assignable3, 0.5f),
    one (G::assignable4, 0.5f),
    one (G::assignable5, 0.5f),
    one (G::assignable6, 0.5f),
    run (G::quickEditMode1, G::quickEditMode4, 0.16f),
    one (G::quickEditScale4, 0.55f),
    one (G::quickEditMode5, 0.65f),
    one (G::quickEditScale5, 0.55f),
    one (G::quickEditMaximum, 1.0f),
    one (G::controller5Value, 0.5f),
    one (G::storedNote, 1.0f),
    run (G::fineTuneOffset, G::organSetting, 0.5f),
    run (G::arpeggiatorStepFirst, G::arpeggiatorStepLast, 0.5f),
};
} // namespace

// The first run holding the id wins, so runs should not overlap. An id outside all of them, even
// an invalid one, gets 0.
float defaultValue (int id) noexcept
{
    for (const auto& run : defaults)
        if (id >= run.first && id <= run.last)
            return run.value;
    return 0.0f;
}

const char* const qualityNames[3] = { "ECO", "Default", "XXL" };
const char* const portamentoNames[4] = { "Off", "Default", "Legato", "On" };
const char* const arpeggiatorModeNames[10] = { "Up",       "Down",     "Up & Down", "As Played", "Random",
                                               "Step Seq", "Rand Seq", "Ctrl Seq",  "Elem Seq",  "Phrase" };
const char* const arpeggiatorTriggerNames[3] = { "First Note", "Each Note", "Beat Sync" };
// After OFF the keys go up in semitones from A, major before minor: C is three semitones above A,
// so it stands at 1 + 2 * 3 = 7 and Cm at 8.
const char* const keyNames[25] = { "OFF", "A",   "Am", "A#", "A#m", "B",  "Bm", "C",   "Cm", "C#", "C#m", "D",  "Dm",
                                   "D#",  "D#m", "E",  "Em", "F",   "Fm", "F#", "F#m", "G",  "Gm", "G#",  "G#m" };
const char* const monoNames[2] = { "Poly", "Mono" };
const char* const ensembleHoldNames[3] = { "Off", "Sustain", "Always" };
const char* const ensembleSizeNames[3] = { "ECO", "MID", "XXL" };
const char* const lfoWaveformNames[10] = { "OFF",    "Constant",   "Sine",          "Triangle",     "Sawtooth",
                                           "Square", "S+H Random", "S+H Alternate", "Random Drift", "Slow Drift" };
// The order must match GlobalLfoMode, whose numbers are stored in presets.
const char* const lfoModeNames[5] = { "Off", "First Note", "Each Note", "Tempo + Note", "Tempo + Beat" };
} // namespace global_parameters
