#pragma once

#include "dsp/common/MorrowLfo.h"
#include "engine/ContentBlock.h"
#include "engine/GlobalParameterId.h"
#include "engine/PartParameterId.h"
#include "engine/ContentReleaseQueue.h"
#include "engine/controls/ControlTable.h"
#include "engine/core/Arpeggiator.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/LevelGlide.h"
#include "engine/core/MorrowControlAccess.h"
#include "engine/core/MorrowPatchImage.h"
#include "engine/core/NoteRouter.h"
#include "engine/core/PendingParameterWrites.h"
#include "engine/core/PreparedEffects.h"
#include "engine/core/RebuildFade.h"
#include "engine/core/RenderGate.h"
#include "engine/core/TimedEventRing.h"
#include "engine/core/TurnFlag.h"
#include "engine/core/VoiceAllocator.h"
#include "engine/parts/AudioBlockClock.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/parts/QZH.h"
#include "engine/parts/RetiredEffects.h"
#include "engine/voices/VoiceStartContext.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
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
// Collaborators. The engine is the façade its callers see; it owns three helpers that they never meet:
// the note router (MIDI decoding, held keys, the controller map), the voice allocator (finding, stealing
// and releasing voices) and the global parameters (their values, the words derived from them, their texts).
//
// Threads. The audio thread runs setTempo, handleMidiEvent, processPendingNotes and render; the message
// thread runs setSampleRate (with no render in flight), processPendingUnloads (20 Hz) and destruction;
// parameters, controls and patches arrive from whichever thread sets the instrument's parameters.
//
// One writer for engine structure. Everything that can create an effect, load, release or extract
// content, or rebuild the parts (patch loads, kind changes, content references, effect changes) is done
// by one writer at a time, never on the audio thread: other threads take the structure lock; the audio
// thread records such writes (PendingParameterWrites) for the writer of the next 20 Hz tick. Quick-edit
// control moves that arrive on the audio thread are applied by the audio side itself, at once or at its
// next block start (a structural write among their targets still goes to the writer). Single
// structural changes publish by pointer swap (parts' effects and content handles) and the replaced
// objects wait for the audio block clock; whole-engine changes (a patch load, a new sample rate) run with
// the render gate closed, so no block renders a half-built engine. Plain parameter values are lock-free
// atomics written from any thread. State that the audio thread owns (LFO phases, voices, the event ring)
// is changed from other threads only through requests that the audio side applies at block start.
class Morrow final : public QZH, private VoiceEngineLink
{
public:
    static constexpr int partCount = 64;
    static constexpr int voiceCount = 96;
    static constexpr int phraseSlotCount = 64;
    static constexpr int labelSize = 16;
    static constexpr int partNameSize = 32;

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
    // One MIDI message (the processor's messages may start with the 0x70 offset prefix).
    void handleMidiEvent (const std::uint8_t* bytes, int length, bool fromArpeggiator);
    // Starts the queued notes (before each render).
    void processPendingNotes();

    // Any thread (the host's voice management): frees or ends the quietest voice if it is quiet enough
    // for the urgency. The request is carried out on the audio side at its next block.
    void freeQuietestVoice (int urgency, bool freeNow, int serialLimit)
    {
        allocator.requestFreeQuietest (urgency, freeNow, serialLimit);
    }
    // Any thread: seeds the audio thread's random generator at its next block (tests, reproducible renders).
    void seedRandom (std::uint32_t seed) noexcept;
    // Ring insertion: false when the ring is full (the event is dropped).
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
    // Value -1 shows the stored value.
    void getParameterText (int part, int id, char* out, std::size_t capacity, float value) const;
    void getAssignableName (int id, char* out, std::size_t capacity) const;
    void getAssignableText (int part, int id, char* out, std::size_t capacity, float value) const;

