#pragma once

#include "dsp/common/ControlRateMath.h"
#include "dsp/common/MorrowLfo.h"
#include "dsp/common/MorrowModulationSlot.h"
#include "engine/voices/VoiceGenerators.h"
#include "engine/voices/VoiceStartContext.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

class MorrowElement;
class PartSettings;
struct MorrowSharedState;
struct ZoneRecord;
class ContentBlock;
namespace voice_detail
{
struct SamplePlan;
} // namespace voice_detail

// Render kinds of a voice (the part kind, refined by the generator's setup).
namespace voice_kind
{
constexpr int drawbar = 1;
constexpr int compressedMono = 2;
constexpr int wavetable = 3;
constexpr int phaseModulation = 4;
constexpr int analog = 5;
constexpr int modelPart = 6; // part kinds 6 and 7: nothing renders, but the mono hooks are chosen
constexpr int seventhPart = 7;
constexpr int compressedMonoLow = 16;
constexpr int int16Mono = 17;
constexpr int floatMono = 18;
constexpr int compressedStereo4Pole = 19;
constexpr int compressedStereo = 20;
constexpr int int16Stereo4Pole = 21;
constexpr int int16Stereo = 22;
constexpr int floatStereo = 23;
constexpr int compressedStereoLean = 24;
constexpr int wavetableSingle = 32;
constexpr int wavetableStacked = 33;
constexpr int analogLadder = -2; // oscillators 1 and 3 through the ladder
constexpr int analogDual = -3; // oscillators 1 to 3 through the digital filter
constexpr int analogDualLadder = -4; // oscillators 1 to 3 through the ladder

constexpr bool isSample (int kind) noexcept
{
    return kind == compressedMono || (kind >= compressedMonoLow && kind <= compressedStereoLean);
}
constexpr bool isWavetable (int kind) noexcept
{
    return kind == wavetable || kind == wavetableSingle || kind == wavetableStacked;
}
constexpr bool isStereo (int kind) noexcept
{
    return (kind >= compressedStereo4Pole && kind <= compressedStereoLean) || kind == wavetableStacked;
}
} // namespace voice_kind

// The envelopes `advanceEnvelope` sets up, by number.
namespace envelope_id
{
constexpr int modulation = 1; // "Mod Env"
constexpr int filter = 3; // "Filt Env"
constexpr int amplitude = 4; // "Amp Env"
} // namespace envelope_id

// Voice states.
namespace voice_state
{
constexpr int sounding = 0;
constexpr int releasing = 1;
constexpr int killed = 2;
constexpr int finished = 3;
} // namespace voice_state

// "Mod Env": piecewise linear, advanced in control ticks.
struct VoiceLinearEnvelope
{
    float level = 0.0f;
    float slope = 0.0f; // per tick
    float time = 0.0f; // ticks spent in the stage
    float length = 0.0f; // ticks of the stage
    float speed = 1.0f; // modulation destination, reset to 1 every tick
};

// "Filt Env" and "Amp Env": one-pole segments that end at a threshold (what every control update steps).
struct VoiceExpEnvelope
{
    float level = 0.0f;
    float coefficient = 0.0f;
    float target = 0.0f;
    float upper = 0.0f;
    float lower = 0.0f;
};

// What only the stage changes of the envelopes read and write: kept apart from the levels, so that the
// control update's lines hold nothing it does not read.
struct VoiceEnvelopeStages
{
    int modulation = 0; // "Mod Env": the next stage to enter
    int filter = 0; // "Filt Env": the next stage to enter
    int amplitude = 0; // "Amp Env": the next stage to enter
    float filterPeak = 0.0f;
    float amplitudePeak = 0.0f;
    bool amplitudeGlitch = false;
};

// Direct-form II biquad of one channel.
struct VoiceBiquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float w1 = 0.0f, w2 = 0.0f;
};

// State-variable filter of one channel: two stages; `high` holds the negated high-pass output.
struct VoiceFilterChannel
{
    float low = 0.0f, band = 0.0f, high = 0.0f, previous = 0.0f;
    float low2 = 0.0f, band2 = 0.0f, high2 = 0.0f;
};

