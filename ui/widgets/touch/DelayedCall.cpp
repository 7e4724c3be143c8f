/*
 * Runs a callback once after a delay, for as long as somebody holds the returned handle, and
 * builds a throttle on top of that. The handle owns the timer, and the timer's tick marks the call
 * done and then runs it. ThrottledCall keeps one such handle, which stands either for a waiting
 * call or for the quiet time after an immediate one.
 */
#include "ui/widgets/touch/DelayedCall.h"

#include <algorithm>
#include <cmath>

namespace Detail
{
InternalKeepCallAliveType::InternalKeepCallAliveType (std::function<void()> cb)
    : callback (std::move (cb)), timer (TouchTimerService::current().createTimer ([this] { timerCallback(); }))
{
}

InternalKeepCallAliveType::~InternalKeepCallAliveType() = default;

void InternalKeepCallAliveType::start (int milliseconds)
{
    timer->start (milliseconds);
}

void InternalKeepCallAliveType::timerCallback()
{
    // Holds a reference of its own while the callback runs, because the callback may drop the last
    // handle to this object.
    const auto self = weak_from_this().lock();
    if (self == nullptr)
    {
        timer->stop();
        return;
    }

    timer->stop();
    // The callback is moved out and the call marked done before it runs, so a callback that checks
    // the handle finds nothing pending and may schedule again.
    auto toRun = std::move (callback);
    callback = nullptr;
    done = true;

    if (toRun)
        toRun();
}
} // namespace Detail

DelayedCallHandle callAfterDelay (float seconds, std::function<void()> callback)
{
    auto handle = std::make_shared<Detail::InternalKeepCallAliveType> (std::move (callback));
    // A delay that is not a finite positive number runs at the next timer tick.
    const float milliseconds = std::isfinite (seconds) ? std::clamp (seconds * 1000.0f, 0.0f, 1.0e9f) : 0.0f;
    // The cast truncates: 0.0125 seconds gives 12.5 and so 12 milliseconds. The upper clamp keeps
    // the value within the range of int.
    handle->start ((int) milliseconds);
    return handle;
}

bool isDelayedCallPending (const DelayedCallHandle& handle)
{
    return handle != nullptr && ! handle->isDone();
}

void ThrottledCall::call (float seconds, std::function<void()> callback)
{
    if (isDelayedCallPending (pending))
    {
        // Replacing the handle drops the call that was waiting, and the delay starts afresh from
        // this one.
        pending = callAfterDelay (seconds, std::move (callback));
        return;
    }

    // Keep the quiet period's handle alive across the callback, which may call again.
    pending = callAfterDelay (seconds, [] {});
    if (callback)
        callback();
}