    // Quick-edit controls (ids 256 and up).
    void setControl (int id, float value);
    void getControlText (int id, char* out, std::size_t capacity, float value) const;
    void buildControlTable (int programType);
    int controlCount() const noexcept { return controls.rowCount(); }
    const ControlTable& controlTable() const noexcept { return controls; }

    // Part search: 1-based part numbers, -1 when none.
    int findFirstPart (int kind, int effectId, bool includeMuted) const;
    int findLastPart (int kind, int effectId, bool includeMuted) const;
    int findPartFromEnd (int kind, int n, bool includeMuted) const;

    // --- Patches ----------------------------------------------------------------------------------------

    // Applies a patch image (null: the empty patch). The whole image is checked first: a refused image
    // changes nothing and leaves the previous patch playing. Returns a word whose bit 0 is set on success;
    // lastPatchStatus tells why an image was refused.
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
        if (isAudioThread())
            return;
        std::lock_guard<std::recursive_mutex> lock (structureLock);
        ScopedRebuildFade fade (rebuildFade, isSounding());
        ScopedGateClose closed (gate);
        rebuild();
    }
    // A driver that renders the fade-out itself (an offline render) asks for it before its block, and rebuilds
    // once isHeldForRebuild() (or the engine is idle): no wait for the audio side.
    void requestRebuildFadeOut() noexcept { rebuildFade.requestFadeOut(); }
    bool isRebuildFadeOutRequested() const noexcept { return rebuildFade.isFadeOutRequested(); }
    PatchImageStatus lastPatchStatus() const noexcept { return patchStatus.load (std::memory_order_relaxed); }
    void applyPhrase (int slot);
    // Index 0 the patch name, -9 text 1, -10 text 2, -7 text 3, -8 text 4, -6 to -1 labels 1-6, 1-64 part names.
    void setPatchText (int index, const char* text);
    void getPatchText (int index, char* out, std::size_t capacity) const;
    std::int32_t getUserValue() const noexcept { return userValue.load (std::memory_order_relaxed); }

    // --- Settings of the owner --------------------------------------------------------------------------

    void setOverrideProgramType (int type) noexcept { overrideProgramType.store (type, std::memory_order_relaxed); }
    void setReleaseHeadroom (int voices) noexcept { allocator.setReleaseHeadroom (voices); }

    // --- QZH (parts) ------------------------------------------------------------------------------------

    void queueContentRelease (std::uint32_t itemKey) override;
    void retireEffect (std::unique_ptr<MorFX> effect) override;
    MorFX* takePreparedEffect (int effectId, float bpm, float beatsPerSample, float sampleRate) override;
    bool sizesNewEffects() const noexcept override { return rateSet; }

    // --- Introspection (tests, tools, the processor) ----------------------------------------------------

    MorrowElement& element (int index) noexcept { return *parts[static_cast<std::size_t> (index)]; }
    const MorrowElement& element (int index) const noexcept { return *parts[static_cast<std::size_t> (index)]; }
    const MorrowSharedState& sharedState() const noexcept { return shared; }
    int getProgramType() const noexcept { return programType.load (std::memory_order_relaxed); }
    int getPartsInUse() const noexcept { return partsInUse.load (std::memory_order_relaxed); }
    bool isIdle() const noexcept { return idle.load (std::memory_order_relaxed); }
    // True while a patch load waits for, or works after, the fade-out it asked of the audio side: a driver
    // that may wait (an offline render) holds its next block until the load is done.
    bool isHeldForRebuild() const noexcept { return rebuildFade.isHeldForRebuild(); }
    int getContentGate() const noexcept { return contentGate.load (std::memory_order_relaxed); }
    float getMasterLevelTarget() const noexcept { return globalParams.masterTarget(); }
    float getSampleRate() const noexcept { return rate.load (std::memory_order_relaxed); }
    double getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }
    int getTranspose() const noexcept { return globalParams.transpose(); }
    int getPolyphony() const noexcept { return allocator.polyphony(); }
    int getActiveVoiceCount() const noexcept { return allocator.activeCount(); }
    // Audio-side views (the thread that renders, or tests between blocks).
    const MorrowVoice& voice (int index) const noexcept;
    // The voice of the active list's entry, -1 past its end.
    int activeVoiceIndex (int position) const noexcept { return allocator.voiceIndexAt (position); }
    int activeVoiceKeyState (int position) const noexcept { return allocator.keyStateAt (position); }
    int heldKeyCount() const noexcept { return noteRouter.count(); }
    float getBendSemitones() const noexcept { return bendSemitones; }
    const MorrowLfo& globalLfoState (int lfo) const noexcept { return globalLfo[lfo == 0 ? 0 : 1]; }
    float getVoiceLoudness (int serial) const noexcept { return allocator.loudness (serial); }
    std::int16_t keyScaling (int key) const noexcept { return globalParams.keyScaling (key); }
    std::int16_t velocityScaling (int velocity) const noexcept { return globalParams.velocityScaling (velocity); }
    int controllerMapEntry (int controller) const noexcept { return noteRouter.controllerEntry (controller); }
    bool isReleaseAllRequested() const noexcept { return releaseAllRequest.load (std::memory_order_relaxed); }
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }
    const AudioBlockClock& blockClock() const noexcept { return clock; }
    // True on the thread that runs the engine's audio side.
    bool isAudioThread() const noexcept
    {
        return audioThread.load (std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // For drivers that play the audio and the message thread on one thread (tools, tests): after a block,
    // the next call of this thread counts as a call from outside the audio side again.
    void forgetAudioThread() noexcept { audioThread.store (std::thread::id(), std::memory_order_relaxed); }
    // For drivers that know the host's audio callback has begun on the calling thread before the engine's
    // first section there (parameter changes come first): the thread counts as the audio side from now on.
    void markAudioThread() noexcept { audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed); }

private:
    // The legato of a note of program type 14: the source's velocity and the note the voice glides from.
    struct LegatoStart
    {
        bool legato = false;
        int velocity = 0;
        float startNote = -200.0f;
    };

    struct QueuedStart
    {
        int serial = 0, key = 0, fine = 0, velocity = 0;
        float level = 0.0f;
        int part = 0;
        VoiceSlot* slot = nullptr;
        int unison = 0, offset = 0;
        LegatoStart legato;
    };

    struct LegatoSource
    {
        int candidate; // active index of the voice the note continues, -1 for none
        int velocity; // the velocity the parts are asked with
        float note; // the source's note, -200 when it has not started yet
    };

    static constexpr int noteQueueCapacity = 64;

    // An audio-side section (setTempo, MIDI, note starts, render). It marks the calling thread as the
    // audio thread and tries the render gate: while a writer rebuilds the engine the section is not
    // entered (entered() is false) and the caller parks its work. An entered section counts on the block
    // clock (so that retired effects and released content wait for it) and first applies what other
    // threads asked of the audio side. Sections nest.
    class AudioScope
    {
    public:
        explicit AudioScope (Morrow& e) noexcept : engine (e)
        {
            // The nesting depth and the gate's answer belong to the calling thread: a thread that still
            // carries the audio mark from an earlier block may enter while the host's new audio thread
            // does, and the gate alone decides which of them works on the engine.
            if (depth++ > 0)
                return;
            engine.audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
            enteredGate = engine.gate.tryEnter();
            if (! enteredGate)
                return;
            engine.clock.beginBlock();
            engine.applyAudioRequests();
        }

        ~AudioScope()
        {
            if (--depth > 0 || ! enteredGate)
                return;
            engine.clock.endBlock();
            engine.gate.leave();
        }

        bool entered() const noexcept { return enteredGate; }

        AudioScope (const AudioScope&) = delete;
        AudioScope& operator= (const AudioScope&) = delete;

    private:
        Morrow& engine;
        static inline thread_local int depth = 0;
        static inline thread_local bool enteredGate = false;
    };

    struct PendingTempo
    {
        bool waiting = false;
        double bpm = 120.0, beatsPerSample = 0.0, songPosition = 0.0, reference = 0.0;
        int flags = 0;
    };

    // Parameter routing (MorrowParameters.cpp).
    void applyParameter (int part, int id, float value);
    void applyGlobal (int id, float value);
    bool writeIsStructural (int part, int id) const noexcept;
    bool partWriteIsStructural (int index, int id, int depth) const noexcept;
    static int redirectOf (int index) noexcept;
    bool mayChangeKind (int part, int id, float value) const noexcept;
    void setProgramType (float value);
    void setAssignable (int slot, float value);
    void selectTuning (int table);
    void selectPhrase();
    int nextWalkIndex (int index) const noexcept;
    template <typename Visit>
    void walkAssignableOrder (Visit&& visit) const;
    int findPart (int kind, int effectId, bool includeMuted, bool last) const;
    bool partMatches (int index, int kind, int effectId, bool includeMuted, bool checkEffect) const;

    // Patches (MorrowPatch.cpp).
    void resetPartsForPatch();
    void rebuildForPatch (const MorrowPatchImage* image, bool closeGate);
    bool isSounding() const noexcept { return preparedBlockSize > 0 && ! idle.load (std::memory_order_relaxed); }
    void applyPatchImage (const MorrowPatchImage& image);
    void emptyPatch();
    void replacePhrase (int slot, std::unique_ptr<ContentBlock> record);
    // Audio side, inside an entered section: applies a control move when the rows are free (true), or
    // leaves it (false) when another thread is applying one.
    bool applyControlOnAudioSide (int id, float value);
    // Audio side, at block start: the control moves that could not be applied when they arrived.
    void applyPendingControls();

    // Rendering (MorrowRender.cpp).
    void applyAudioRequests();
    void renderChunk (float* const* channels, int channelOffset, int n, double position);
    void renderSpan (float* const* channels, int channelOffset, int length, double position);
    bool renderSubBlock (float* const* channels, int n, double position, int offset);
    void runWalkElement (int index, int n, double position, bool firstPhase, bool& silent);
    void runTailElement (int index, float* bus, int n, double position, bool& silent);
    void fillGlobalLfoTable (int n);
    void clearChannels (float* const* channels, int offset, int n) const noexcept;
    // Audio side: bus k now holds something in its first n frames.
    void noteBusWritten (int k, int n) noexcept { busFramesToClear[k] = std::max (busFramesToClear[k], n); }
    void retireSilentVoices();
    void endAllVoicesNow();
    void retimeVoiceLfos (double bpm);
    void applyTempo (double bpm, double beatsPerSample, double songPosition, double reference, int flags);

    // MIDI (MorrowMidi.cpp).
    void handleController (int controller, int value);
    void handlePitchBend (int lsb, int msb);
    void setEffectParameterById (int effectA, int effectB, int parameter, float value);

    // Notes and held keys (MorrowNotes.cpp).
    void handleNoteOn (int key, int velocity, int offset, int fineCents);
    void handleNoteOff (int key, int offset);
    void releaseKeyVoices (int key, int offset);
    void handleSustain (float value, bool down);
    void allSoundOff();
    void allNotesOff();
    void setGlideStartPitches (float pitch);
    void updateLiveKeyPitch();
    int pickMonoKey (int part, int mode) const noexcept;
    bool keyWeighs (const MorrowElement& part, int key) const noexcept;
    void noteForMonoPart (int part, int key, int velocity, int fine, float level, int offset);
    void startNote (int part, int key, int fine, int velocity, float level, int unison, int offset);
    void startNote (int part, int key, int fine, int velocity, float level, int unison, int offset, LegatoStart legato);

    // Legato of program type 14 (MorrowLegato.cpp).
    int legatoSplit() const noexcept;
    void armLegato();
    LegatoSource findLegatoSource (int key, int velocity);
    float legatoGlideTarget (int key, int fine, int velocity) const noexcept;
    float legatoStartNote (float g, float d) const noexcept;
    void takeOverLegatoVoices (int key, int fine, int velocity, int offset, float g);
    void legatoTakeover (int key, int fine, int velocity, VoiceSlot& slot, float g);
    void releaseLegatoVoices (int key);

    // Voices (MorrowVoices.cpp; finding, stealing and releasing them is the allocator's).
    void noteOnForPart (int key, int fine, int velocity, float level, int part, VoiceSlot* slot, int unison, int offset,
                        LegatoStart legato);
    void startVoice (const QueuedStart& start);
    void retargetVoice (int key, int fine, int velocity, VoiceSlot& slot, int mode, int offset);
    // Renders `count` (up to MorrowVoice::maxGroup) voices of the active list in order, from `firstActive`
    // on (finished voices and voices waiting to start add nothing); true when any of them is not finished.
    bool renderVoiceGroup (int firstActive, int count, float* bus, int n);
    float tuningCents (int key) const noexcept;

    // VoiceEngineLink
    const float* sourceCell (int id, MorrowVoice& voice) override;
    float* destinationCell (int id, MorrowVoice& voice) override;
    bool otherWeightedKeyHeld (const MorrowElement& part, int key) const override;

    // Content hand-off.
    void drainReleases (bool all);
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
    Word<float> rate { 44100.0f }, period { 1.0f / 44100.0f }, tickPeriod { 32.0f / 44100.0f },
        smoothingPerSample { 10.0f / 44100.0f }, sendSmoothing { 100.0f / 44100.0f };
    Word<double> tempo { 120.0 }, beatsPerSample { 120.0 / 60.0 / 44100.0 };
    int preparedBlockSize = 0; // frames a chunk may hold (0: not prepared, nothing renders)
    bool rateSet = false; // structure writer: a rate was set (until then insert effects wait to be sized)

    // 3. Shared state
    MorrowSharedState shared;

    // 4. Global parameters
    GlobalParameters globalParams { shared, tickPeriod, outputBusLimit };
    float global (GlobalParameterId id) const noexcept { return globalParams.get (id); }

    // 5. Parts
    std::array<std::unique_ptr<MorrowElement>, partCount> parts;
    std::array<float, partCount> partWeight {};

    // 6. Part walk
    Word<int> partsInUse { 52 }, programType { 0 }, overrideProgramType { -1 }, layoutType { 0 };

    // 7. Voices
    std::unique_ptr<MorrowVoice[]> voices;
    VoiceStartContext startContext;
    int voiceSerialCounter = 0;
    int noteCounter = 0;
    VoiceAllocator allocator;
    int noteStartSerial = 0;
    int legatoEpoch = 0;
    bool legatoArmed = false;
    int lastLegatoKey = -1;
    std::array<QueuedStart, noteQueueCapacity> noteQueue {};
    int queueHead = 0, queueCount = 0;
    bool startPending = false;

    // 8. Timed events
    TimedEventRing ring;
    bool insideRender = false;

    // 9.-10. Held keys and MIDI state (audio thread, except the words other threads read or set)
    NoteRouter noteRouter; // message decoding, the held keys and the controller map
    float pitchBend = 0.0f; // -1..1
    float bendSemitones = 0.0f;
    float totalPitchOffset = 0.0f; // audio side: base + bend
    float audioBasePitchOffset = 0.0f;
    float modWheelTarget = 0.0f, modWheel = 0.0f, pressureTarget = 0.0f, pressure = 0.0f;
    float portamentoTarget = 1e-8f, portamento = 1e-8f;
    float breath = 0.0f, expression = 1.0f, controller128 = 0.0f, controller129 = 0.0f;
    float dynamicsCell = 0.0f; // audio side copy of the shared dynamics word
    std::array<float, 6> knobWords {}; // the sources "Knob 1" to "Knob 6"; nothing writes them
    bool sustainDown = false, softPedalDown = false;
    Word<int> modWheelEffectPart { -1 };

    // 11. Mixing
    LevelGlide masterLevel; // audio side
    const float masterPan = 0.5f;
    const float masterGain = 2.0f;
    float sendFeed = 0.0f; // audio side
    MorrowLfo globalLfo[2]; // audio side
    std::unique_ptr<float[]> lfoTable;
    int lfoTableSize = 0;
    int lfoFramesSinceStep = 0; // audio side: frames rendered since the global LFOs last stepped
    VoiceLfoTable voiceLfoTable; // what voices read: two values per 32-frame control tick
    float* buses[10] = {};
    std::uint8_t* busWritten = nullptr;
    // Audio side: per bus, how many leading frames may hold something other than 0 (written since the bus was
    // last cleared). A bus nothing wrote is neither cleared nor touched at the next sub-block's start.
    int busFramesToClear[10] = {};

    // Requests to the audio side (applied at block start).
    Word<bool> seedRequest { false };
    Word<std::uint32_t> seedValue { 0 };
    Word<bool> releaseAllRequest { false };

    // 12. Content hand-off
    ContentReleaseQueue releases;
    struct StagedRelease
    {
        std::uint32_t key;
        std::uint64_t ticket;
    };
    std::vector<StagedRelease> staged; // structure writer only
    Word<int> contentGate { -1 };
    std::array<Word<int>, 2> tuningReference {}; // bank x 256 + item of tables 1 and 2 (0x8080: none)
    std::array<Word<ContentHandle*>, 2> tuningHandle {};

    // 13.-14. Idle flag and the audio block clock.
    Word<bool> idle { false };
    AudioBlockClock clock;
    RetiredEffects retiredEffects { clock };
    Word<std::thread::id> audioThread {};
    PendingTempo pendingTempo; // audio thread only: a tempo that arrived while the gate was closed

    // The one structure writer and the render gate.
    mutable std::recursive_mutex structureLock;
    RenderGate gate;
    RebuildFade rebuildFade; // the output fades out before a patch load and in after it
    PreparedEffects preparedEffects; // a patch load's insert effects, made before the gate closes
    bool effectsPrepared = false; // structure writer: preparePatch made them for the next loadPatch
    PendingParameterWrites pendingWrites;
    Word<PatchImageStatus> patchStatus { PatchImageStatus::ok };

    // Arpeggiator and phrase records.
    Arpeggiator arpeggiator;
    std::array<Word<ContentBlock*>, phraseSlotCount> phraseSlots {};
    Word<int> currentPhraseSlot { 0 }, highestPhraseSlot { -1 };
    Word<const ContentBlock*> arpeggiatorRecord { nullptr }; // the record whose sequence the arpeggiator plays
    const ContentBlock* arpeggiatorPhrase = nullptr; // audio side: the record the arpeggiator was given
    struct RetiredPhrase
    {
        std::uint64_t ticket;
        std::unique_ptr<ContentBlock> record;
    };
    std::vector<RetiredPhrase> retiredPhrases; // structure writer only
    Word<bool> housekeepingWaits { false }; // something the last tick left for a later one

    // Texts (structure writer; read under the structure lock).
    char patchName[32] = {};
    char texts[4][128] = {};
    char labels[6][labelSize] = {};
    char partNames[partCount][partNameSize] = {};
    Word<std::int32_t> userValue { 0 };

    // Quick-edit control table: built by the structure writer at the end of a patch load (render gate
    // closed); applied under the structure lock by other threads and inside its section by the audio side,
    // the two taking turns; read under the structure lock.
    ControlTable controls;
    MorrowControlAccess controlAccess { *this };
    TurnFlag controlTurn; // the audio side and the structure writer take turns applying control rows
};
