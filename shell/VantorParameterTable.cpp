#include "shell/VantorParameterTable.h"

#include <string_view>

// clang-format off
namespace G = InstrumentParameterGroup;

constexpr std::array<InstrumentParameterRow, kNumInstrumentParameters> kVantorParameters {{
    { G::modelSwitch,      -1, 1.0f,  "Ensemble" },
    { G::viola,             0, 1.0f,  "Viola" },
    { G::globalControl,   256, 1.0f,  "Viola Vol" },
    { G::globalControl,   257, 0.5f,  "Viola Pan" },
    { G::globalControl,   258, 0.5f,  "Viola Octave" },
    { G::violin,            0, 1.0f,  "Violin" },
    { G::globalControl,   259, 1.0f,  "Violin Vol" },
    { G::globalControl,   260, 0.5f,  "Violin Pan" },
    { G::globalControl,   261, 0.5f,  "Violin Octave" },
    { G::trumpet,           0, 1.0f,  "Trumpet" },
    { G::globalControl,   262, 1.0f,  "Trumpet Vol" },
    { G::globalControl,   263, 0.5f,  "Trumpet Pan" },
    { G::globalControl,   264, 0.5f,  "Trumpet Octave" },
    { G::horn,              0, 1.0f,  "Horn" },
    { G::globalControl,   265, 1.0f,  "Horn Vol" },
    { G::globalControl,   266, 0.5f,  "Horn Pan" },
    { G::globalControl,   267, 0.5f,  "Horn Octave" },
    { G::contraBass,        0, 1.0f,  "Contra Bass" },
    { G::globalControl,   268, 1.0f,  "Contra Bass Vol" },
    { G::globalControl,   269, 0.5f,  "Contra Bass Pan" },
    { G::globalControl,   270, 0.5f,  "Contra Bass Octave" },
    { G::cello,             0, 1.0f,  "Cello" },
    { G::globalControl,   271, 1.0f,  "Cello Vol" },
    { G::globalControl,   272, 0.5f,  "Cello Pan" },
    { G::globalControl,   273, 0.5f,  "Cello Octave" },
    { G::globalControl,   274, 0.0f,  "Split/Dual" },
    { G::globalControl,   276, 1.0f,  "Volume Bass" },
    { G::globalControl,   275, 1.0f,  "Volume Upper" },
    { G::globalControl,   277, 0.0f,  "Crescendo" },
    { G::globalControl,   278, 0.1f,  "Sustain Length" },
    { G::globalControl,   279, 0.5f,  "Formant" },
    { G::globalControl,   280, 1.0f,  "Filter" },
    { G::globalControl,   281, 0.0f,  "Age" },
    { G::globalControl,   282, 0.0f,  "Vel->Amp" },
    { G::globalControl,   283, 0.5f,  "MW Vibrato" },
    { G::globalControl,   284, 0.0f,  "AT Vibrato" },
    { G::engineParameter,  87, 0.5f,  "Vibrato Speed" },
    { G::chorus,            0, 0.0f,  "Chorus" },
    { G::chorus,           27, 0.5f,  "Chorus Rate" },
    { G::chorus,           28, 0.5f,  "Chorus Depth" },
    { G::chorus,           30, 0.5f,  "Chorus Tone" },
    { G::chorus,           25, 0.5f,  "Chorus Mix" },
    { G::tinctor,           0, 0.0f,  "Tinctor" },
    { G::tinctor,          27, 0.0f,  "Tinctor Timbre" },
    { G::tinctor,          28, 1.0f,  "Tinctor Timbre Depth" },
    { G::tinctor,          29, 0.0f,  "Tinctor Vinyl Dist" },
    { G::tinctor,          30, 0.0f,  "Tinctor Vinyl Noise" },
    { G::tinctor,          31, 0.0f,  "Tinctor Flutter" },
    { G::tinctor,          32, 0.0f,  "Tinctor Monofy" },
    { G::eq,                0, 0.0f,  "EQ" },
    { G::eq,               33, 0.5f,  "EQ Low" },
    { G::eq,               27, 0.5f,  "EQ Low Mid" },
    { G::eq,               30, 0.5f,  "EQ High Mid" },
    { G::eq,               34, 0.5f,  "EQ High" },
    { G::delay,             0, 0.0f,  "Delay" },
    // 0.5, between steps 9 and 10, shows step 9 ("1/2"): the row holds its steps, so it starts on that one.
    { G::delay,            27, 9.0f / 19.0f, "Del Time" },
    { G::delay,            28, 0.5f,  "Del L/R Ratio" },
    { G::delay,            30, 0.5f,  "Del Feedback" },
    { G::delay,            31, 0.9f,  "Del Reso LP Freq" },
    { G::delay,            32, 0.5f,  "Del Reso Bell Freq" },
    { G::delay,            33, 0.5f,  "Del Reso Bell Gain" },
    { G::delay,            25, 0.1f,  "Del Mix" },
    { G::springReverb,      0, 0.0f,  "Spring Reverb" },
    { G::springReverb,     25, 0.3f,  "Reverb Pre-Delay" },
    { G::springReverb,     26, 0.6f,  "Reverb Time" },
    { G::springReverb,     27, 0.25f, "Reverb Low Cut" },
    { G::springReverb,     28, 0.0f,  "Reverb Diffusion" },
    { G::springReverb,     29, 0.0f,  "Reverb Width" },
    { G::springReverb,     30, 0.3f,  "Reverb Mix" },
    { G::engineParameter,  58, 0.5f,  "Sample Poly" },
    { G::engineParameter,  59, 1.0f,  "Level" },
}};

const std::array<const char*, kNumDisplayGroups> kVantorDisplayGroupNames {
    "Model", "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb", "Global"
};

const std::array<const char*, 9> kOctaveNames { "-4", "-3", "-2", "-1", "+/-0", "+1", "+2", "+3", "+4" };

// Viola, Violin, Trumpet, Horn, Contra Bass, Cello.
constexpr std::array<int, 6> kOctaveRows { 4, 8, 12, 16, 20, 24 };
const std::array<int, 6> kOctaveNameBase { 3, 4, 3, 3, 2, 3 };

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
    return std::string_view (kVantorParameters[(std::size_t) row].name) == name;
}
} // namespace

static_assert (rowIs (InstrumentRow::ensemble, "Ensemble"));
static_assert (rowIs (InstrumentRow::splitDual, "Split/Dual"));
static_assert (rowIs (InstrumentRow::formant, "Formant"));
static_assert (rowIs (InstrumentRow::vibratoSpeed, "Vibrato Speed"));
static_assert (rowIs (InstrumentRow::tinctorTimbre, "Tinctor Timbre"));
static_assert (rowIs (InstrumentRow::delaySwitch, "Delay"));
static_assert (rowIs (InstrumentRow::delayTime, "Del Time"));
static_assert (rowIs (InstrumentRow::delayFeedback, "Del Feedback"));
static_assert (rowIs (InstrumentRow::reverbSwitch, "Spring Reverb"));
static_assert (rowIs (InstrumentRow::reverbPreDelay, "Reverb Pre-Delay"));
static_assert (rowIs (InstrumentRow::reverbTime, "Reverb Time"));
static_assert (rowIs (InstrumentRow::samplePoly, "Sample Poly"));
static_assert (rowIs (InstrumentRow::level, "Level"));
static_assert (
    []
    {
        for (const int row : kOctaveRows)
            if (! std::string_view (kVantorParameters[(std::size_t) row].name).ends_with (" Octave"))
                return false;
        return true;
    }());
