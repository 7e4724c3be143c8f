#include "engine/core/GlobalParameterTables.h"

namespace global_parameters
{
namespace
{
struct DefaultRun
{
    int first;
    int last;
    float value;
};

// Ids whose default is not 0, as runs of ids sharing a value.
constexpr DefaultRun defaults[] = {
    { 1, 1, 0.5f },      { 3, 3, 0.4f },      { 14, 15, 0.5f },    { 23, 23, 0.8f },   { 24, 24, 0.5f },
    { 28, 28, 0.5f },    { 29, 29, 0.415f },  { 30, 30, 1.0f },    { 50, 50, 1.0f },   { 53, 53, 1.0f },
    { 55, 58, 0.5f },    { 59, 59, 0.7071f }, { 60, 60, 0.5f },    { 61, 61, 0.05f },  { 63, 66, 0.70711f },
    { 70, 70, 0.18f },   { 73, 74, 0.15f },   { 77, 77, 1.0f },    { 78, 78, 0.5f },   { 81, 81, 1.0f },
    { 82, 83, 0.5f },    { 85, 85, 0.16f },   { 87, 87, 0.67f },   { 89, 89, 0.28f },  { 91, 91, 1.0f },
    { 103, 103, 0.5f },  { 105, 105, 0.5f },  { 107, 107, 0.5f },  { 109, 109, 0.5f }, { 126, 132, 0.16f },
    { 133, 133, 0.55f }, { 134, 134, 0.65f }, { 135, 135, 0.55f }, { 140, 140, 1.0f }, { 148, 148, 0.5f },
    { 151, 151, 1.0f },  { 153, 154, 0.5f },  { 172, 251, 0.5f },
};
} // namespace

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
const char* const keyNames[25] = { "OFF", "A",   "Am", "A#", "A#m", "B",  "Bm", "C",   "Cm", "C#", "C#m", "D",  "Dm",
                                   "D#",  "D#m", "E",  "Em", "F",   "Fm", "F#", "F#m", "G",  "Gm", "G#",  "G#m" };
const char* const monoNames[2] = { "Poly", "Mono" };
const char* const ensembleHoldNames[3] = { "Off", "Sustain", "Always" };
const char* const ensembleSizeNames[3] = { "ECO", "MID", "XXL" };
const char* const lfoWaveformNames[10] = { "OFF",    "Constant",   "Sine",          "Triangle",     "Sawtooth",
                                           "Square", "S+H Random", "S+H Alternate", "Random Drift", "Slow Drift" };
const char* const lfoModeNames[5] = { "Off", "First Note", "Each Note", "Tempo + Note", "Tempo + Beat" };
} // namespace global_parameters
