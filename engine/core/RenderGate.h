#pragma once

#include <atomic>
#include <thread>

// Keeps the renderer out of the engine while a writer rebuilds engine structure (a patch load, a new
// sample rate, teardown). The renderer never waits: it only tries to enter and, when the gate is closed,
// renders silence for that block. A writer closes the gate and then waits for a render that is already
// in flight to leave, which takes at most one block; with audio stopped it does not wait at all.
class RenderGate
{
public:
    // Renderer (audio thread): true when the engine may be entered; then leave() must follow.
    // One renderer at a time: a thread that still takes itself for the audio thread (after the host moved
    // its rendering to another thread) does not get in while the new one is inside, nor the other way.
    bool tryEnter() noexcept
    {
        bool idle = false;
        if (! rendering.compare_exchange_strong (idle, true, std::memory_order_seq_cst))
            return false;
        if (closed.load (std::memory_order_seq_cst) == 0)
            return true;
        rendering.store (false, std::memory_order_release);
        return false;
    }

    void leave() noexcept { rendering.store (false, std::memory_order_release); }

    // Writer (never the audio thread). Closing nests.
    void close() noexcept
    {
        closed.fetch_add (1, std::memory_order_seq_cst);
        while (rendering.load (std::memory_order_seq_cst))
            std::this_thread::yield();
    }

    void open() noexcept { closed.fetch_sub (1, std::memory_order_seq_cst); }

    bool isClosed() const noexcept { return closed.load (std::memory_order_acquire) != 0; }

private:
    std::atomic<int> closed { 0 };
    std::atomic<bool> rendering { false };
};

// Closes a gate for the lifetime of the scope.
class ScopedGateClose
{
public:
    explicit ScopedGateClose (RenderGate& g) noexcept : gate (g) { gate.close(); }
    ~ScopedGateClose() { gate.open(); }

    ScopedGateClose (const ScopedGateClose&) = delete;
    ScopedGateClose& operator= (const ScopedGateClose&) = delete;

private:
    RenderGate& gate;
};
