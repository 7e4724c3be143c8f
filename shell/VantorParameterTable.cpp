/*
 * Lays out the instrument's parameters as one constant table, with name lists for its stepped rows
 * and display groups. A row is known by its position, and its group and engine id together say
 * where its value goes: the id alone is ambiguous, since effectParameter (2) appears under chorus,
 * tinctor, eq, delay and springReverb. The helpers build the ids at compile time, and the
 * static_asserts at the end tie the hand-written InstrumentRow positions to row names. A row that
 * is added, removed or moved therefore needs those positions, kOctaveRows and
 * kNumInstrumentParameters looked at with it.
 */
#include "shell/VantorParameterTable.h"

#include "engine/GlobalParameterId.h"
#include "engine/PartDispatchId.h"
#include "engine/PartParameterId.h"
#include "engine/controls/ControlTable.h"

#include <string_view>

namespace
{
// The model row names no engine id.
constexpr int kNoEngineId = -1;

constexpr int globalParameter (GlobalParameterId id)
{
    // A plain int, because engineId holds ids from several enums side by side.
    return toInt (id);
}
// Row `row` of the engine's quick-edit controls.
constexpr int quickEditControl (int row)
{
    // Counted from 0: quickEditControl (22), used by Sustain Length, is the control 22 places
    // after the first.
    return ControlTable::firstId + row;
}
// Parameter 0-11 of the insert effect an effect section's part holds.
constexpr int effectParameter (int index)
{
    // The index is added as it stands, so it has to stay within 0-11 to remain an effect
    // parameter; the rows below use 0 to 9.
    return storedIdOf (PartDispatchId::effectParameterFirst) + index;
}
} // namespace

// clang-format off
namespace G = InstrumentParameterGroup;