// The sample reader (positions in data units: bytes of compressed items, words of the others).
struct VoiceSampleReader
{
    const void* data = nullptr; // null: nothing to play
    int position = 0;
    int end = 0;
    int loopLength = 0; // 0 = one-shot
    int stepCount = 0; // data units per frame (the channel count; 0 once stopped)
    int shift[2] = { 0, 0 }; // compressed decoder shift per channel
    float value[2] = { 0.0f, 0.0f }; // the value at the current frame
    float slope[2] = { 0.0f, 0.0f }; // step to the next frame
    float pendingLoopPitch = 0.0f; // natural-log units, applied once at the first loop wrap
    float phase = 0.0f; // fractional frame position 0..1
};

// Clipper of the voice.
struct VoiceClipper
{
    float q2 = 0.0f, q1 = 0.0f, q0 = 0.0f;
    float gainPositive = 1.0f, gainNegative = 1.0f;
    float knee = 0.0f, ceiling = 1.0f, symmetry = 0.0f;
    float drive = 0.0f; // smoothed
    float driveTarget = 0.0f; // modulation destination "Voice Clip"
    float driveSetting = 0.0f; // the part's "Vc Clip Drive" (seeds the destination)
    float previous[2] = { 0.0f, 0.0f };
};

// One voice EQ band's smoothed settings.
struct VoiceEqBand
{
    float gainTarget = 1.0f, gain = 1.0f;
    float q = 1.0f, outputGain = 1.0f;
    float frequency = 0.0f; // smoothed 0..1
    float frequencyTarget = 0.0f; // modulation destination "Vc EQn Frq"
    float gainSetting = 1.0f; // the part's settings that seed the targets every tick
    float frequencySetting = 0.0f;
    // What the biquads were last designed from (a redesign is skipped while nothing moved).
    float designedFrequency = -1.0f, designedGain = -1.0f, designedQ = -1.0f, designedOutputGain = -1.0f;
};

// The arguments kept for a delayed re-pitch (Morrow::retargetVoice); its countdown is the voice's
// repitchCountdown.
struct VoicePendingRepitch
{
    int cents = 0;
    int velocity = 0;
    int mode = 0;
    int engineGlideMode = 0;
    int sustain = 0;
    float pressure = 0.0f;
    float softPedal = 0.0f;
    int noteCounter = 0;
    float note = 0.0f; // key plus transpose
};

// The output gains and their per-frame steps (every render).
struct VoiceOutputGains
{
    float gainLeft = 0.0f, gainLeftStep = 0.0f, gainRight = 0.0f, gainRightStep = 0.0f;
};

// The part's pitch, timbre, filter, level and pan settings as the voice took them (the control update reads
// them).
struct VoiceToneSettings
{
    float rootPitch = 0.0f;
    float pitchOffset = 0.0f;
    float timbreBase = 0.0f;
    float resonanceSetting = 0.0f;
    float cutoffSetting = 0.0f;
    float filterKeyTracking = 0.0f;
    float filterEnvAmount = 0.0f;
    float level = 0.0f;
    float panBase = 0.5f;
    float shapeBase = 0.0f;
};

// Glide, bend and settings smoothing of the pitch (the control update).
struct VoicePitchGlide
{
    float glidedPitch = 0.0f;
    float lastPitch = 0.0f;
    float glideCoefficient = 1.0f;
    float bendOffset = 0.0f, bendTarget = 0.0f;
    float targetPitch = 0.0f;
    int smoothingCountdown = 0;
};

// The three envelopes the control update steps.
struct VoiceEnvelopes
{
    VoiceLinearEnvelope modEnv;
    VoiceExpEnvelope filterEnv;
    VoiceExpEnvelope ampEnv;
};

// The LFO values the slots read (the two global LFOs and the voice's own LFO 3 with its rate), LFO 3 itself
// and where the global LFOs are read from.
struct VoiceLfos
{
    float globalLfo[2] = { 0.0f, 0.0f };
    float lfoOutput = 0.0f, lfoRate = 0.0f, lfoRateMultiplier = 1.0f;
    MorrowLfo lfo;
    const VoiceLfoTable* globalLfoTable = nullptr;
    int globalLfoCursor = 0;
};

