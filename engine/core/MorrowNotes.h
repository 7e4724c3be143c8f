#pragma once

#include "dsp/common/RarePath.h"
#include "engine/ContentBlock.h"
#include "engine/core/NoteRouter.h"
#include "engine/core/VoiceAllocator.h"
#include "engine/parts/KeyCoverageVersion.h"
#include "engine/parts/PartSettings.h"
#include "engine/voices/VoiceStartContext.h"

#include <array>
#include <atomic>
#include <memory>

class Arpeggiator;
class MorrowElement;
class GlobalParameters;
class MorrowOwner;
struct EngineTiming;
struct MorrowControllers;
struct MorrowLfo;
struct MorrowSharedState;
struct MorrowVoice;

// The notes of the engine: the held keys (the note router), note-on across the parts (choke groups, mono
// and unison stacks, poly re-pitches), note-off with the sustain pedal and mono returns, the pedals, the
// legato of program type 14, and the note-start queue that carries a note from its MIDI event to the voice
// start before the next render. Audio side only; the engine reaches its collaborators through `Links`.
class MorrowNotes
{
public:
    static constexpr int partCount = VoiceAllocator::partCount;
    static constexpr int voiceCount = VoiceAllocator::voiceCount;

    // What the notes read and drive of the engine; every member outlives this object.
    struct Links
    {
        std::array<std::unique_ptr<MorrowElement>, partCount>& parts;
        MorrowVoice* voices;
        VoiceAllocator& allocator;
        const GlobalParameters& globalParams;
        MorrowSharedState& shared;
        MorrowControllers& controllers;
        const EngineTiming& timing;
        const Arpeggiator& arpeggiator;
        MorrowLfo* globalLfo; // the two global LFOs, restarted by note starts
        const std::array<std::atomic<ContentHandle*>, 2>& tuningHandle;
        const std::atomic<int>& programType;
        const std::atomic<int>& partsInUse;
        const std::atomic<int>& contentGate; // >= 0 while content settles after a patch load: notes wait
        const KeyCoverageVersion& coverageVersion; // moves when a part's coverage stamp moves
        MorrowOwner& owner;
        int& noteCounter; // notes struck so far (shared with the allocator)
    };

    // `link` answers the voices' modulation cells; `lfoTable` is what the voices read of the global LFOs.
    MorrowNotes (const Links& engineLinks, VoiceEngineLink& link, const VoiceLfoTable& lfoTable);

    MorrowNotes (const MorrowNotes&) = delete;
    MorrowNotes& operator= (const MorrowNotes&) = delete;

    // --- Messages -----------------------------------------------------------------------------------------

    void noteOn (int key, int velocity, int offset, int fineCents);
    void noteOff (int key, int offset);
    // Controller 64 (value 0..1).
    void sustain (float value, bool down);
    // Controllers 120 and 123.
    void allSoundOff();
    void allNotesOff();
    // Controller 84: the pitch every part's next glide starts from.
    void setGlideStartPitches (float pitch);
    // The shared key-pitch word after the held keys or the bend changed.
    void updateLiveKeyPitch();

    // --- Held keys across changes of the parts -----------------------------------------------------------

    // At the start of an audio-side section: the held keys (and those the pedal holds) follow the parts whose
    // coverage changed since the last look (muted or unmuted, key range, octave, kind). Parts that no longer
    // play a key release it, parts that now play it start it as a note-on would, an octave change strikes
    // the part's keys again; other parts are not touched. One word is compared when nothing changed. True
    // when a voice started.
    bool followCoverage()
    {
        if (links.coverageVersion.current() == coverageSeen && ! restrikePending)
            return false;
        rare_path::taken();
        return followCoverageChanges();
    }
    // After a patch load (the render gate closed): every part strikes the held keys again at the next look.
    void restrikeAfterPatchLoad() noexcept { restrikePending = true; }

    // --- The note-start queue -----------------------------------------------------------------------------

    // Starts the queued notes (before each render).
    void startQueued();
    // Empties the queue (the queued voices have ended).
    void clearQueue() noexcept { queueCount = 0; }
    // While a timed event of the render's own ring is applied, notes start at once instead of queueing.
    void setStartsNow (bool now) noexcept { startsNow = now; }

