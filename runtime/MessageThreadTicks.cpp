#include "runtime/MessageThreadTicks.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace
{
timespec toTimespec (std::chrono::steady_clock::time_point point)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds> (point.time_since_epoch()).count();
    constexpr std::int64_t perSecond = 1000000000;
    return { static_cast<time_t> (sinceEpoch / perSecond), static_cast<long> (sinceEpoch % perSecond) };
}

bool isInEventLoop (int descriptor)
{
    const auto watched = juce::LinuxEventLoopInternal::getRegisteredFds();
    return std::find (watched.begin(), watched.end(), descriptor) != watched.end();
}
} // namespace

std::shared_ptr<MessageThreadTicks> MessageThreadTicks::shared()
{
    static std::mutex sharing;
    static std::weak_ptr<MessageThreadTicks> current;

    const std::lock_guard guard (sharing);
    auto source = current.lock();
    if (source == nullptr)
    {
        source = std::make_shared<MessageThreadTicks> (Construct {});
        current = source;
    }
    return source;
}

// The steady clock is CLOCK_MONOTONIC, the clock of the descriptor.
MessageThreadTicks::MessageThreadTicks (Construct)
    : descriptor (timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      wakeDescriptor (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    running.reserve (8);
    dueNow.reserve (8);
}

MessageThreadTicks::~MessageThreadTicks()
{
    for (const auto fd : { descriptor, wakeDescriptor })
    {
        if (fd < 0)
            continue;
        if (isInEventLoop (fd))
            juce::LinuxEventLoop::unregisterFdCallback (fd);
        close (fd);
    }
}

std::vector<MessageThreadTicks::Running>::iterator MessageThreadTicks::find (const Tick& tick)
{
    return std::find_if (running.begin(), running.end(), [&tick] (const Running& r) { return r.tick == &tick; });
}

MessageThreadTicks::Clock::time_point MessageThreadTicks::nextGridPoint (Clock::time_point now, int intervalMs)
{
    const auto interval = std::chrono::duration_cast<Clock::duration> (std::chrono::milliseconds (intervalMs));
    return Clock::time_point ((now.time_since_epoch() / interval + 1) * interval);
}

void MessageThreadTicks::joinEventLoop()
{
    // The event loop goes with the message manager and a new one may follow it: joined anew when missing.
    const std::lock_guard guard (joining);
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (descriptor >= 0 && ! isInEventLoop (descriptor))
        juce::LinuxEventLoop::registerFdCallback (descriptor,
                                                  [weak = weak_from_this()] (int)
                                                  {
                                                      if (const auto source = weak.lock())
                                                          source->runDueTicks();
                                                  });
    if (wakeDescriptor >= 0 && ! isInEventLoop (wakeDescriptor))
        juce::LinuxEventLoop::registerFdCallback (wakeDescriptor,
                                                  [weak = weak_from_this()] (int)
                                                  {
                                                      if (const auto source = weak.lock())
                                                          source->resumeWokenTicks();
                                                  });
}

void MessageThreadTicks::start (Tick& tick, int intervalMs)
{
    intervalMs = std::max (1, intervalMs);
    joinEventLoop();

    const std::lock_guard guard (lock);
    const auto due = nextGridPoint (Clock::now(), intervalMs);
    tick.resting.store (false, std::memory_order_seq_cst);
    if (const auto it = find (tick); it != running.end())
        *it = { &tick, intervalMs, due };
    else
        running.push_back ({ &tick, intervalMs, due });
    armLocked();
}

void MessageThreadTicks::stop (Tick& tick)
{
    std::unique_lock guard (lock);
    if (const auto it = find (tick); it != running.end())
        running.erase (it);
    tick.resting.store (false, std::memory_order_seq_cst);
    if (std::this_thread::get_id() != callbackThread)
        callbackEnded.wait (guard, [&] { return inCallback != &tick; });
    armLocked();
}

bool MessageThreadTicks::isRunning (const Tick& tick) const
{
    const std::lock_guard guard (lock);
    return std::any_of (running.begin(), running.end(), [&tick] (const Running& r) { return r.tick == &tick; });
}

void MessageThreadTicks::wake (Tick& tick) noexcept
{
    // Sequentially consistent on both sides: either this sees the tick resting, or the message thread,
    // deciding to let it rest, sees the request and keeps it running.
    if (tick.wakeRequested.exchange (true, std::memory_order_seq_cst))
        return; // asked already: the descriptor was written, or the next callback takes the request
    if (! tick.resting.load (std::memory_order_seq_cst) || wakeDescriptor < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (wakeDescriptor, &one, sizeof (one));
}

void MessageThreadTicks::resumeWokenTicks()
{
    std::uint64_t wakes = 0;
    [[maybe_unused]] const auto read = ::read (wakeDescriptor, &wakes, sizeof (wakes));

    const std::lock_guard guard (lock);
    const auto now = Clock::now();
    for (auto& r : running)
        if (r.tick->resting.load (std::memory_order_seq_cst) && r.tick->wakeRequested.load (std::memory_order_seq_cst))
        {
            r.tick->resting.store (false, std::memory_order_seq_cst);
            r.due = nextGridPoint (now, r.intervalMs);
        }
    armLocked();
}

MessageThreadTicks::Clock::time_point MessageThreadTicks::nextWakeUp() const
{
    const std::lock_guard guard (lock);
    return armedFor;
}

void MessageThreadTicks::armLocked()
{
    auto earliest = Clock::time_point::max();
    for (const auto& r : running)
        earliest = std::min (earliest, r.due);
    if (earliest == armedFor || descriptor < 0)
        return;

    // A zero time disarms; a time already past makes the descriptor readable at once.
    itimerspec when {};
    if (earliest != Clock::time_point::max())
        when.it_value = toTimespec (earliest);
    timerfd_settime (descriptor, TFD_TIMER_ABSTIME, &when, nullptr);
    armedFor = earliest;
}

void MessageThreadTicks::runDueTicks()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const auto read = ::read (descriptor, &expirations, sizeof (expirations));

    std::unique_lock guard (lock);
    // A callback that pumps the message loop does not run the ticks again inside itself.
    if (dispatching)
        return;
    dispatching = true;

    // Ticks that fell behind (a busy message thread) run once and go on from the next grid point.
    const auto now = Clock::now();
    dueNow.clear();
    for (auto& r : running)
        if (r.due <= now)
        {
            dueNow.push_back (r.tick);
            r.due = nextGridPoint (now, r.intervalMs);
        }
    // The descriptor fired: armed anew below, whatever it was armed for.
    armedFor = Clock::time_point::min();

    for (auto* tick : dueNow)
    {
        // Stopped by an earlier callback of this round: it does not run.
        if (find (*tick) == running.end())
            continue;
        inCallback = tick;
        callbackThread = std::this_thread::get_id();
        guard.unlock();
        // Taken before the callback: work that comes while it runs asks again.
        tick->wakeRequested.store (false, std::memory_order_seq_cst);
        tick->callback();
        const bool rest = tick->keepRunning && ! tick->keepRunning();
        guard.lock();
        if (const auto it = find (*tick); rest && it != running.end())
        {
            tick->resting.store (true, std::memory_order_seq_cst);
            if (tick->wakeRequested.load (std::memory_order_seq_cst))
                tick->resting.store (false, std::memory_order_seq_cst); // woken meanwhile: it runs on
            else
                it->due = Clock::time_point::max();
        }
        inCallback = nullptr;
        callbackThread = {};
        callbackEnded.notify_all();
    }

    dispatching = false;
    armLocked();
}