// The cells an unbound slot reads and writes.
struct VoiceFixedCells
{
    float scratch = 0.0f;
    float constantZero = 0.0f, constantOne = 1.0f;
};

// The note and pitch values the control update reads.
struct VoiceNotePitch
{
    float note = 0.0f;
    float glideStartNote = 0.0f;
    float glideProgress = 1.0f; // the legato crossfade's glide
    float currentPitch = 0.0f;
};

// Note values only a slot bound to them reads.
struct VoiceNoteValues
{
    float velocity = 0.0f;
    float keyPitch = 0.0f;
    float pressure = 0.0f, sustain = 0.0f, softPedal = 0.0f;
    float random = 0.0f;
};

// The offsets the part's settings are applied with.
struct VoiceSettingOffsets
{
    float tuningOffset = 0.0f;
    float timbreOffset = 0.0f;
    float resonanceOffset = 0.0f;
    float cutoffOffset = 0.0f; // read by the control update only while the settings glide
    float levelFactor = 1.0f;
    float panOffset = 0.0f;
};

// The legato crossfade (program type 14).
struct VoiceLegatoFade
{
    float fadeLevel = 1.0f, fadeFloor = 0.0f, fadeRate = 0.0f, glideRate = 0.0f;
    bool newLegatoVoice = false;
    float narrowing = 0.0f;
};

// Destinations the control update seeds for the wavetable kinds (nothing else reads them).
struct VoiceWavetableTargets
{
    float wavetableSpread = 0.0f, wavetableFocus = 0.0f, wavetableDetune = 0.0f;
};

struct MorrowVoice;

// The processing hooks (called in the order EQ 1, EQ 2, clipper; only while the voice's hooksActive) and the
// clipper and EQ settings and state they read.
struct VoiceInserts
{
    using Hook = void (*) (MorrowVoice&, float* frame);

    Hook clipHook = nullptr;
    Hook eq1Hook = nullptr;
    Hook eq2Hook = nullptr;
    VoiceClipper clipper;
    VoiceEqBand eq[2];
    float sampleRate = 44100.0f; // what the EQ bands are designed for
    VoiceBiquad eqFilter[2][2]; // [band][channel]
};

// The generator state of the render kinds that do not read samples (the sampled kinds' reader leads the
// record), each kind's apart.
struct VoiceKindStates
{
    std::int16_t sampleXorMask = 0; // compressed sample kinds
    float oscillator3Phase = 0.0f; // analog kinds
    float analogDetune[6] = {};
    float analogSawPosition[2][6] = {};
    VoicePhaseModState phaseMod;
    VoiceWavetableState wavetable;
    VoiceOrganState organ;
    VoiceAnalogState analog;
};

// Bookkeeping of note starts, releases and legato.
struct VoiceNoteBookkeeping
{
    int serial = -1; // note-start serial; -1 once ended
    MorrowElement* firstPart = nullptr;
    std::int32_t contentKey = 0;
    int noteStamp = 0;
    int unisonIndex = 0;
    float gain = 1.0f; // the velocity gain of the "Amp Env" peak
    int midiVelocity = 0;
    float legatoStartNote = -200.0f;
    bool legatoFlag = false;
    int legatoVelocity = 0;
    int releasedKey = 0;
    int crossfadeFlag = 0;
    int takeoverVelocity = 0;
    float takeoverGlideStart = -200.0f;
};

// What the voice keeps from its start: the engine's shared state, the sample period and the program type.
struct VoiceStartLinks
{
    const MorrowSharedState* shared = nullptr;
    float samplePeriod = 1.0f / 44100.0f;
    int programType = 0;
    bool crossfadeVariant = false;
};

// One sounding note of one part. The engine owns 96 of these in one array; they are set up by start(),
// rendered by render() once per sub-block and reused without clearing. Audio thread only. A record starts
// on a cache line of its own.
struct alignas (64) MorrowVoice
{
    using Hook = VoiceInserts::Hook;

    static constexpr int slotCapacity = 16;
    static constexpr int ticksPerUpdate = 32;

