#pragma once

#include <atomic>
#include <thread>

// One side at a time: the audio side only tries to take its turn and never waits; other threads wait
// for a turn that the audio side holds for the few microseconds of its work.
class TurnFlag
{
public:
    // Any thread, the audio thread included: true when the turn was free and is now the caller's.
    bool tryTake() noexcept { return ! taken.exchange (true, std::memory_order_acquire); }

    // Never the audio thread: waits until the turn is free, then takes it.
    void take() noexcept
    {
        while (! tryTake())
            std::this_thread::yield();
    }

    void release() noexcept { taken.store (false, std::memory_order_release); }

private:
    std::atomic<bool> taken { false };
};

// Holds a turn taken with take() for the lifetime of the scope.
class ScopedTurn
{
public:
    explicit ScopedTurn (TurnFlag& f) noexcept : flag (f) { flag.take(); }
    ~ScopedTurn() { flag.release(); }

    ScopedTurn (const ScopedTurn&) = delete;
    ScopedTurn& operator= (const ScopedTurn&) = delete;

private:
    TurnFlag& flag;
};
