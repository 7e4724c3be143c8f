#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The hand-off of content items that parts stopped using: any thread that sets part parameters pushes
// packed item keys (ContentItemKey); the message thread looks at the oldest key and pops it once no voice
// sounds that item any more. Preallocated and lock-free: pushing never allocates or blocks, so it is safe
// on the audio thread. A full queue refuses the key (push returns false).
class ContentReleaseQueue
{
public:
    // `capacity` is rounded up to a power of two.
    explicit ContentReleaseQueue (std::size_t capacity = 4096);
    ~ContentReleaseQueue();

    ContentReleaseQueue (const ContentReleaseQueue&) = delete;
    ContentReleaseQueue& operator= (const ContentReleaseQueue&) = delete;

    // Any thread.
    bool push (std::uint32_t key) noexcept;

    // Consumer only (one thread at a time): the oldest key without removing it.
    bool peek (std::uint32_t& key) const noexcept;
    // Consumer only: removes the oldest key; false when the queue is empty.
    bool pop() noexcept;

private:
    struct Cell
    {
        std::atomic<std::size_t> sequence;
        std::uint32_t key;
    };

    std::unique_ptr<Cell[]> cells;
    std::size_t mask;
    alignas (64) std::atomic<std::size_t> tail { 0 };
    alignas (64) std::size_t head = 0;
};