    MorrowVoice();
    MorrowVoice (const MorrowVoice&) = delete;
    MorrowVoice& operator= (const MorrowVoice&) = delete;

    // --- Operations ------------------------------------------------------------------------------------

    // What the engine's note-on does to the record when it claims it for a note (before the start, which
    // may wait in the note-start queue): release countdown 0, state 0, crossfade and legato cleared,
    // re-pitch cancelled, part, MIDI velocity, note stamp, "Amp Env" level 1, serial.
    void claim (MorrowElement& owner, int velocityOfNote, int noteCounter, int noteStartSerial) noexcept;

    // The voice side of a note start: chooses the part's content for the note (the sample zone or wave
    // source) and, when there is some, sets the whole record up. Returns false when the part has nothing
    // to play for the note: the voice then renders nothing until it is released (the engine does not
    // refresh its loudness estimates in that case).
    bool start (MorrowElement& part, const VoiceStartContext& context, const VoiceStartRequest& request);

    // Adds this voice's output for n frames into an interleaved stereo bus, by render kind.
    void render (float* bus, int n);

    // render (bus, n) of up to maxGroup voices in order, with the same result in every sample. Sampled
    // voices of the same kind share loops: four voices of a kind run their sample readers and filters side
    // by side in vector lanes, and eight in the wider lanes of processors that have them; two voices run
    // through one loop, whose two independent filter recursions keep the processor busier than one does.
    // Ahead of the reads, the voices' records and the sample data of their next hintFrames frames are asked for
    // (see VoicePrefetch.h); with hintFrames 0 nothing is, as when their lines came in with an earlier sub-block
    // of the host's block. The hints change no result.
    static constexpr int maxGroup = 8;
    static void renderGroup (MorrowVoice* const* voices, int count, float* bus, int n, int hintFrames);
    // renderGroup of two or more voices (out of line: a voice alone needs none of its bookkeeping).
    [[gnu::noinline]] static void renderSharedGroup (MorrowVoice* const* voices, int count, float* bus, int n,
                                                     int hintFrames);

    // render() in two halves: the set-up of a sub-block (false when nothing more renders; a start delay
    // moves bus and n on) and the render kind's loop. Both are always inline in their callers (which share
    // their source file): a block runs them once per voice, and they are too small for calls and lines of
    // their own.
    [[gnu::always_inline]] inline bool beginRender (float*& bus, int& n);
    [[gnu::always_inline]] inline void renderKindLoop (float* bus, int n);
    // True when the coming render may draw from the shared random sequence.
    bool drawsRandomWhileRendering() const noexcept;

    // The control update (every 32 frames); returns the new left-gain increment.
    float updateControl();

    // Envelope stage set-up of one of the `envelope_id` envelopes.
    void advanceEnvelope (int envelope, int stage, bool fast);

    // Puts the voice into release (the end of the release countdown): the crossfade turn-around under
    // program type 14, else glide and bend handling and releaseEnvelopes for the stored released key.
    void release();

    // The envelope part of a release for a released key: "Mod Env", "Filt Env", "Amp Env" (unless held
    // undamped) and the drawbar key click. The engine's immediate note-off uses this directly.
    void releaseEnvelopes (int releasedKey);

    // Ends the voice quickly: "Amp Env" kill stage (state 2), pending re-pitch cancelled.
    void kill();

    // Changes the note of a sounding voice (legato); mode 0/1 restart everything, 2 both exponential
    // envelopes, 3 "Filt Env" only, others nothing but the pitch. Engine glide mode, pedals and note
    // counter come from the pending re-pitch record.
    void repitch (float note, int cents, int velocity, int mode);

    // The per-sample countdowns: delayed re-pitch and delayed release. Inline: a sounding voice's full-path
    // frames ask it, and nearly always neither countdown runs.
    void tickCountdowns()
    {
        if (repitchCountdown >= 0 || releaseCountdown > 0)
            runCountdowns();
    }

    // Copies the part's current settings into the voice's smoothed fields.
    void applySettings();

