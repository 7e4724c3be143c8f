/*
 * Links the calls running on a thread through their stack frames, so that a target destroyed
 * inside its own call can be found.
 */
#include "runtime/QueuedCall.h"

namespace Detail
{
thread_local RunningCall* RunningCall::innermost = nullptr;

bool RunningCall::isRunningOnThisThread (const QueuedCall& call) noexcept
{
    for (auto* frame = innermost; frame != nullptr; frame = frame->outer)
        if (frame->call == &call)
            return true;
    return false;
}

int RunningCall::markTargetDestroyed (std::uint64_t tag) noexcept
{
    int count = 0;
    for (auto* frame = innermost; frame != nullptr; frame = frame->outer)
    {
        // Frames already marked are skipped, so a repeated cancelPendingCalls never subtracts the
        // same call from pending twice.
        if (frame->tag == tag && ! frame->targetDestroyed)
        {
            frame->targetDestroyed = true;
            ++count;
        }
    }
    return count;
}
} // namespace Detail

void QueuedCall::runFor (std::uint64_t tag)
{
    // Unlinks itself even when the callable throws.
    const Detail::RunningCall frame (*this, tag);
    (*this)();
}
