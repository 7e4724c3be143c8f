#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

// A program chosen on another thread while the host's audio thread renders, handed to that thread to apply at the
// start of its next block: the change lands whole between two blocks, never while one renders, so that a bounce
// does not depend on which thread got there first. The chooser waits for the block's answer; when no block takes
// the choice within its patience (the host stopped its audio, or holds it while it calls), it takes the choice back
// and applies it itself.
class ProgramHandOff
{
public:
    enum class Outcome
    {
        applied, // a block applied it
        refused, // a block took it but could not apply it
        notTaken // no block took it: the choice is back with the chooser
    };

    // Any thread but the audio thread; choosers take turns.
    Outcome handOver (int index, bool byHost, std::chrono::milliseconds patience);

    // Audio thread, at the start of a block: whether a choice waits (one load, for every block).
    bool isWaiting() const noexcept { return waiting.load (std::memory_order_acquire) != none; }

    // Audio thread: takes the waiting choice, if any, applies it with `apply (index, byHost)` (true when applied)
    // and answers the chooser. Never blocks.
    template <typename Apply>
    void take (Apply&& apply) noexcept
    {
        const int choice = waiting.exchange (none, std::memory_order_acq_rel);
        if (choice == none)
            return;
        applied.store (apply (choice / 2, (choice % 2) != 0), std::memory_order_relaxed);
        answers.fetch_add (1, std::memory_order_release);
    }

private:
    static constexpr int none = -1;

    std::mutex choosers;
    std::atomic<int> waiting { none }; // index * 2 + byHost
    std::atomic<unsigned> answers { 0 };
    std::atomic<bool> applied { false };
};
