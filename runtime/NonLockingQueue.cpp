#include "runtime/NonLockingQueue.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
constexpr std::uint64_t freeState = 0;

bool isFree (std::uint64_t state) noexcept
{
    return (state & QueuedCall::stateBits) == 0;
}
} // namespace

NonLockingQueue::NonLockingQueue (std::size_t capacityToUse, const char* label)
    : capacity (capacityToUse < 2 ? 2 : capacityToUse),
      alive (std::make_shared<std::atomic<bool>> (true)),
      slots (std::make_unique<QueuedCall[]> (capacity))
{
    (void) label;
}

NonLockingQueue::~NonLockingQueue()
{
    if (! isStopped())
        std::fputs ("*** Queue destroyed without being stopped ***\n", stderr);

    alive->store (false, std::memory_order_release);
    // The slots' callables are destroyed with the ring, without running.
}

void NonLockingQueue::retireFinished()
{
    if (retireReentry != 0)
        return;

    ++retireReentry;
    const auto done = doneIndex.load (std::memory_order_acquire);
    for (auto index = retireIndex.load (std::memory_order_relaxed); index != done; index = following (index))
    {
        auto& slot = slots[index];
        if (isFree (slot.state.load (std::memory_order_acquire)))
            slot.reset();
        retireIndex.store (following (index), std::memory_order_release);
    }
    --retireReentry;
}

NonLockingQueue::PushResult NonLockingQueue::pushOnce (QueuedCall& call, std::uint64_t tag)
{
    retireFinished();

    if (isStopped())
        return PushResult::refused;

    const auto retire = retireIndex.load (std::memory_order_acquire);
    for (auto candidate = writeIndex.load (std::memory_order_relaxed); following (candidate) != retire;
         candidate = following (candidate))
    {
        auto& slot = slots[candidate];
        if (! isFree (slot.state.load (std::memory_order_acquire)))
            continue; // still running from an earlier lap

        slot = std::move (call);
        slot.state.store ((tag & ~QueuedCall::stateBits) | QueuedCall::queuedBit, std::memory_order_release);
        writeIndex.store (following (candidate), std::memory_order_release);
        return PushResult::pushed;
    }
    return PushResult::full;
}

