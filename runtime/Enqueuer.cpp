/*
 * Flushes the locking queue by running it directly or by waiting for a marker queued behind the
 * earlier calls.
 */
#include "runtime/Enqueuer.h"

#include <juce_events/juce_events.h>

void LockingQueueEnqueuer::flush (bool withTimeOut)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        NonLockingQueue::run();
        return;
    }

    std::future<void> marker;
    {
        const juce::ScopedLock lock (section);
        if (isStopped())
            return;
        marker = pushMarker();
    }
    // Waits with the lock released, so other threads can still push.
    waitForMarker (marker, withTimeOut);
}
