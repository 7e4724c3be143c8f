#include "runtime/ThreadEnqueuer.h"

#include <thread>

void ThreadEnqueuer::cancelPendingCalls()
{
    const auto tag = getTag();

    // Calls of ours that this thread is inside of: this object dies in them, they must not touch it after.
    pending.fetch_sub (Detail::RunningCall::markTargetDestroyed (tag), std::memory_order_acq_rel);

    while (pending.load (std::memory_order_acquire) > 0)
    {
        const int cancelled = queues.cancelCallsFor (tag);
        if (cancelled == 0)
            std::this_thread::yield(); // a call is still being pushed, or has just finished
        pending.fetch_sub (cancelled, std::memory_order_acq_rel);
    }
}
