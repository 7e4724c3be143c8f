#pragma once

#include <cstddef>

// The ids through which parts name the sources and destinations of a voice's modulation slots. Binding
// an id to a cell of a voice is the voice's business; these tables say what each id designates.

enum class ModSourceKind
{
    zero, // the voice's constant 0
    one, // the voice's constant 1
    random, // the voice's random value drawn at start (-1..1)
    velocity, // -1..1
    keyPitch,
    pitch, // the current modulated pitch
    modWheel, // the engine's smoothed mod wheel
    aftertouch, // the engine's smoothed pressure
    pitchBend, // -1..1
    breath, // controller 2
    expression, // controller 11
    foot, // the smoothed controller-65 value
    sustainPedal, // the voice's sustain value
    softPedal, // the voice's soft-pedal value taken at start
    knob, // engine knob word `index` (0-5)
    tuningOffset, // the voice's tuning offset
    sequence1, // controller 128 (the dynamics word under program type 2)
    sequence2, // controller 129
    globalLfo1, // the voice's copy for the current control tick
    globalLfo2,
    voiceLfo,
    modEnvelope,
    filterEnvelope,
    ampEnvelope,
    slotOutput, // the output of the voice's slot `index` (0-14)
    lastSample, // the voice's last generated sample (internal id 99)
};

struct ModSource
{
    ModSourceKind kind;
    int index;
};

constexpr int modSourceLastSampleId = 99;

// What a source id designates: ids 0-43 as listed, 99 the last sample, anything else the constant 0.
ModSource modSourceFor (int id) noexcept;
// The display name of a source id: empty for 0, "Row %d" from id 29 on.
void formatModSourceName (char* buffer, std::size_t capacity, int id);

enum class ModDestination
{
    scratch = 0, // a cell nothing reads
    pitch = 1,
    wave = 2, // the timbre value
    cutoff = 3,
    resonance = 4,
    amp = 5,
    pan = 6,
    lfo3Rate = 7,
    modEnvelopeSpeed = 8,
    shape = 9, // named by the part kind
    wavetableSpread = 10,
    wavetableFocus = 11,
    wavetableDetune = 12,
    voiceClip = 13,
    eq1Frequency = 14,
    eq2Frequency = 15,
};

// Ids outside 1-15 write into the scratch cell.
ModDestination modDestinationFor (int id) noexcept;
// The display name of a destination id; empty for 0, unknown ids and 9 (its name depends on the part kind).
const char* modDestinationName (int id) noexcept;
