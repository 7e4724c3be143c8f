#pragma once

#include "engine/ContentReleaseQueue.h"
#include "engine/parts/AudioBlockClock.h"

#include <atomic>
#include <cstdint>
#include <vector>

class MorrowContent;
class VoiceAllocator;

// The hand-off of content items the engine stopped using, and the content gate. Any thread queues a
// release without waiting; the structure writer's tick stages the queued keys with the block clock's
// ticket and unloads an item once every audio block that began before its release has ended and no voice
// sounds it. After a patch load the gate holds new notes back (gate word >= 0) until loading has settled.
class ContentHandOff
{
public:
    ContentHandOff (MorrowContent* content, const AudioBlockClock& blockClock);

    ContentHandOff (const ContentHandOff&) = delete;
    ContentHandOff& operator= (const ContentHandOff&) = delete;

    // Any thread.
    void queueRelease (std::uint32_t itemKey) noexcept { releases.push (itemKey); }
    bool hasQueuedRelease() const noexcept;

    // Structure writer: stages the queued keys and unloads what may go (`all`: every staged item, when no
    // voice sounds any more).
    void drain (bool all, const VoiceAllocator& allocator);
    bool hasStaged() const noexcept { return ! staged.empty(); }

    // The content gate: closed by a patch load for the next three ticks; the tick counts it down while
    // nothing is staged and opens it (-1) once the content has no load in flight.
    void closeGate() noexcept { gate.store (3, std::memory_order_relaxed); }
    void countDownGate();
    const std::atomic<int>& gateWord() const noexcept { return gate; }
    bool isGateOpen() const noexcept { return gate.load (std::memory_order_relaxed) == -1; }

private:
    struct StagedRelease
    {
        std::uint32_t key;
        std::uint64_t ticket;
    };

    MorrowContent* const content;
    const AudioBlockClock& clock;
    ContentReleaseQueue releases;
    std::vector<StagedRelease> staged; // structure writer only
    std::atomic<int> gate { -1 };
};