    // Runs the modulation slots once outside the control update; variant A returns the amplitude
    // multiplier (seeded 1), variant B the timbre value (seeded with `start`).
    float evaluateModulationAmplitude();
    float evaluateModulationTimbre (float startValue);

    // Binds one modulation slot from the part's compiled definition (note start and re-binding).
    void bindModulationSlot (int slot, VoiceEngineLink& link);
    // What binding a slot from the part's compiled definition gives (the part must be set).
    MorrowModulationSlot boundSlot (int slot, VoiceEngineLink& link);

    // The engine's upkeep after a render: when the part's modulation-slot version moved, stores it and
    // re-binds the slot its low byte names, and any other running slot whose binding the part's definition
    // has moved since. True when a slot was re-bound.
    bool refreshModulationSlot (VoiceEngineLink& link);

    // The cell of a voice source id, or null when the id names an engine value.
    const float* voiceSourceCell (int id) noexcept;
    // The cell of a destination id (ids outside 1-15: the scratch cell).
    float* destinationCell (int id) noexcept;

    // What the engine's upkeep asks after a render: retire (state not 0 with "Amp Env" below 0.0005 and
    // no pending start, or state 3); a stopped sample reader whose filter has decayed. Inline: the upkeep asks
    // them of every active voice after every sub-block.
    bool isSilentEnough() const noexcept
    {
        if (state == voice_state::finished)
            return true;
        return state != voice_state::sounding && envelopes.ampEnv.level < 0.0005f && startDelay <= 0;
    }
    bool isStoppedAndQuiet() const noexcept
    {
        return voice_kind::isSample (renderKind) && reader.stepCount == 0 && startDelay <= 0
               && std::fabs (filter[0].low) + std::fabs (filter[0].band) < 0.0005f;
    }

    // The inverse of the crossfade's fade-out curve: the fade level whose fade-out gain is `gain`.
    static float fadeOutLevelForGain (float gain) noexcept;

    // --- Record ---------------------------------------------------------------------------------------
    // Laid out in the order a block reads it, so that a voice's block touches few cache lines when the
    // caches come back cold between blocks: first what every render looks at and the plain run's state (the
    // first four lines), then what the control update reads and writes on every tick (the next three lines
    // and a half), then the modulation slots (only the bound ones are read); what only note starts, releases,
    // settings changes, bound slots and the other render kinds use comes last.

    // 1. State, timing and the flags every render checks
    int state = voice_state::finished;
    int renderKind = 0;
    int startDelay = 0; // 0 running, > 0 frames to wait, < 0 waits (counting down)
    int tickCountdown = 0;
    int releaseCountdown = 0;
    bool startPending = false;
    bool hooksActive = false; // any hook does something
    bool clipBeforeFilter = false;
    // Whether a slot reads lfos.lfoOutput (set whenever a slot is bound). While none does, the control update
    // moves a sine LFO's phase on without working out its value: that follows from the phase alone, and
    // the first update after a slot binds to it works it out again before the slots run.
    bool lfoOutputRead = true;
    std::int32_t settingsVersion = 0;
    std::int32_t modSlotVersion = 0;
    MorrowElement* part = nullptr;

    // 2. Sample reader
    VoiceSampleReader reader;

    // 3. Modulation destinations and filter coefficients
    float pitch = 0.0f; // becomes the phase increment
    float timbre = 0.0f;
    float shape = 0.0f;
    float f1 = 0.0f;
    float cutoff = 0.0f; // becomes f2
    float f3 = 0.0f;
    float resonance = 0.0f; // becomes the damping

    // 4. Filter state
    VoiceFilterChannel filter[2];
    int mirror = 0;
    const float* outputLeft = nullptr;
    const float* outputRight = nullptr;
    float maximumDamping = 0.77f;
    float amplitude = 1.0f; // destination, reset to 1 every tick
    float pan = 0.5f; // destination

    // 5. Output gains
    VoiceOutputGains outputGains;
    float resonanceEnergy = 0.0f;
    int resonanceLimit = 1;
    float secondStageFactor = 0.63f;

