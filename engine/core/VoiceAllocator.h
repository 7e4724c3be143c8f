#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class MorrowElement;
class MorrowOwner;
class VoiceEngineLink;
struct MorrowVoice;

// What the engine keeps of a voice while it is active: its part, its key and what stealing and the
// loudness estimates weigh.
struct VoiceSlot
{
    std::int8_t voice = 0; // fixed: slot i drives voice i
    std::int8_t part = 0; // element 0-63
    std::int8_t key = 0;
    std::uint8_t keyState = 0; // the key while held, 0 after release, 255 while sustained
    std::int8_t octave = 0; // the part's octave (semitones) when the voice took its key
    int cost = 0;
    int serial = 0; // 0-95, the index of the loudness estimate
    float weight = 1.0f;
    int chokeGroup = 0;
    int queuedOffset = 0; // the sample offset of a start still in the note-start queue
    int releaseAfterStart = 0; // a note-off that came before the queued start: its distance
};

// The engine's voices as a pool: the active list sorted by part, finding a slot for a new note (a free one
// or a stolen one), quick releases, freeing, the loudness estimates and the host's requests to free the
// quietest voice. It reads the voices, the parts, the program type and the note counter of the engine
// that owns it and changes none of them but the voices it releases or frees.
//
// Threads: everything runs on the audio side except the request to free the quietest voice (any thread),
// the limits (any thread) and the content keys in use (read by the 20 Hz tick).
class VoiceAllocator
{
public:
    static constexpr int voiceCount = 96;
    static constexpr int partCount = 64;
    using Parts = std::array<std::unique_ptr<MorrowElement>, partCount>;

    VoiceAllocator (MorrowVoice* voices, const Parts& parts, const std::atomic<int>& programType,
                    const int& noteCounter, MorrowOwner& owner);

    VoiceAllocator (const VoiceAllocator&) = delete;
    VoiceAllocator& operator= (const VoiceAllocator&) = delete;

    // --- The active list (audio side; tests between blocks) ------------------------------------------

    int activeCount() const noexcept { return count.load (std::memory_order_relaxed); }
    // The slot of an active entry (unchecked: 0 <= position < activeCount()).
    VoiceSlot* slotAt (int position) const noexcept { return activeList[static_cast<std::size_t> (position)]; }
    MorrowVoice& voiceAt (int position) const noexcept;
    // The voice of an active entry and its key state, -1 past the list's end.
    int voiceIndexAt (int position) const noexcept;
    int keyStateAt (int position) const noexcept;
    // The active entry of a slot, -1 when the slot is free.
    int indexOf (const VoiceSlot* slot) const noexcept;

    // --- Limits (any thread) --------------------------------------------------------------------------

    int polyphony() const noexcept { return polyphonyLimit.load (std::memory_order_relaxed); }
    void setPolyphony (int voices) noexcept { polyphonyLimit.store (voices, std::memory_order_relaxed); }
    void setReleaseHeadroom (int voices) noexcept { releaseHeadroom.store (voices, std::memory_order_relaxed); }

    // --- Finding, stealing and releasing (audio side) -------------------------------------------------

    // A slot for a new note of a part: a free one, or the victim's of the stealing score.
    VoiceSlot* allocate (int part, int key);
    // Ends the voice of an active entry quickly (it stays active until it is silent).
    void release (int position);
    // Takes an active entry off the list at once.
    void free (int position);
    // Empties the active list at once and tells the listener.
    void endAll();
    // Empties the active list without a word to anyone (the engine is going away).
    void forgetAll() noexcept { count.store (0, std::memory_order_relaxed); }

    // What a voice of a part costs the host's voice management.
    int cost (int part, bool wavetableStack) const noexcept;

    // --- Loudness and the host's voice management -----------------------------------------------------

    void updateLoudness();
    // After every sub-block: re-binds the modulation slots parts edited.
    void followModulationSlots (VoiceEngineLink& link);
    // Frees the voices that are silent enough and those stopped and quiet (not those waiting to start), and
    // updates the loudness estimates.
    void retireSilent();
    // Voices whose part's LFO follows the tempo take the new tempo.
    void retimeLfos (double bpm) noexcept;
    float loudness (int serial) const noexcept;
    // Any thread: frees or ends the quietest voice at the audio side's next block.
    void requestFreeQuietest (int urgency, bool freeNow, int serialLimit);
    // Audio side, at block start: carries out the requests. Inline: nearly every block finds no request
    // posted since the last look, and reads no cell; a request counted after this look is taken at the next
    // block's.
    void applyFreeRequests()
    {
        const unsigned posted = freeRequestsPosted.load (std::memory_order_acquire);
        if (posted == freeRequestsSeen)
            return;
        freeRequestsSeen = posted;
        applyPostedFreeRequests();
    }

    // --- Content in use -------------------------------------------------------------------------------

    // Audio side: the content item a voice plays (0: none).
    void setItemInUse (int voice, std::uint32_t key) noexcept
    {
        itemKeys[static_cast<std::size_t> (voice)].store (key, std::memory_order_release);
    }
    // Any thread: true while a voice plays the item.
    bool usesItem (std::uint32_t key) const noexcept;

private:
    static constexpr int freeRequestCapacity = 16;

    void insertSorted (int from, int part);
    VoiceSlot* takeFreeSlot (int part);
    // retireSilent's freeing, once a look found a voice to free (out of line: the look stays short).
    [[gnu::noinline]] void retireWhereSilent();
    void freeQuietestNow (int urgency, bool freeNow, int serialLimit);
    const MorrowElement& element (int part) const noexcept { return *parts[static_cast<std::size_t> (part)]; }

    MorrowVoice* const voices;
    const Parts& parts;
    const std::atomic<int>& programType;
    const int& noteCounter;
    MorrowOwner& owner;

    std::array<VoiceSlot, voiceCount> slots {};
    std::array<VoiceSlot*, voiceCount> activeList {};
    std::atomic<int> count { 0 };
    std::atomic<int> polyphonyLimit { 49 };
    std::atomic<int> releaseHeadroom { 6 };
    std::array<float, voiceCount> voiceLoudness {};
    std::array<std::atomic<std::uint32_t>, voiceCount> itemKeys {}; // content in use, readable by the tick
    // Voice-freeing requests of the host, packed into one word each (0: an empty cell).
    std::array<std::atomic<std::uint32_t>, freeRequestCapacity> freeRequests {};
    std::atomic<unsigned> freeRequestWrite { 0 };
    // Requests counted as they are posted, and the count the audio side last looked at.
    std::atomic<unsigned> freeRequestsPosted { 0 };
    unsigned freeRequestsSeen = 0;
    void applyPostedFreeRequests(); // the cells of the requests posted since the last look
};