// Rows 1-24 hold six sections of four rows: section n has its switch at row 1 + 4n and its volume,
// pan and octave at controls 3n, 3n + 1 and 3n + 2, so Horn (n = 3) has row 13 and controls 9, 10
// and 11. Later rows do not keep to control order: Volume Bass uses control 20 and comes before
// Volume Upper with 19. Switch rows carry an inverted mute, so the defaults leave the six sections
// on and the five effects muted. The table is constexpr so that the checks below can read it.
constexpr std::array<InstrumentParameterRow, kNumInstrumentParameters> kVantorParameters {{
    { G::modelSwitch,     kNoEngineId,                                      1.0f,         "Ensemble" },
    { G::viola,           kSwitchRowEngineId,                               1.0f,         "Viola" },
    { G::globalControl,   quickEditControl (0),                             1.0f,         "Viola Vol" },
    { G::globalControl,   quickEditControl (1),                             0.5f,         "Viola Pan" },
    { G::globalControl,   quickEditControl (2),                             0.5f,         "Viola Octave" },
    { G::violin,          kSwitchRowEngineId,                               1.0f,         "Violin" },
    { G::globalControl,   quickEditControl (3),                             1.0f,         "Violin Vol" },
    { G::globalControl,   quickEditControl (4),                             0.5f,         "Violin Pan" },
    { G::globalControl,   quickEditControl (5),                             0.5f,         "Violin Octave" },
    { G::trumpet,         kSwitchRowEngineId,                               1.0f,         "Trumpet" },
    { G::globalControl,   quickEditControl (6),                             1.0f,         "Trumpet Vol" },
    { G::globalControl,   quickEditControl (7),                             0.5f,         "Trumpet Pan" },
    { G::globalControl,   quickEditControl (8),                             0.5f,         "Trumpet Octave" },
    { G::horn,            kSwitchRowEngineId,                               1.0f,         "Horn" },
    { G::globalControl,   quickEditControl (9),                             1.0f,         "Horn Vol" },
    { G::globalControl,   quickEditControl (10),                            0.5f,         "Horn Pan" },
    { G::globalControl,   quickEditControl (11),                            0.5f,         "Horn Octave" },
    { G::contraBass,      kSwitchRowEngineId,                               1.0f,         "Contra Bass" },
    { G::globalControl,   quickEditControl (12),                            1.0f,         "Contra Bass Vol" },
    { G::globalControl,   quickEditControl (13),                            0.5f,         "Contra Bass Pan" },
    { G::globalControl,   quickEditControl (14),                            0.5f,         "Contra Bass Octave" },
    { G::cello,           kSwitchRowEngineId,                               1.0f,         "Cello" },
    { G::globalControl,   quickEditControl (15),                            1.0f,         "Cello Vol" },
    { G::globalControl,   quickEditControl (16),                            0.5f,         "Cello Pan" },
    { G::globalControl,   quickEditControl (17),                            0.5f,         "Cello Octave" },
    { G::globalControl,   quickEditControl (18),                            0.0f,         "Split/Dual" },
    { G::globalControl,   quickEditControl (20),                            1.0f,         "Volume Bass" },
    { G::globalControl,   quickEditControl (19),                            1.0f,         "Volume Upper" },
    { G::globalControl,   quickEditControl (21),                            0.0f,         "Crescendo" },
    { G::globalControl,   quickEditControl (22),                            0.1f,         "Sustain Length" },
    { G::globalControl,   quickEditControl (23),                            0.5f,         "Formant" },
    { G::globalControl,   quickEditControl (24),                            1.0f,         "Filter" },
    { G::globalControl,   quickEditControl (25),                            0.0f,         "Age" },
    { G::globalControl,   quickEditControl (26),                            0.0f,         "Vel->Amp" },
    { G::globalControl,   quickEditControl (27),                            0.5f,         "MW Vibrato" },
    { G::globalControl,   quickEditControl (28),                            0.0f,         "AT Vibrato" },
    { G::engineParameter, globalParameter (GlobalParameterId::lfo1Rate),    0.5f,         "Vibrato Speed" },
    { G::chorus,          kSwitchRowEngineId,                               0.0f,         "Chorus" },
    { G::chorus,          effectParameter (2),                              0.5f,         "Chorus Rate" },
    { G::chorus,          effectParameter (3),                              0.5f,         "Chorus Depth" },
    { G::chorus,          effectParameter (5),                              0.5f,         "Chorus Tone" },
    { G::chorus,          effectParameter (0),                              0.5f,         "Chorus Mix" },
    { G::tinctor,         kSwitchRowEngineId,                               0.0f,         "Tinctor" },
    { G::tinctor,         effectParameter (2),                              0.0f,         "Tinctor Timbre" },
    { G::tinctor,         effectParameter (3),                              1.0f,         "Tinctor Timbre Depth" },
    { G::tinctor,         effectParameter (4),                              0.0f,         "Tinctor Vinyl Dist" },
    { G::tinctor,         effectParameter (5),                              0.0f,         "Tinctor Vinyl Noise" },
    { G::tinctor,         effectParameter (6),                              0.0f,         "Tinctor Flutter" },
    { G::tinctor,         effectParameter (7),                              0.0f,         "Tinctor Monofy" },
    { G::eq,              kSwitchRowEngineId,                               0.0f,         "EQ" },
    { G::eq,              effectParameter (8),                              0.5f,         "EQ Low" },
    { G::eq,              effectParameter (2),                              0.5f,         "EQ Low Mid" },
    { G::eq,              effectParameter (5),                              0.5f,         "EQ High Mid" },
    { G::eq,              effectParameter (9),                              0.5f,         "EQ High" },
    { G::delay,           kSwitchRowEngineId,                               0.0f,         "Delay" },
    // 0.5, between steps 9 and 10, shows step 9 ("1/2"): the row holds its steps, so it starts on that one.
    { G::delay,           effectParameter (2),                              9.0f / 19.0f, "Del Time" },
    { G::delay,           effectParameter (3),                              0.5f,         "Del L/R Ratio" },
    { G::delay,           effectParameter (5),                              0.5f,         "Del Feedback" },
    { G::delay,           effectParameter (6),                              0.9f,         "Del Reso LP Freq" },
    { G::delay,           effectParameter (7),                              0.5f,         "Del Reso Bell Freq" },
    { G::delay,           effectParameter (8),                              0.5f,         "Del Reso Bell Gain" },
    { G::delay,           effectParameter (0),                              0.1f,         "Del Mix" },
    { G::springReverb,    kSwitchRowEngineId,                               0.0f,         "Spring Reverb" },
    { G::springReverb,    effectParameter (0),                              0.3f,         "Reverb Pre-Delay" },
    { G::springReverb,    effectParameter (1),                              0.6f,         "Reverb Time" },
    { G::springReverb,    effectParameter (2),                              0.25f,        "Reverb Low Cut" },
    { G::springReverb,    effectParameter (3),                              0.0f,         "Reverb Diffusion" },
    { G::springReverb,    effectParameter (4),                              0.0f,         "Reverb Width" },
    { G::springReverb,    effectParameter (5),                              0.3f,         "Reverb Mix" },
    { G::engineParameter, globalParameter (GlobalParameterId::polyphony),   0.5f,         "Sample Poly" },
    { G::engineParameter, globalParameter (GlobalParameterId::masterLevel), 1.0f,         "Level" },
}};