    // 6. Pitch, timbre, filter and level settings (the control update)
    float pitchCeiling = 1.0f;
    control_math::RepeatingExponential pitchRatio, cutoffRatio; // the control update's two exponentials
    VoiceToneSettings tone;
    VoicePitchGlide pitchGlide;
    const float* enginePitchOffset = nullptr;

    // 7. Envelopes
    VoiceEnvelopes envelopes;

    // 8. LFO values, LFO 3 and the global LFOs' table
    VoiceLfos lfos;

    // 9. The cells an unbound slot reads and writes, the note values the control update reads, and the last
    // sample (every render writes it)
    VoiceFixedCells cells;
    VoiceNotePitch notePitch;
    float lastSample = 0.0f; // the filter's last left input (source id 99)

    // 10. The delayed re-pitch's countdown (-1: none; the plain runs read it)
    int repitchCountdown = -1;

    // 11. Modulation slots
    int slotCount = 0;
    MorrowModulationSlot slots[slotCapacity];

    // 12. The re-pitch's arguments, the envelopes' stages and peaks, note values only a slot bound to them
    // reads, and the offsets the settings are applied with
    VoicePendingRepitch pending;
    VoiceEnvelopeStages envelopeStages;
    VoiceNoteValues noteValues;
    VoiceSettingOffsets offsets;

    // 13. Legato crossfade (program type 14)
    VoiceLegatoFade fade;

    // 14. Destinations the control update seeds for the wavetable kinds (nothing else reads them)
    VoiceWavetableTargets wavetableTargets;

    // 15. Processing hooks and the clipper and EQ settings and state they read (only while hooksActive)
    VoiceInserts inserts;

    // 16. Generator state of the other render kinds, by kind
    VoiceKindStates kinds;

    // 17. Bookkeeping of note starts, releases and legato
    VoiceNoteBookkeeping bookkeeping;

    // Links kept from the start (not part of the engine's view of the record)
    VoiceStartLinks links;

private:
    // The steps of start(), in their order. Several draw from the shared random sequence, so the order
    // is part of the sound.
    void bindToPart (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request);
    bool chooseContent (MorrowElement& p, int partKind, const VoiceStartContext& context,
                        const VoiceStartRequest& request, voice_detail::SamplePlan& plan);
    void resetCommonState (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request);
    void startLfo3 (const PartSettings& s);
    void takeNoteValues (const VoiceStartContext& context, const VoiceStartRequest& request);
    void setNoteAndVelocity (const VoiceStartContext& context, const VoiceStartRequest& request);
    void bindUnisonAndPitchOffset (const PartSettings& s, const VoiceStartContext& context,
                                   const VoiceStartRequest& request);
    // Where a unison voice sits in the spread (0 for the main voice).
    float unisonPosition (const PartSettings& s) const;
    void setTargetPitch (const PartSettings& s, const VoiceStartRequest& request, float unison);
    void chooseGlideStart (MorrowElement& p, const VoiceStartContext& context, const VoiceStartRequest& request);
    // The transpose counts once more for everything that reads the note from here on.
    void transposeForModulation (const VoiceStartContext& context);
    void startFilter (const PartSettings& s);
    void setCutoffAndResonanceOffsets (const PartSettings& s);
    void setPanOffset (const MorrowElement& p, float unison);
    void startEnvelopes (const PartSettings& s, const VoiceStartRequest& request, float click, float attackTime);
    void bindModulationSlots (const MorrowElement& p, const VoiceStartContext& context);
    // The generator of the part kind; false leaves the voice silent.
    bool startGenerator (MorrowElement& p, int partKind, const VoiceStartContext& context,
                         const VoiceStartRequest& request, const voice_detail::SamplePlan& plan);
    // The level's share of the pan law.
    void applyPanLaw (float panSetting);
    // The note-on click of a zero attack.
    void startNoteOnClick (const PartSettings& s, int partKind, float click, float attackTime, float panSetting);
    void takeSettings (const MorrowElement& p);
    // tickCountdowns() while a countdown runs.
    void runCountdowns();