bool NonLockingQueue::push (QueuedCall&& call, std::uint64_t tag)
{
    for (;;)
    {
        const auto result = pushOnce (call, tag);
        if (result != PushResult::refused)
            if (auto* event = wakeOnPush.load (std::memory_order_acquire))
                event->signal();
        if (result == PushResult::pushed)
            if (auto* listener = pushListener.load (std::memory_order_acquire))
                listener->callPushed();
        if (result != PushResult::full)
            return result == PushResult::pushed;

        // Full: wait for the consumer to free a slot.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void NonLockingQueue::runSlot (QueuedCall& slot)
{
    auto state = slot.state.load (std::memory_order_acquire);
    while ((state & QueuedCall::stateBits) == QueuedCall::queuedBit)
    {
        const auto running = (state & ~QueuedCall::stateBits) | QueuedCall::runningBit;
        if (! slot.state.compare_exchange_weak (state, running, std::memory_order_acq_rel))
            continue;

        // Releases the slot even when the call throws, and wakes a canceller waiting for it.
        struct Release
        {
            QueuedCall& slot;
            ~Release()
            {
                const auto old = slot.state.exchange (freeState, std::memory_order_acq_rel);
                if ((old & QueuedCall::stateBits) == QueuedCall::stateBits)
                    slot.state.notify_all();
            }
        } release { slot };

        slot.runFor (running & ~QueuedCall::stateBits);
        return;
    }
}

void NonLockingQueue::run()
{
    if (! isAlive())
        return;

    ranBefore.store (true, std::memory_order_release);

    for (auto index = readIndex.load (std::memory_order_relaxed); index != writeIndex.load (std::memory_order_acquire);
         index = readIndex.load (std::memory_order_relaxed))
    {
        readIndex.store (following (index), std::memory_order_relaxed);

        struct Done
        {
            NonLockingQueue& queue;
            ~Done()
            {
                queue.doneIndex.store (queue.readIndex.load (std::memory_order_relaxed), std::memory_order_release);
            }
        } done { *this };

        runSlot (slots[index]);
    }
}

int NonLockingQueue::cancelCallsFor (std::uint64_t tag)
{
    tag &= ~QueuedCall::stateBits;
    int cancelled = 0;
    if (tag == 0)
        return cancelled; // untargeted calls (stop and flush markers) are never cancelled

    const auto write = writeIndex.load (std::memory_order_acquire);
    for (auto index = doneIndex.load (std::memory_order_acquire); index != write; index = following (index))
    {
        auto& slot = slots[index];
        auto state = slot.state.load (std::memory_order_acquire);
        while ((state & ~QueuedCall::stateBits) == tag && ! isFree (state))
        {
            if ((state & QueuedCall::stateBits) == QueuedCall::queuedBit)
            {
                if (slot.state.compare_exchange_weak (state, freeState, std::memory_order_acq_rel))
                {
                    ++cancelled;
                    break;
                }
                continue;
            }

            // Running. A call destroying its own poster runs on this thread: never wait for oneself.
            if (Detail::RunningCall::isRunningOnThisThread (slot))
                break;

            const auto marked = state | QueuedCall::stateBits;
            if (state != marked && ! slot.state.compare_exchange_weak (state, marked, std::memory_order_acq_rel))
                continue;

            while (slot.state.load (std::memory_order_acquire) == marked)
                slot.state.wait (marked, std::memory_order_acquire);
            break;
        }
    }
    return cancelled;
}

std::shared_ptr<const std::atomic<bool>> NonLockingQueue::stop()
{
    if (isStopped())
        return alive;

    QueuedCall finalCall ([flag = alive] { flag->store (false, std::memory_order_release); });
    if (pushOnce (finalCall, 0) == PushResult::full)
    {
        // A full ring means its consumer has stopped taking calls, and it may never run again (the audio
        // side of a closing instance is gone first). Stopping must not wait for it: the queue ends here, and
        // the calls still queued are dropped unrun, as a destroyed queue drops them.
        alive->store (false, std::memory_order_release);
        dropQueued();
    }
    stopped.store (true, std::memory_order_release);
    return alive;
}

void NonLockingQueue::dropQueued()
{
    const auto write = writeIndex.load (std::memory_order_acquire);
    for (auto index = doneIndex.load (std::memory_order_acquire); index != write; index = following (index))
    {
        auto& slot = slots[index];
        auto state = slot.state.load (std::memory_order_acquire);
        while ((state & QueuedCall::stateBits) == QueuedCall::queuedBit
               && ! slot.state.compare_exchange_weak (state, freeState, std::memory_order_acq_rel))
        {
        }
    }
}

void NonLockingQueue::stopAndRun()
{
    if (isStopped())
        return;

    stopped.store (true, std::memory_order_release);
    if (isAlive())
    {
        run();
        alive->store (false, std::memory_order_release);
    }
}

std::future<void> NonLockingQueue::pushMarker()
{
    auto done = std::make_shared<std::promise<void>>();
    auto marker = done->get_future();
    if (! push (
            [done]() mutable
            {
                auto promise = std::move (done);
                promise->set_value();
            },
            0))
        return {};
    return marker;
}

void NonLockingQueue::waitForMarker (std::future<void>& marker, bool withTimeOut) const
{
    if (! marker.valid())
        return;
    if (hasRun() || ! withTimeOut)
        marker.wait();
    else
        marker.wait_for (std::chrono::milliseconds (500));
}

void NonLockingQueue::flush (bool withTimeOut)
{
    if (isStopped())
        return;

    auto marker = pushMarker();
    waitForMarker (marker, withTimeOut);
}

std::size_t NonLockingQueue::numWaiting() const noexcept
{
    const auto read = readIndex.load (std::memory_order_acquire);
    const auto write = writeIndex.load (std::memory_order_acquire);
    return write >= read ? write - read : write + capacity - read;
}

bool NonLockingQueue::hasWaitingCanceller() const noexcept
{
    for (std::size_t index = 0; index < capacity; ++index)
        if ((slots[index].state.load (std::memory_order_acquire) & QueuedCall::stateBits) == QueuedCall::stateBits)
            return true;
    return false;
}

bool NonLockingQueue::isFull() const noexcept
{
    return following (writeIndex.load (std::memory_order_acquire)) == retireIndex.load (std::memory_order_acquire)
           && doneIndex.load (std::memory_order_acquire) == retireIndex.load (std::memory_order_acquire);
}
