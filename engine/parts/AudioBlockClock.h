#pragma once

#include <atomic>
#include <cstdint>

// Counts the audio thread's blocks so that other threads can tell when the audio side has moved past a
// change. The renderer calls beginBlock before it reads any published pointer of the block and endBlock
// after its last use of them; one renderer runs at a time.
//
// A thread that has just replaced a published pointer (with a sequentially consistent store) takes a
// ticket; once passed(ticket) is true, every block that could have seen the old pointer has ended, so the
// old object may be freed. While audio is not running the ticket has passed at once.
class AudioBlockClock
{
public:
    void beginBlock() noexcept { started.fetch_add (1, std::memory_order_seq_cst); }
    void endBlock() noexcept { completed.fetch_add (1, std::memory_order_release); }

    std::uint64_t ticket() const noexcept { return started.load (std::memory_order_seq_cst); }
    bool passed (std::uint64_t ticket) const noexcept { return completed.load (std::memory_order_acquire) >= ticket; }

private:
    std::atomic<std::uint64_t> started { 0 };
    std::atomic<std::uint64_t> completed { 0 };
};
