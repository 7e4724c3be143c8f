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

// A ring position: an index (capacities stay far below 2^32) and a count of rewinds.
constexpr std::uint64_t positionOf (std::size_t index, std::uint32_t rewinds) noexcept
{
    return (static_cast<std::uint64_t> (rewinds) << 32) | static_cast<std::uint64_t> (index);
}

constexpr std::size_t indexOf (std::uint64_t position) noexcept
{
    return static_cast<std::size_t> (position & 0xffffffffu);
}

constexpr std::uint32_t rewindsOf (std::uint64_t position) noexcept
{
    return static_cast<std::uint32_t> (position >> 32);
}
} // namespace

NonLockingQueue::NonLockingQueue (std::size_t capacityToUse, const char* label)
    : capacity (capacityToUse < 2 ? 2 : capacityToUse),
      alive (std::make_shared<std::atomic<bool>> (true)),
      slots (capacity, preparedSlots)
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
    const auto done = finishedUpTo (writePosition.load (std::memory_order_relaxed));
    for (auto index = retireIndex.load (std::memory_order_relaxed); index != done; index = following (index))
    {
        auto& slot = slots[index];
        if (isFree (slot.state.load (std::memory_order_acquire)))
            slot.reset();
        retireIndex.store (following (index), std::memory_order_release);
    }
    --retireReentry;
}

std::size_t NonLockingQueue::finishedUpTo (std::uint64_t write) const noexcept
{
    const auto done = donePosition.load (std::memory_order_acquire);
    return rewindsOf (done) == rewindsOf (write) ? indexOf (done) : 0;
}

std::pair<std::size_t, std::size_t> NonLockingQueue::waitingSlots() const noexcept
{
    // Done before write: the walk from one to the other never passes the writer.
    const auto done = donePosition.load (std::memory_order_acquire);
    const auto write = writePosition.load (std::memory_order_acquire);
    return { rewindsOf (done) == rewindsOf (write) ? indexOf (done) : 0, indexOf (write) };
}

void NonLockingQueue::rewindWhenDrained() noexcept
{
    const auto position = writePosition.load (std::memory_order_relaxed);
    const auto write = indexOf (position);
    if (write < rewindAfter || retireIndex.load (std::memory_order_relaxed) != write || finishedUpTo (position) != write)
        return;

    // Every call pushed has run and been retired: the consumer waits at `write` and follows to slot 0 when it
    // sees the new count.
    retireIndex.store (0, std::memory_order_release);
    writePosition.store (positionOf (0, rewindsOf (position) + 1), std::memory_order_release);
}

NonLockingQueue::PushResult NonLockingQueue::pushOnce (QueuedCall& call, std::uint64_t tag)
{
    retireFinished();

    if (isStopped())
        return PushResult::refused;

    rewindWhenDrained();

    const auto position = writePosition.load (std::memory_order_relaxed);
    const auto retire = retireIndex.load (std::memory_order_acquire);
    for (auto candidate = indexOf (position); following (candidate) != retire; candidate = following (candidate))
    {
        slots.prepareUpTo (candidate + 1);
        auto& slot = slots[candidate];
        if (! isFree (slot.state.load (std::memory_order_acquire)))
            continue; // still running from an earlier lap

        slot = std::move (call);
        slot.state.store ((tag & ~QueuedCall::stateBits) | QueuedCall::queuedBit, std::memory_order_release);
        writePosition.store (positionOf (following (candidate), rewindsOf (position)), std::memory_order_release);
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

// The consumer's done position equals the write position exactly when the loop below would stop at once: the
// consumer stands where the producer writes next, and has followed every rewind the producer made.
void NonLockingQueue::runQueued()
{
    for (;;)
    {
        const auto index = readIndex.load (std::memory_order_relaxed);
        const auto write = writePosition.load (std::memory_order_acquire);
        const auto rewinds = rewindsOf (donePosition.load (std::memory_order_relaxed));
        if (rewindsOf (write) != rewinds)
        {
            // The producer found everything up to here run and retired and started again at slot 0.
            readIndex.store (0, std::memory_order_relaxed);
            donePosition.store (positionOf (0, rewindsOf (write)), std::memory_order_release);
            continue;
        }
        if (index == indexOf (write))
            break;

        readIndex.store (following (index), std::memory_order_relaxed);

        struct Done
        {
            NonLockingQueue& queue;
            ~Done()
            {
                const auto followed = rewindsOf (queue.donePosition.load (std::memory_order_relaxed));
                queue.donePosition.store (positionOf (queue.readIndex.load (std::memory_order_relaxed), followed),
                                          std::memory_order_release);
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

    const auto [first, end] = waitingSlots();
    for (auto index = first; index != end; index = following (index))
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
    const auto [first, end] = waitingSlots();
    for (auto index = first; index != end; index = following (index))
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
    const auto done = donePosition.load (std::memory_order_acquire);
    const auto position = writePosition.load (std::memory_order_acquire);
    // A consumer that has not yet followed a rewind has taken everything before slot 0.
    const auto read = rewindsOf (done) == rewindsOf (position) ? readIndex.load (std::memory_order_acquire) : 0;
    const auto write = indexOf (position);
    return write >= read ? write - read : write + capacity - read;
}

bool NonLockingQueue::hasWaitingCanceller() const noexcept
{
    for (std::size_t index = 0, count = slots.numPrepared(); index < count; ++index)
        if ((slots[index].state.load (std::memory_order_acquire) & QueuedCall::stateBits) == QueuedCall::stateBits)
            return true;
    return false;
}

bool NonLockingQueue::isFull() const noexcept
{
    const auto write = writePosition.load (std::memory_order_acquire);
    const auto retire = retireIndex.load (std::memory_order_acquire);
    return following (indexOf (write)) == retire && finishedUpTo (write) == retire;
}
