#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A repeating message-thread timer: once started it calls its callback every interval until stopped.
// Starting a running timer restarts its interval.
class TouchTimer
{
public:
    virtual ~TouchTimer() = default;
    virtual void start (int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// Makes the timers of the touch widgets. The system service runs them on JUCE's message-thread timers;
// tests put a manual service in its place so that time moves only when they say so.
class TouchTimerService
{
public:
    virtual ~TouchTimerService() = default;

    // A stopped timer that calls `callback` (an empty callback does nothing).
    virtual std::unique_ptr<TouchTimer> createTimer (std::function<void()> callback) = 0;

    // The service new timers come from: the system one unless a ScopedTouchTimerService is active.
    static TouchTimerService& current();
    static TouchTimerService& system();

private:
    friend class ScopedTouchTimerService;
    static TouchTimerService*& overrideSlot();
};

// Makes `service` the current one for its lifetime. Message thread only.
class ScopedTouchTimerService
{
public:
    explicit ScopedTouchTimerService (TouchTimerService& service);
    ~ScopedTouchTimerService();
    ScopedTouchTimerService (const ScopedTouchTimerService&) = delete;
    ScopedTouchTimerService& operator= (const ScopedTouchTimerService&) = delete;

private:
    TouchTimerService* previous;
};

// A service whose clock only moves through advance(): due timers fire in deadline order (ties in the order
// they were started), each with the clock set to its deadline.
class ManualTouchTimerService : public TouchTimerService
{
public:
    ManualTouchTimerService() = default;
    ~ManualTouchTimerService() override;

    std::unique_ptr<TouchTimer> createTimer (std::function<void()> callback) override;

    void advance (int milliseconds);
    std::uint32_t now() const noexcept { return clock; }

private:
    class Timer;
    friend class Timer;

    std::vector<Timer*> timers;
    std::uint32_t clock = 0;
    std::uint64_t sequence = 0;
};
