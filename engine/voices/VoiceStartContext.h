#pragma once

#include <cstdint>

class MorrowElement;
struct MorrowSharedState;
struct MorrowVoice;

// The engine's portamento mode ("Off", "Default", "Legato", "On"), which decides before a part's own glide
// rule for the parts that follow it.
namespace portamento_mode
{
constexpr int off = 0;
constexpr int partRule = 1;
constexpr int legato = 2;
constexpr int on = 3;
} // namespace portamento_mode

// The engine's table of global-LFO values for the current sub-block: two floats (LFO 1, LFO 2) per
// 32-frame control tick. The engine keeps one of these and refills `values` before every sub-block;
// voices keep its address and re-read both words at every render, so the engine may replace the array
// (with no render in flight) by updating this record.
struct VoiceLfoTable
{
    const float* values = nullptr;
    int size = 0; // floats in `values`
};

// What a voice asks of the engine that owns it, beyond the plain values of VoiceStartContext. The engine
// implements it; tests use a small fake. Called on the audio thread only, at note start (and, for the
// cells, when a part's modulation slot is re-bound); never allocates or blocks.
class VoiceEngineLink
{
public:
    virtual ~VoiceEngineLink() = default;

    // The cell a modulation source id designates for this voice (Morrow::sourceCell). Voice values are
    // answered by MorrowVoice::voiceSourceCell; engine values (mod wheel, pressure, bend, ...) by the
    // engine. Never null.
    virtual const float* sourceCell (int id, MorrowVoice& voice) = 0;

    // The cell a modulation destination id designates (Morrow::destinationCell); usually
    // MorrowVoice::destinationCell. Never null.
    virtual float* destinationCell (int id, MorrowVoice& voice) = 0;

    // True when a held key other than `key` carries a non-zero key weight for `part` (the key-scaling
    // weight times the part's key range gain): the legato rule of glide.
    virtual bool otherWeightedKeyHeld (const MorrowElement& part, int key) const = 0;
};

// What a voice start and a voice's render need from the engine. The engine fills one record, keeps it
// alive as long as its voices and updates the plain values before each start; voices keep pointers into
// it only through the pointer members below.
struct VoiceStartContext
{
    VoiceEngineLink* link = nullptr; // required for a start
    const MorrowSharedState* shared = nullptr; // tempo ratio, dynamics, controller-130 word
    MorrowElement* firstPart = nullptr; // element 0 (the legato and crossfade settings)
    const float* basePitchOffset = nullptr; // natural-log units, without the pitch bend
    const float* totalPitchOffset = nullptr; // base offset plus the pitch bend
    const VoiceLfoTable* globalLfo = nullptr; // the global-LFO table of the current sub-block

    int transpose = 0; // semitones (global parameter 55)
    float sustain = 0.0f; // sustain pedal, 0 or 1
    float pressure = 0.0f; // pressure target
    float softPedal = 0.0f; // soft pedal, 0 or 1
    int engineGlideMode = portamento_mode::partRule; // the engine's portamento mode
    int programType = 0;
    int heldKeyCount = 0; // keys held right now
    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    // Drawbar voices: the engine's global organ setting (global parameter 154: the loud-percussion
    // scale, and exactly 0.5 halves folded footages) and the highest percussion level among the other
    // held or sustained organ voices (-1 when there is none).
    float organSetting = 1.0f;
    float heldOrganPercussion = -1.0f;
};

// One note start, as the engine has worked it out (Morrow::startVoice steps 1-6): everything a voice
// needs that differs from note to note.
struct VoiceStartRequest
{
    int serial = 0; // the note-start serial that the queue entry carries
    int key = 60; // MIDI key before transpose
    int fineCents = 0; // fine pitch in cents (arpeggiator notes)
    float tuningCents = 0.0f; // the two tuning tables' contribution in cents
    float tuningOffset = 0.0f; // tuning table 1 value x 0.01 (the "Scale2" source)
    int midiVelocity = 100; // 1-127
    float velocity = 0.0f; // normalised -1..1 (0 when the part ignores velocity)
    float gain = 1.0f; // the note's level from allocation
    int unisonIndex = 0; // 0 outside a unison stack
    int startDelay = 0; // samples; -1 waits for the note-off
    bool legato = false; // the start asks for legato (crossfade legato under program type 14)
    int legatoVelocity = 0; // MIDI velocity of the legato source (program type 14)
    float legatoStartNote = -200.0f;
    bool fastAttack = false; // the "Amp Env" attack runs in 0.05 s
};
