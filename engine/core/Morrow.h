#pragma once

#include "dsp/common/MorrowLfo.h"
#include "dsp/common/OwnSoundTail.h"
#include "dsp/common/Random.h"
#include "dsp/common/RarePath.h"
#include "engine/ContentBlock.h"
#include "engine/GlobalParameterId.h"
#include "engine/PartParameterId.h"
#include "engine/core/Arpeggiator.h"
#include "engine/core/AudioSideRequests.h"
#include "engine/core/AudioThreadMark.h"
#include "engine/core/ContentHandOff.h"
#include "engine/core/ControllerMessages.h"
#include "engine/core/EngineTiming.h"
#include "engine/core/GlobalLfoTable.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MorrowControllers.h"
#include "engine/core/MorrowPatchImage.h"
#include "engine/core/MorrowNotes.h"
#include "engine/core/PartFinder.h"
#include "engine/core/PartWalk.h"
#include "engine/core/PatchTextAccess.h"
#include "engine/core/PatchTextStore.h"
#include "engine/core/PhraseSlots.h"
#include "engine/core/ProgramLayout.h"
#include "engine/core/QuickEditControls.h"
#include "engine/core/RebuildStatus.h"
#include "engine/core/StructuralWriteRules.h"
#include "engine/core/StructureWriter.h"
#include "engine/core/SubBlockMixer.h"
#include "engine/core/TimedEventRing.h"
#include "engine/core/TuningTables.h"
#include "engine/core/VoiceAllocator.h"
#include "engine/core/VoiceModulationCells.h"
#include "engine/parts/AudioBlockClock.h"
#include "engine/parts/EffectPartMask.h"
#include "engine/parts/KeyCoverageVersion.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/parts/QZH.h"
#include "engine/parts/RetiredEffects.h"
#include "engine/voices/VoiceStartContext.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MorFX;
class MorrowContent;
class MorrowElement;
class MorrowOwner;
struct MorrowVoice;

// The sound engine: 64 parts, 96 voices, the arpeggiator, two global LFOs, the MIDI state, the 252
// global parameters and the quick-edit controls, driven by raw MIDI bytes and rendered into the host's
// two channels through ten stereo mix buses.
//
// Collaborators. The engine is the façade its callers see; it routes parameters and MIDI, cuts host blocks
// into sub-blocks, and owns helpers that callers never meet: the notes (MorrowNotes: held keys through the
// note router, note-on and note-off across the parts, legato, the note-start queue), the sub-block mixer
// (SubBlockMixer: the buses, the walk's effects, the sends, the master level), the controller values
// (MorrowControllers), the structure writer (StructureWriter: its lock, the render gate, the rebuild fade,
// the pending writes and patch loading, which rebuilds the engine through PatchRebuildTarget) and the rules
// of which writes are its (StructuralWriteRules), the voice allocator, the global parameters, the part walk,
// the phrase slots, the patch texts, the quick-edit controls, the tuning tables, the content hand-off, the
// global LFO table, the requests to the audio side and the voices' modulation cells. Callers reach four of
// them through small inline views the engine hands out, each keeping the collaborator's locking rule: the
// rebuild status (RebuildStatus), the patch texts (PatchTextAccess, under the structure lock), the part
// search (PartFinder) and the audio-thread mark (AudioThreadMark). Tests and tools read the inner state
// through MorrowProbe.
//
// Threads. The audio thread runs setTempo, handleMidiEvent, processPendingNotes and render; the message
// thread runs setSampleRate (with no render in flight), processPendingUnloads (20 Hz) and destruction;
// parameters, controls and patches arrive from whichever thread sets the instrument's parameters.
//
// One writer for engine structure. Everything that can create an effect, load, release or extract
// content, or rebuild the parts (patch loads, kind changes, content references, effect changes) is done
// by one writer at a time, never on the audio thread: other threads take the writer's lock; the audio
// thread records such writes (PendingParameterWrites) for the writer of the next 20 Hz tick. Quick-edit
// control moves that arrive on the audio thread are applied by the audio side itself, at once or at its
// next block start (a structural write among their targets still goes to the writer). Single
// structural changes publish by pointer swap (parts' effects and content handles) and the replaced
// objects wait for the audio block clock; whole-engine changes (a patch load, a new sample rate) run with
// the render gate closed, so no block renders a half-built engine. Plain parameter values are lock-free
// atomics written from any thread. State that the audio thread owns (LFO phases, voices, the event ring)
// is changed from other threads only through requests that the audio side applies at block start.
class Morrow final : public QZH, private PatchRebuildTarget
{
public:
    static constexpr int partCount = 64;
    static constexpr int voiceCount = 96;

