#pragma once

#include <atomic>
#include <thread>

// Which thread runs the engine's audio side: every audio-side section marks its thread. Drivers that know
// better mark or forget it themselves. Lock-free, any thread.
class AudioThreadMark
{
public:
    // True on the thread that runs the engine's audio side.
    bool isCurrent() const noexcept { return thread.load (std::memory_order_relaxed) == std::this_thread::get_id(); }
    // True when another thread than the calling one runs the engine's audio side (it may be inside a block now).
    bool isElsewhere() const noexcept
    {
        const auto holder = thread.load (std::memory_order_relaxed);
        return holder != std::thread::id() && holder != std::this_thread::get_id();
    }
    // For drivers that know the host's audio callback has begun on the calling thread before the engine's
    // first section there (parameter changes come first): the thread counts as the audio side from now on.
    void mark() noexcept { thread.store (std::this_thread::get_id(), std::memory_order_relaxed); }
    // For drivers that play the audio and the message thread on one thread (tools, tests): after a block,
    // the next call of this thread counts as a call from outside the audio side again.
    void forget() noexcept { thread.store (std::thread::id(), std::memory_order_relaxed); }

private:
    std::atomic<std::thread::id> thread {};
};