    // --- Views --------------------------------------------------------------------------------------------

    NoteRouter& router() noexcept { return noteRouter; }
    const NoteRouter& router() const noexcept { return noteRouter; }
    // Whether a key other than `key` that the part weighs (key scaling and the part's key range) is held.
    bool otherWeightedKeyHeld (const MorrowElement& part, int key) const;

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
    static constexpr std::uint8_t sustainedKey = 255; // the key state of a voice the pedal holds

    MorrowElement& element (int index) const noexcept { return *links.parts[static_cast<std::size_t> (index)]; }
    MorrowVoice& voiceOf (const VoiceSlot& slot) const noexcept;
    int inUse() const noexcept;

    // Note-on and note-off (MorrowNotes.cpp).
    void chokeVoices (int part, int choke, int key);
    void noteForPolyPart (int part, int key, int fine, int velocity, float level, int offset,
                          const LegatoSource& legato, float glideTarget);
    void noteForMonoPart (int part, int key, int velocity, int fine, float level, int offset);
    void releaseKeyVoices (int key, int offset);
    int pickMonoKey (int part, int mode) const noexcept;
    bool keyWeighs (const MorrowElement& part, int key) const noexcept;
    void startNote (int part, int key, int fine, int velocity, float level, int unison, int offset);
    void startNote (int part, int key, int fine, int velocity, float level, int unison, int offset, LegatoStart legato);

    // The release of a voice whose key is lifted (or whose pedal goes up: key 255), after the pedal and a mono
    // return had their say.
    void endHeldVoice (VoiceSlot& slot, int key, int offset);
    // Whether the sustain pedal holds the keys lifted now.
    bool pedalHoldsKeys() const noexcept;

    // Held keys across changes of the parts (MorrowNotesCoverage.cpp).
    struct PartCoverage
    {
        std::uint32_t stamp = 0;
        CoveredNotes notes;
        int octave = 0;
    };
    bool followCoverageChanges();
    bool followPart (int part, const PartCoverage& before, const PartCoverage& now, bool restrike);
    bool followMonoPart (int part, const PartCoverage& now, bool restrike);
    void releasePartVoice (int part, int activeIndex);
    bool startHeldKey (int part, int key, bool byPedal);
    bool partHoldsKey (int part, int key, int octave) const noexcept;
    int noteOfKey (int key) const noexcept;
    int triggerFlags() const noexcept;

    // Voice starts (MorrowNotesStarts.cpp).
    void noteOnForPart (int key, int fine, int velocity, float level, int part, VoiceSlot* slot, int unison, int offset,
                        LegatoStart legato);
    void startVoice (const QueuedStart& start);
    void restartGlobalLfos (int heldKeys);
    VoiceStartRequest startRequest (const QueuedStart& start, const PartSettings& s) const;
    int startDelay (const QueuedStart& start, const PartSettings& s, float velocity) const;
    void retargetVoice (int key, int fine, int velocity, VoiceSlot& slot, int mode, int offset);
    float tuningCents (int key) const noexcept;

    // Legato of program type 14 (MorrowNotesLegato.cpp).
    int legatoSplit() const noexcept;
    void armLegato();
    LegatoSource findLegatoSource (int key, int velocity);
    float legatoGlideTarget (int key, int fine, int velocity) const noexcept;
    float legatoStartNote (float g, float d) const noexcept;
    void takeOverLegatoVoices (int key, int fine, int velocity, int offset, float g);
    void legatoTakeover (int key, int fine, int velocity, VoiceSlot& slot, float g);
    void releaseLegatoVoices (int key);

    const Links links;
    NoteRouter noteRouter; // message decoding, the held keys and the controller map
    VoiceStartContext startContext;
    int voiceSerialCounter = 0;
    int noteStartSerial = 0;
    int legatoEpoch = 0;
    bool legatoArmed = false;
    int lastLegatoKey = -1;
    std::array<QueuedStart, noteQueueCapacity> noteQueue {};
    int queueHead = 0, queueCount = 0;
    bool startsNow = false;
    std::array<PartCoverage, partCount> coverage {}; // what the last look saw of each part
    std::uint32_t coverageSeen = 0;
    bool restrikePending = false;
};
