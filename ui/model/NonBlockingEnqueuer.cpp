/*
 * Hands a call to a queue only after checking for room, and returns false at once when there is
 * none. Enqueuers that are neither known queue type get the call unchecked.
 */
#include "ui/model/NonBlockingEnqueuer.h"

bool tryEnqueueWithoutWaiting (Enqueuer& enqueuer, QueuedCall&& call, std::uint64_t tag)
{
    if (auto* locking = dynamic_cast<LockingQueueEnqueuer*> (&enqueuer))
    {
        // Held across both the test and the push, so that no producer using this lock can take the
        // last place in between.
        const juce::ScopedLock lock (locking->getLock());
        if (locking->isFull())
            return false;
        return locking->push (std::move (call), tag);
    }

    // One producer per queue: nobody else can fill it between the test and the push.
    if (auto* queue = dynamic_cast<NonLockingQueue*> (&enqueuer); queue != nullptr && queue->isFull())
        return false;

    return enqueuer.enqueue (std::move (call), tag);
}

bool tryPushToAudioQueueWithoutWaiting (PerThreadQueues& queues, QueuedCall&& call, std::uint64_t tag)
{
    const juce::ScopedLock lock (queues.getAudioQueueLock());
    auto& queue = queues.getAudioQueue();
    if (queue.isFull())
        return false;
    return queue.push (std::move (call), tag);
}