    // The initial patch may be null; the owner may be null (no listener, no control notifications).
    Morrow (MorrowContent* content, int outputBusLimit, std::int64_t opaque, const MorrowPatchImage* initialPatch,
            MorrowOwner* owner);
    ~Morrow() override;

    Morrow (const Morrow&) = delete;
    Morrow& operator= (const Morrow&) = delete;

    // --- Timing -----------------------------------------------------------------------------------------

    // Message thread, at prepare time, after MorrowContent::prepareBuses.
    void setSampleRate (float sampleRate, int maxBlockSize);
    // Message thread, at prepare time: closes the render gate first, then sizes the content's mix buses
    // and sets the rate, so that no block renders into buses being reallocated.
    void prepareToPlay (float sampleRate, int maxBlockSize);
    // Audio thread. A tempo of zero, not finite, or above 999 bpm is ignored. Flags: bit 0 the host's transport
    // plays, bit 1 stops the arpeggiator (bit 2 too while it holds), bit 2 or 3 with bit 0 the song position
    // jumped (scheduled beat times move with it; bit 3 also restarts beat-synced LFOs at the position),
    // 0x40 the bar length changed.
    void setTempo (double bpm, double beatsPerSample, double barLength, double songPosition, double reference, int flags);

    // --- Audio thread -----------------------------------------------------------------------------------

    // Renders numSamples frames into the host's two channels (left, right); position is the block start in
    // quarter notes. Blocks larger than the prepared block size render in pieces. Returns true.
    bool render (float* const* channels, int numSamples, double position);
    // A host block the driver leaves silent without rendering (a bypassed block): a patch load waiting for
    // the output to fade out need not wait, and the next rendered block fades in after it.
    void noteSilentBlock (int numSamples) noexcept;
    // One MIDI message (the processor's messages may start with the 0x70 offset prefix).
    void handleMidiEvent (const std::uint8_t* bytes, int length, bool fromArpeggiator);
    // Starts the queued notes (before each render).
    void processPendingNotes();
    // processPendingNotes, then render, in one audio section: the other threads' requests are taken once.
    bool startNotesAndRender (float* const* channels, int numSamples, double position);

    // Any thread (the host's voice management): frees or ends the quietest voice if it is quiet enough
    // for the urgency. The request is carried out on the audio side at its next block.
    void freeQuietestVoice (int urgency, bool freeNow, int serialLimit)
    {
        allocator.requestFreeQuietest (urgency, freeNow, serialLimit);
    }
    // Any thread: seeds the engine's random source at its next block (tests, reproducible renders).
    void seedRandom (std::uint32_t seed) noexcept;
    // The source of every random number the engine's audio side draws, whichever thread runs it: its own
    // until it is given one to share (the engines of one processor draw from the processor's). Message
    // thread, before the first block; the shared source outlives the engine.
    void shareRandomSource (RandomSource& source) noexcept { randomSource = &source; }
    // Ring insertion. A full ring makes room by dropping a controller's, the bend's or the pressure's entry that
    // a later value replaces (TimedEventRing::pushReplacing); false when none can go (the event is dropped).
    bool queueTimedEvent (int offset, const std::uint8_t* bytes, int length);

    // --- Message thread ---------------------------------------------------------------------------------

    // The 20 Hz tick: applies the structural writes the audio thread recorded, deletes retired effects and
    // phrase records the audio side has moved past, unloads released content no voice uses, and counts
    // the content gate down.
    void processPendingUnloads();
    // Whether the tick has work: writes or releases queued, or objects, releases and the content gate still
    // waiting since the last one. The engine tells its owner (housekeepingDue) whenever new work is queued.
    bool hasPendingHousekeeping() const noexcept;

    // --- Parameters (any thread) ------------------------------------------------------------------------

