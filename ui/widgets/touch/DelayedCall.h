#pragma once

#include "ui/widgets/touch/TouchTimers.h"

#include <functional>
#include <memory>

namespace Detail
{
// One pending call: its timer runs while a handle to it exists; when the last handle goes, the call is
// cancelled.
class InternalKeepCallAliveType : public std::enable_shared_from_this<InternalKeepCallAliveType>
{
public:
    explicit InternalKeepCallAliveType (std::function<void()> callback);
    virtual ~InternalKeepCallAliveType();

    void start (int milliseconds);
    bool isDone() const noexcept { return done; }

private:
    void timerCallback();

    std::function<void()> callback;
    bool done = false;
    std::unique_ptr<TouchTimer> timer;
};
} // namespace Detail

using DelayedCallHandle = std::shared_ptr<Detail::InternalKeepCallAliveType>;

// Runs `callback` once, `seconds` from now (truncated to whole milliseconds), while the returned handle (or
// a copy) is kept. An empty callback runs as nothing.
DelayedCallHandle callAfterDelay (float seconds, std::function<void()> callback);

// The handle holds a call that has not run yet.
bool isDelayedCallPending (const DelayedCallHandle& handle);

// Thins out a stream of calls: the first of a burst runs at once, the later ones collapse into the last,
// which runs `seconds` after it; after that the next call runs at once again.
class ThrottledCall
{
public:
    void call (float seconds, std::function<void()> callback);

    bool isPending() const { return isDelayedCallPending (pending); }

private:
    DelayedCallHandle pending;
};
