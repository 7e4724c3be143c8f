#include "runtime/MessageThreadTicks.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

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
    : descriptor (timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    running.reserve (8);
    dueNow.reserve (8);
}

MessageThreadTicks::~MessageThreadTicks()
{
    if (descriptor < 0)
        return;
    if (isInEventLoop (descriptor))
        juce::LinuxEventLoop::unregisterFdCallback (descriptor);
    close (descriptor);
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
    if (descriptor < 0 || juce::MessageManager::getInstanceWithoutCreating() == nullptr || isInEventLoop (descriptor))
        return;

    juce::LinuxEventLoop::registerFdCallback (descriptor,
                                              [weak = weak_from_this()] (int)
                                              {
                                                  if (const auto source = weak.lock())
                                                      source->runDueTicks();
                                              });
}

void MessageThreadTicks::start (Tick& tick, int intervalMs)
{
    intervalMs = std::max (1, intervalMs);
    joinEventLoop();

    const std::lock_guard guard (lock);
    const auto due = nextGridPoint (Clock::now(), intervalMs);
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
    if (std::this_thread::get_id() != callbackThread)
        callbackEnded.wait (guard, [&] { return inCallback != &tick; });
    armLocked();
}

bool MessageThreadTicks::isRunning (const Tick& tick) const
{
    const std::lock_guard guard (lock);
    return std::any_of (running.begin(), running.end(), [&tick] (const Running& r) { return r.tick == &tick; });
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
        tick->callback();
        guard.lock();
        inCallback = nullptr;
        callbackThread = {};
        callbackEnded.notify_all();
    }

    dispatching = false;
    armLocked();
}