    void setParameter (int part, int id, float value);
    float getParameter (int part, int id) const;
    void setParameter (GlobalParameterId id, float value) { setParameter (0, toInt (id), value); }
    float getParameter (GlobalParameterId id) const { return getParameter (0, toInt (id)); }
    void setParameter (int part, PartParameterId id, float value) { setParameter (part, toInt (id), value); }
    float getParameter (int part, PartParameterId id) const { return getParameter (part, toInt (id)); }
    // Value `storedValueMarker` (-1) shows the stored value.
    void getParameterText (int part, int id, char* out, std::size_t capacity, float value) const;
    void getAssignableText (int part, int id, char* out, std::size_t capacity, float value) const;
    // Any thread. How long the effect of part `part` rings on after its input stops, until it stays below
    // `floorDb` dBFS (infinity: for ever); 0 for a part without an effect or no part.
    double getEffectTailSeconds (int part, double bpm, double floorDb) const noexcept;
    // Any thread. How long a sound of the effect of part `part` that does not follow its input stays above
    // `floorDb` dBFS once the input has fallen below its gate; none for a part without an effect or no part.
    OwnSoundTail getEffectOwnSoundTail (int part, double floorDb) const noexcept;
    // Any thread. How long the voices ring on after their keys are up until they stay below `floorDb` dBFS: the
    // longest of the parts' (see MorrowElement::getReleaseTailSeconds), for keys from `lowestKey` up.
    double getReleaseTailSeconds (double floorDb, int lowestKey) const noexcept;

    // Quick-edit controls (ids 256 and up).
    void setControl (int id, float value);
    void getControlText (int id, char* out, std::size_t capacity, float value) const;

    // Part search in the order of the render's walk: 1-based part numbers, -1 when none.
    PartFinder partFinder() const noexcept { return PartFinder (parts, partWalk, program.partsInUse); }

    // --- Patches ----------------------------------------------------------------------------------------

    // Applies a patch image (null: the empty patch). The whole image is checked first: a refused image
    // changes nothing and leaves the previous patch playing. Returns a word whose bit 0 is set on success;
    // rebuildStatus().lastPatchStatus() tells why an image was refused.
    int loadPatch (const MorrowPatchImage* image, bool closeGate);
    // The first half of a patch load, done while the current patch plays on: checks the image and makes its
    // insert effects. The loadPatch of the same image that follows takes them (false: the image is refused).
    bool preparePatch (const MorrowPatchImage& image);
    // Runs `rebuild` as one rebuild of the engine: the output fades out (ending at a block's end), the render
    // gate stays closed while `rebuild` runs (patch loads and parameter writes inside it nest), and the output
    // fades in again. Never on the audio thread.
    template <typename Rebuild>
    void rebuildAsOne (Rebuild&& rebuild)
    {
        if (audioThread.isCurrent())
            return;
        writer.rebuildAsOne ([this] { return isSounding(); }, std::forward<Rebuild> (rebuild));
    }
    // The rebuild fade (a driver that renders the fade-out itself asks for it here) and the last load's status.
    RebuildStatus rebuildStatus() noexcept { return RebuildStatus (writer); }
    void applyPhrase (int slot);
    // The patch's name, texts, labels and part names, and its user value (each access takes the structure lock).
    PatchTextAccess patchTexts() noexcept { return PatchTextAccess (patchTextStore, writer.lock()); }

    // --- Settings of the owner --------------------------------------------------------------------------

    void setOverrideProgramType (int type) noexcept { program.overrideType.store (type, std::memory_order_relaxed); }
    void setReleaseHeadroom (int voices) noexcept { allocator.setReleaseHeadroom (voices); }

    // --- QZH (parts) ------------------------------------------------------------------------------------

    void queueContentRelease (std::uint32_t itemKey) override;
    void retireEffect (std::unique_ptr<MorFX> effect) override;
    MorFX* takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate) override;
    bool sizesNewEffects() const noexcept override { return rateSet; }

    // --- Parts and the audio side (the processor, tools; the inner state is MorrowProbe's) ---------------

    MorrowElement& element (int index) noexcept { return *parts[static_cast<std::size_t> (index)]; }
    const MorrowElement& element (int index) const noexcept { return *parts[static_cast<std::size_t> (index)]; }
    // The Effect parts, one bit each (part 0 in bit 0), as each part publishes its kind for the render's walk.
    std::uint64_t effectPartBits() const noexcept { return effectParts.effectKind.load(); }
    bool isIdle() const noexcept { return idle.load (std::memory_order_relaxed); }
    // Which thread runs the audio side; drivers that play both sides on one thread mark and forget it.
    AudioThreadMark& audioThreadMark() noexcept { return audioThread; }