// The effect names follow the order of the effect blocks in the table above. The six instrument
// sections have no display group of their own.
const std::array<const char*, kNumDisplayGroups> kVantorDisplayGroupNames {
    "Model", "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb", "Global"
};

// Index i reads as i - 4 octaves, so index 4 is the middle, "+/-0".
const std::array<const char*, 9> kOctaveNames { "-4", "-3", "-2", "-1", "+/-0", "+1", "+2", "+3", "+4" };

// Viola, Violin, Trumpet, Horn, Contra Bass, Cello.
constexpr std::array<int, 6> kOctaveRows { 4, 8, 12, 16, 20, 24 };
// Goes with kOctaveRows entry by entry: the Violin (row 8) has 4, the Contra Bass (row 20) has 2
// and the other four have 3. Reordering either array means reordering both.
const std::array<int, 6> kOctaveNameBase { 3, 4, 3, 3, 2, 3 };

// Index i reads as i - 12. Spread evenly over 0 to 1, the Formant row's default of 0.5 falls on
// 0.5 x 24 = 12, which is "Frmt +/-0".
const std::array<const char*, 25> kFormantNames {
    "Frmt -12", "Frmt -11", "Frmt -10", "Frmt -9", "Frmt -8", "Frmt -7", "Frmt -6", "Frmt -5", "Frmt -4",
    "Frmt -3", "Frmt -2", "Frmt -1", "Frmt +/-0", "Frmt +1", "Frmt +2", "Frmt +3", "Frmt +4", "Frmt +5",
    "Frmt +6", "Frmt +7", "Frmt +8", "Frmt +9", "Frmt +10", "Frmt +11", "Frmt +12"
};

// clang-format on

namespace
{
constexpr bool rowIs (int row, std::string_view name)
{
    // string_view compares the characters, where two plain pointers would compare as addresses. An
    // out-of-range row is no constant expression, so a bad index stops the build.
    return std::string_view (kVantorParameters[(std::size_t) row].name) == name;
}
} // namespace

// With one row missing from the middle, "Level" would slide to 69 and row 70 would be zero-filled
// with a null name, which no constant expression can turn into a string_view. Rows without a named
// position, such as Chorus Rate, are not compared.
static_assert (rowIs (InstrumentRow::ensemble, "Ensemble"));
// Row 0 plus six sections of four rows puts this one at 1 + 6 x 4 = 25.
static_assert (rowIs (InstrumentRow::splitDual, "Split/Dual"));
static_assert (rowIs (InstrumentRow::sustainLength, "Sustain Length"));
static_assert (rowIs (InstrumentRow::formant, "Formant"));
static_assert (rowIs (InstrumentRow::vibratoSpeed, "Vibrato Speed"));
static_assert (rowIs (InstrumentRow::tinctorTimbre, "Tinctor Timbre"));
static_assert (rowIs (InstrumentRow::delaySwitch, "Delay"));
static_assert (rowIs (InstrumentRow::delayTime, "Del Time"));
static_assert (rowIs (InstrumentRow::delayFeedback, "Del Feedback"));
static_assert (rowIs (InstrumentRow::reverbSwitch, "Spring Reverb"));
static_assert (rowIs (InstrumentRow::reverbPreDelay, "Reverb Pre-Delay"));
static_assert (rowIs (InstrumentRow::reverbTime, "Reverb Time"));
// The reverb switch at 62 and its six parameters at 63-68 put this row at 69.
static_assert (rowIs (InstrumentRow::samplePoly, "Sample Poly"));
static_assert (rowIs (InstrumentRow::level, "Level"));
// A static_assert takes an expression, not a loop, so the loop sits in a lambda called on the
// spot. It needs no captures, because both arrays are constexpr at namespace scope.
static_assert (
    []
    {
        // Only the ending is compared: this shows that rows 4, 8, 12, 16, 20 and 24 are octave
        // rows, not which section each belongs to.
        for (const int row : kOctaveRows)
            if (! std::string_view (kVantorParameters[(std::size_t) row].name).ends_with (" Octave"))
                return false;
        return true;
    }());
