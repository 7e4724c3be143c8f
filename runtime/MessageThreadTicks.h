#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Periodic callbacks on the message thread with no timer thread of their own: one timer descriptor per
// module, watched by JUCE's Linux event loop on whichever thread runs it (a plug-in client's own message
// thread, a host's run loop, a test pumping messages), wakes that thread when a callback is due. Due times
// lie on a grid of each callback's interval, so callbacks of the same interval run together: any number of
// 50 ms callbacks wake the message thread 20 times a second. While no callback runs the descriptor is
// disarmed and wakes nobody.
//
// A tick with nothing to do rests: its owner gives it a keepRunning test, asked after each callback, and a
// tick whose test answers false stops waking the thread until wake() is called for it. wake() may come from
// any thread, the audio thread included: it sets a flag and, when the tick rests, writes once to an event
// descriptor in the same event loop, which puts the tick back on its grid; it never blocks or allocates. A
// wake that comes while the callback runs is kept, so work created meanwhile is never missed.
//
// One source is shared while any holder lives (shared()); it joins the event loop at the first start.
class MessageThreadTicks final : public std::enable_shared_from_this<MessageThreadTicks>
{
public:
    using Clock = std::chrono::steady_clock;

    // One periodic callback; belongs to its owner, which stops it before it goes.
    struct Tick
    {
        std::function<void()> callback;
        // Asked on the message thread after each callback: false lets the tick rest until wake(). Empty:
        // the tick never rests.
        std::function<bool()> keepRunning {};

        // MessageThreadTicks only.
        std::atomic<bool> wakeRequested { false };
        std::atomic<bool> resting { false };
    };

    static std::shared_ptr<MessageThreadTicks> shared();
    ~MessageThreadTicks();

    MessageThreadTicks (const MessageThreadTicks&) = delete;
    MessageThreadTicks& operator= (const MessageThreadTicks&) = delete;

    // Any thread. Runs `tick` every intervalMs (at least 1), the first time at the next point of that grid;
    // a running tick takes the new interval.
    void start (Tick& tick, int intervalMs);
    // Any thread. When it returns, `tick` is not running and will not run again until started. A callback
    // running on another thread is waited for; called from inside its own callback, it returns at once.
    void stop (Tick& tick);
    bool isRunning (const Tick& tick) const;
    // Any thread, never blocks: a resting tick runs again at the next point of its grid (within its
    // interval); a running one runs its next callback as planned. The tick must outlive the call.
    void wake (Tick& tick) noexcept;
    // Started, but waiting for wake() (for tests).
    static bool isResting (const Tick& tick) noexcept { return tick.resting.load (std::memory_order_acquire); }

    // The message thread (the descriptor's callback): runs every tick that is due, then arms the descriptor
    // for the next one.
    void runDueTicks();
    // The message thread (the wake descriptor's callback): puts the woken resting ticks back on their grid.
    void resumeWokenTicks();

    // The time the descriptor wakes next (Clock::time_point::max() while disarmed), for tests.
    Clock::time_point nextWakeUp() const;

private:
    struct Running
    {
        Tick* tick;
        int intervalMs;
        Clock::time_point due;
    };

    struct Construct
    {
    };

public:
    explicit MessageThreadTicks (Construct);

private:
    static Clock::time_point nextGridPoint (Clock::time_point now, int intervalMs);
    std::vector<Running>::iterator find (const Tick& tick);
    void joinEventLoop();
    void armLocked();

    const int descriptor;
    const int wakeDescriptor;
    std::mutex joining; // joinEventLoop
    mutable std::mutex lock; // everything below
    std::condition_variable callbackEnded;
    std::vector<Running> running;
    std::vector<Tick*> dueNow; // runDueTicks only
    Tick* inCallback = nullptr;
    std::thread::id callbackThread;
    Clock::time_point armedFor = Clock::time_point::max();
    bool dispatching = false;
};