private:
    friend class MorrowProbe;

    // An audio-side section (setTempo, MIDI, note starts, render). It makes the engine's random source the
    // calling thread's current one, marks the calling thread as the audio thread and tries the render gate: while a writer rebuilds the engine the section is not
    // entered (entered() is false) and the caller parks its work. An entered section counts on the block
    // clock (so that retired effects and released content wait for it) and first applies what other
    // threads asked of the audio side. Sections nest.
    class AudioScope
    {
    public:
        explicit AudioScope (Morrow& e) noexcept : random (*e.randomSource), engine (e), thread (threadSection)
        {
            // The nesting depth and the gate's answer belong to the calling thread: a thread that still
            // carries the audio mark from an earlier block may enter while the host's new audio thread
            // does, and the gate alone decides which of them works on the engine. A nested section is not a
            // rare path: each timed event a block brings (a player's controllers, in most blocks) is handled
            // inside the block's own section.
            if (thread.depth++ > 0)
                return;
            engine.audioThread.mark();
            thread.enteredGate = engine.writer.gate().tryEnter();
            if (! thread.enteredGate)
            {
                rare_path::taken();
                return;
            }
            engine.clock.beginBlock();
            engine.applyAudioRequests();
        }

        ~AudioScope()
        {
            if (--thread.depth > 0 || ! thread.enteredGate)
                return;
            engine.clock.endBlock();
            engine.writer.gate().leave();
        }

        bool entered() const noexcept { return thread.enteredGate; }

        AudioScope (const AudioScope&) = delete;
        AudioScope& operator= (const AudioScope&) = delete;

    private:
        // The calling thread's sections (zero at its start), looked up once per section: each look-up of a
        // thread's variable in a loaded module is a call.
        struct ThreadSection
        {
            int depth;
            bool enteredGate;
        };

        RandomSourceScope random; // first made, last undone: current for all of the section
        Morrow& engine;
        ThreadSection& thread;
        static inline thread_local ThreadSection threadSection {};
    };

    // Parameter routing (MorrowParameters.cpp).
    void applyParameter (int part, int id, float value);
    void applyGlobal (int id, float value);
    void setAssignable (int slot, float value);
    void selectPhrase();

    // Patches (MorrowPatch.cpp); the structure writer loads them into the engine through PatchRebuildTarget.
    int patchLayoutType() const noexcept override { return program.layout.load (std::memory_order_relaxed); }
    bool hasRate() const noexcept override { return rateSet; }
    EffectSizing effectSizing() const noexcept override
    {
        return { shared.bpm, shared.beatsPerSample, timing.sampleRate() };
    }
    bool isSounding() const noexcept override
    {
        return preparedBlockSize > 0 && ! idle.load (std::memory_order_relaxed);
    }
    void rebuildForPatch (const MorrowPatchImage* image, bool closeGate) override;
    void applyPatchImage (const MorrowPatchImage& image);
    void emptyPatch();
    void replacePhrase (int slot, std::unique_ptr<ContentBlock> record);

    // Rendering (MorrowRender.cpp); the sub-block's mixing is the mixer's.
    void applyAudioRequests();
    // The queued notes start (inside an entered audio section).
    void startQueuedNotes();
    // The block inside an audio section the caller opened (entered: whether it passed the render gate).
    bool renderInSection (bool entered, float* const* channels, int numSamples, double position);
    // The steps between the block and its sub-blocks, each run once per block in the usual case: inline in the
    // block's render (MorrowRender.cpp) rather than a call, with its saved registers, apiece.
    inline void renderChunk (float* const* channels, int channelOffset, int n, double position);
    inline void renderSpan (float* const* channels, int channelOffset, int length, double position);
    bool renderSubBlock (float* const* channels, int n, double position, int offset);
    void finishSubBlock (int n, bool silent);
    // The mixer's open run of sub-blocks (see SubBlockMixer) finished into the host's channels.
    void closeRun (float* const* channels);
    // Whether a timed event reaches nothing but the voices and what they read (the mod wheel, breath,
    // expression, pressure and the bend, where neither the controller map nor the program type hands them to a
    // part's parameters), so that the mixer's open run may go on past it.
    bool reachesOnlyTheVoices (const TimedEventRing::Event& event) const noexcept;
    [[gnu::cold, gnu::noinline]] bool queueIntoFullRing (int offset, const std::uint8_t* bytes, int length);
    // The key under which a later timed event replaces an earlier one in a full ring, or -1 (MorrowMidi.cpp).
    int timedEventKey (const TimedEventRing::Event& event) const noexcept;
    void applyTempo (double bpm, double beatsPerSample, double songPosition, double reference, int flags);

    // MIDI (MorrowMidi.cpp).

    // Records a write for the next tick (or the audio side's next block) and tells the owner.
    void recordPendingWrite (int part, int id, float value) noexcept;

    template <typename T>
    using Word = std::atomic<T>;

    // 1. Collaborators
    MorrowContent* const content;
    MorrowOwner* const owner;
    const std::int64_t opaqueValue;
    const int outputBusLimit;

    // 2. Timing
    EngineTiming timing;
    int preparedBlockSize = 0; // frames a chunk may hold (0: not prepared, nothing renders)
    // Frames rendered since the voices were last retired and their loudness estimated (see finishSubBlock).
    int framesSinceVoiceUpkeep = 0;
    // Where the mixer's open run starts in the host's channels, and the song position there.
    int runOffset = 0;
    double runPosition = 0.0;
    // Where in the host's channels the chunk whose voices' lines have not yet been asked for ends (see
    // renderSubBlock); at or before the sub-block's offset once they were.
    int voiceHintsEnd = 0;
    bool rateSet = false; // structure writer: a rate was set (until then insert effects wait to be sized)

    // 3. Shared state
    MorrowSharedState shared;

    // 4. Global parameters
    GlobalParameters globalParams { shared, timing.tickPeriod, outputBusLimit };

    // 5. Parts (their walk mask and coverage word first: the parts publish to them until they are destroyed)
    EffectPartMask effectParts;
    KeyCoverageVersion keyCoverage;
    std::array<std::unique_ptr<MorrowElement>, partCount> parts;

    // 6. The program type and part layout, the part walk and the rules of structural writes
    ProgramLayout program;
    PartWalk partWalk { program.layout, program.partsInUse };
    StructuralWriteRules writeRules { parts, partWalk };

    // 7. Voices
    vantor::platform::UnforkedVector<MorrowVoice> voices; // written every block: a fork leaves it out
    int noteCounter = 0; // notes struck so far
    VoiceAllocator allocator;

    // 8. Timed events
    TimedEventRing ring;

    // 9.-10. MIDI state (audio thread, except the words other threads read or set)
    MorrowControllers controllers; // the voices keep pointers to its cells

    // 11. Mixing (audio side) and the global LFOs
    SubBlockMixer mixer { { parts, allocator, partWalk, globalParams, timing, effectParts, program.type } };
    GlobalLfoTable globalLfos; // the two global LFOs and what voices read of them (audio side)

    // Requests to the audio side (applied at block start).
    AudioSideRequests audioRequests;

    // The random numbers of the audio side (see shareRandomSource).
    RandomSource ownRandomSource;
    RandomSource* randomSource = &ownRandomSource;

    // 12. Content hand-off
    ContentHandOff contentHandOff { content, clock };
    TuningTables tunings { content };

    // 13.-14. Idle flag and the audio block clock.
    Word<bool> idle { false };
    AudioBlockClock clock;
    RetiredEffects retiredEffects { clock };
    AudioThreadMark audioThread;

    // The one structure writer: its lock, the render gate, the rebuild fade, the pending writes, patch loads.
    StructureWriter writer;

    // Arpeggiator and phrase records.
    Arpeggiator arpeggiator;
    PhraseSlots phrases { clock };
    Word<bool> housekeepingWaits { false }; // something the last tick left for a later one

    // Texts (structure writer; read under the structure lock).
    PatchTextStore patchTextStore;

    // Quick-edit controls: built by the structure writer at the end of a patch load.
    QuickEditControls controls { *this, *owner };

    // What voices' modulation slots read of the engine, the notes (held keys, the note-start queue) and the
    // controller and bend messages that drive them (audio side): made last, after everything they link to.
    VoiceModulationCells modulationCells { controllers, program.type, notes };
    MorrowNotes notes;
    ControllerMessages controllerMessages { { *this, notes, controllers, shared, globalParams, partWalk, program,
                                              *owner } };
};
