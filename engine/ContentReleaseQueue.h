#pragma once

#include "platform/ZeroedPages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The hand-off of content items that parts stopped using: any thread that sets part parameters pushes
// packed item keys (ContentItemKey); the message thread looks at the oldest key and pops it once no voice
// sounds that item any more. Preallocated and lock-free: pushing never allocates or blocks, so it is safe
// on the audio thread.
//
// A release is never lost. Keys go to a ring in arrival order; while the ring is full (the consumer holds
// back an item that still sounds, or has not run for a while) a key is counted instead in a table with a
// counter for every item a key can name, which the consumer drains once the ring is empty.
class ContentReleaseQueue
{
public:
    // `capacity` of the ring is rounded up to a power of two. The default holds what a patch load releases
    // (a few items for each of the 64 parts) in 4 KB; a longer burst waits in the counters.
    static constexpr std::size_t defaultCapacity = 256;
    explicit ContentReleaseQueue (std::size_t capacity = defaultCapacity);
    ~ContentReleaseQueue();

    ContentReleaseQueue (const ContentReleaseQueue&) = delete;
    ContentReleaseQueue& operator= (const ContentReleaseQueue&) = delete;

    // Any thread. False only for a key that names no item (kind outside 1-6, flag above 1, bank or item
    // above 127) arriving while the ring is full: nothing can be loaded under such a key.
    bool push (std::uint32_t key) noexcept;

    // Consumer only (one thread at a time): the oldest key without removing it (ring keys first, then
    // the counted ones).
    bool peek (std::uint32_t& key) const noexcept;
    // Consumer only: removes the key the last peek gave (or the one it would give); false when empty.
    bool pop() noexcept;

private:
    struct Cell
    {
        std::atomic<std::size_t> sequence;
        std::uint32_t key;
    };

    static constexpr std::size_t kinds = 6, flags = 2, banks = 128, items = 128;
    static constexpr std::size_t overflowSlots = kinds * flags * banks * items;
    static constexpr std::size_t overflowWords = overflowSlots / 64;
    static constexpr std::size_t none = ~std::size_t { 0 };

    static std::size_t overflowSlotOf (std::uint32_t key) noexcept;
    static std::uint32_t keyOfOverflowSlot (std::size_t slot) noexcept;
    bool ringHead (std::uint32_t& key) const noexcept;
    std::size_t findOverflow() const noexcept;

    std::unique_ptr<Cell[]> cells;
    std::size_t mask;
    alignas (64) std::atomic<std::size_t> tail { 0 };
    alignas (64) std::size_t head = 0;

    // Releases counted per item while the ring was full, a mark per non-zero counter, and their total. The
    // tables are written only while the ring is full: their pages take memory only once written (accessed
    // through std::atomic_ref).
    ZeroedPages<std::uint32_t> overflowCounts { overflowSlots };
    ZeroedPages<std::uint64_t> overflowMarks { overflowWords };
    std::atomic<std::uint64_t> overflowTotal { 0 };

    // Consumer only: where the last peek found its key (the ring, a counter slot, or nothing yet).
    mutable bool peekedRing = false;
    mutable std::size_t peekedSlot = none;
    mutable std::size_t scanWord = 0;
};
