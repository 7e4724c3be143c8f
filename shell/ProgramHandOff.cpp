#include "shell/ProgramHandOff.h"

#include <thread>

ProgramHandOff::Outcome ProgramHandOff::handOver (int index, bool byHost, std::chrono::milliseconds patience)
{
    if (index < 0)
        return Outcome::refused;

    const std::lock_guard turn (choosers);
    const auto answered = answers.load (std::memory_order_acquire);
    const int choice = index * 2 + (byHost ? 1 : 0);
    waiting.store (choice, std::memory_order_release);

    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    bool takenBack = false;
    for (;;)
    {
        if (answers.load (std::memory_order_acquire) != answered)
            return applied.load (std::memory_order_relaxed) ? Outcome::applied : Outcome::refused;

        if (! takenBack && std::chrono::steady_clock::now() >= giveUpAt)
        {
            auto expected = choice;
            if (waiting.compare_exchange_strong (expected, none, std::memory_order_acq_rel))
                return Outcome::notTaken;
            // A block took it just now: its answer follows within that block.
            takenBack = true;
        }
        // A block is at most a few milliseconds away: look again soon, without spinning on a core the audio needs.
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
}