    // The steps of updateControl(), in their order: the modulation slots run between seeding the
    // destinations and reading them. They are inline and defined next to their one caller (VoiceControl.cpp),
    // so that the update runs as one function: 200 updates per 128-frame block at 50 voices pay no calls.
    inline void readGlobalLfos() noexcept;
    inline void advanceLfo3() noexcept;
    inline void glideFilterSettings (const PartSettings& s) noexcept;
    inline void stepEnvelopes();
    inline void glidePitch (const PartSettings& s) noexcept;
    inline void seedDestinations (const PartSettings& s) noexcept;
    // Turns the modulated pitch into the phase increment; returns the pitch the filter tracks.
    inline float takePhaseIncrement() noexcept;
    // The cutoff ratio (returned) and the damping the resonance leaves, before the stability limit (always
    // inline: the compiler's size limit for inline functions would keep this one apart).
    [[gnu::always_inline]] inline float filterCutoffAndDamping (float modulatedPitch, float& damping) noexcept;
    inline void limitFilterForStability (float cutoffValue, float damping) noexcept;
    // The gain ramps of the next 32 frames; returns the left step.
    inline float setLevelAndPan() noexcept;
    // The parts of the update that most ticks skip, out of line so that the update every tick runs stays
    // small: the global LFO cursor outside its table, the glide after a settings change, the unison and
    // insert destinations (wavetable kinds, voices with a clipper or EQ) and the damping near resonance.
    // The glide is not a cold path: it runs for 100 ticks after each settings change, and a player's
    // expression pedal changes every part's level in most blocks (as cold code, the rest of the update ran
    // from the rarely run code after it).
    [[gnu::cold, gnu::noinline]] void readGlobalLfosOutsideTable() noexcept;
    [[gnu::noinline]] void glideTowardSettings (const PartSettings& s) noexcept;
    [[gnu::noinline]] void seedUnisonTargets (const PartSettings& s) noexcept;
    [[gnu::noinline]] void seedInsertTargets() noexcept;
    [[gnu::noinline]] float dampingNearResonance (float cutoffValue, float damping) noexcept;

    // The stages of advanceEnvelope, per envelope.
    struct EnvelopeTiming
    {
        float scale; // the tempo's factor on stage times
        float tick; // seconds per control tick
    };
    void startModEnvelopeStage (const PartSettings& s, int stage, EnvelopeTiming timing);
    void rampModEnvelope (float lengthTicks, float toLevel, EnvelopeTiming timing);
    void holdModEnvelope (float atLevel);
    void startFilterEnvelopeStage (const PartSettings& s, int stage, EnvelopeTiming timing);
    void startFilterAttack (const PartSettings& s, bool legato, EnvelopeTiming timing);
    void startFilterDecay (const PartSettings& s, float sustainLevel, EnvelopeTiming timing);
    void startFilterSustain (const PartSettings& s, float sustainLevel, EnvelopeTiming timing);
    void startFilterRelease (const PartSettings& s, EnvelopeTiming timing);
    void startAmpEnvelopeStage (const PartSettings& s, int stage, bool fast, EnvelopeTiming timing);
    void startAmpSpike (const PartSettings& s, EnvelopeTiming timing);
    void startAmpAttack (const PartSettings& s, bool legato, bool fast, EnvelopeTiming timing);
    void startAmpDecay (const PartSettings& s, float sustainLevel, float slope, EnvelopeTiming timing);
    void startAmpSustain (const PartSettings& s, float sustainLevel, float slope, EnvelopeTiming timing);
    void startAmpKill (const PartSettings& s, EnvelopeTiming timing);
    // Stage 6 releases with the decay time, every other release with the release time.
    void startAmpRelease (const PartSettings& s, bool fromDecay, EnvelopeTiming timing);
};

// What every render of a sample voice reads (state, reader, filter and gains) fills the record's first four
// cache lines; a field added in front of them pushes the plain run's state onto a fifth.
static_assert (offsetof (MorrowVoice, secondStageFactor) + sizeof (float) <= 4 * 64);
// What every control update reads and writes follows, then the slots: a sample voice with three bound slots
// reads ten lines per block. A field added in front of the slots that an update does not read belongs
// behind them.
static_assert (offsetof (MorrowVoice, slots) + 3 * sizeof (MorrowModulationSlot) <= 10 * 64);
