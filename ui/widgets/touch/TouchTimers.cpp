/*
 * Provides the touch timers in two forms, one on JUCE timers and one on a clock moved by hand. The
 * current service is looked up through a single static slot, which a scoped object fills and later
 * restores. Timers stay with the service that made them, so changing the slot affects only timers
 * created afterwards. Manual timers and their service point at each other, and each side clears
 * the link when it is destroyed.
 */
#include "ui/widgets/touch/TouchTimers.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
class SystemTimer final : public TouchTimer, private juce::Timer
{
public:
    explicit SystemTimer (std::function<void()> cb) : callback (std::move (cb)) {}
    ~SystemTimer() override { juce::Timer::stopTimer(); }

    void start (int intervalMs) override { juce::Timer::startTimer (std::max (1, intervalMs)); }
    void stop() override { juce::Timer::stopTimer(); }
    bool isRunning() const override { return juce::Timer::isTimerRunning(); }

private:
    void timerCallback() override
    {
        if (callback)
            callback();
    }

    std::function<void()> callback;
};

class SystemTimerService final : public TouchTimerService
{
public:
    std::unique_ptr<TouchTimer> createTimer (std::function<void()> callback) override
    {
        return std::make_unique<SystemTimer> (std::move (callback));
    }
};
} // namespace

// Returns the pointer by reference so that the scoped object can exchange it in place; null
// selects the system service.
TouchTimerService*& TouchTimerService::overrideSlot()
{
    static TouchTimerService* service = nullptr;
    return service;
}

TouchTimerService& TouchTimerService::system()
{
    static SystemTimerService service;
    return service;
}

TouchTimerService& TouchTimerService::current()
{
    if (auto* service = overrideSlot())
        return *service;
    return system();
}

// Scopes may nest, and must end in reverse order for each to restore the right predecessor. The
// service is not owned and must outlive the scope.
ScopedTouchTimerService::ScopedTouchTimerService (TouchTimerService& service)
    : previous (std::exchange (TouchTimerService::overrideSlot(), &service))
{
}

ScopedTouchTimerService::~ScopedTouchTimerService()
{
    TouchTimerService::overrideSlot() = previous;
}

class ManualTouchTimerService::Timer final : public TouchTimer
{
public:
    Timer (ManualTouchTimerService& s, std::function<void()> cb) : service (&s), callback (std::move (cb))
    {
        service->timers.push_back (this);
    }

    ~Timer() override
    {
        if (service != nullptr)
            std::erase (service->timers, this);
    }

    void start (int intervalMs) override
    {
        if (service == nullptr)
            return;
        // At least 1 ms, so each repeat moves the deadline forward and advance() cannot fire the
        // same timer forever at one instant.
        interval = (std::uint32_t) std::max (1, intervalMs);
        deadline = (std::uint64_t) service->clock + interval;
        order = ++service->sequence;
        running = true;
    }

    void stop() override { running = false; }
    bool isRunning() const override { return running; }

    ManualTouchTimerService* service;
    std::function<void()> callback;
    std::uint32_t interval = 1;
    std::uint64_t deadline = 0;
    std::uint64_t order = 0;
    bool running = false;
};

// Timers may outlive the service; with a null link, their start() does nothing and their
// destructor leaves the list alone.
ManualTouchTimerService::~ManualTouchTimerService()
{
    for (auto* timer : timers)
        timer->service = nullptr;
}

std::unique_ptr<TouchTimer> ManualTouchTimerService::createTimer (std::function<void()> callback)
{
    return std::make_unique<Timer> (*this, std::move (callback));
}

void ManualTouchTimerService::advance (int milliseconds)
{
    const std::uint64_t end = (std::uint64_t) clock + (std::uint64_t) std::max (0, milliseconds);

    // The list is searched afresh after each callback, since a callback may create, stop or delete
    // timers. From clock 0 with timers of 30 and 50 ms, advance (100) fires at 30, 50, 60, 90 and
    // 100.
    for (;;)
    {
        Timer* due = nullptr;
        for (auto* timer : timers)
            if (timer->running && timer->deadline <= end
                && (due == nullptr || timer->deadline < due->deadline
                    || (timer->deadline == due->deadline && timer->order < due->order)))
                due = timer;

        if (due == nullptr)
            break;

        // Set before the callback, so a timer started inside it counts from this deadline: start
        // (20) called at 30 is due at 50.
        clock = (std::uint32_t) due->deadline;
        // Repeats unless the callback stops or restarts it; the callback may delete the timer.
        due->deadline += due->interval;
        due->order = ++sequence;
        // A copy, so the callable stays alive even when the callback deletes its own timer.
        auto callback = due->callback;
        if (callback)
            callback();
    }

    clock = (std::uint32_t) end;
}
