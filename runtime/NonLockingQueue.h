#pragma once

#include "runtime/PushListener.h"
#include "runtime/QueueSlots.h"
#include "runtime/QueuedCall.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <utility>

// Base of the call queues; it has no operations of its own.
class Queue
{
public:
    virtual ~Queue() = default;
};

// A fixed ring of queued calls for one producer and one consumer. Capacity N holds N - 1 calls. Calls can
// be cancelled by tag from any thread; cancelling a running call waits until it has finished.
//
// The slots take memory only once used (QueueSlots). So that ordinary traffic keeps to the first slots
// instead of walking the whole ring over time, a producer that finds every call run and retired, with its
// write index at or past `rewindAfter`, starts again at slot 0; the consumer follows when it next finds the
// rewind. A burst still has the whole ring.
class NonLockingQueue : public Queue
{
public:
    // The label is for diagnostics only and is not kept.
    NonLockingQueue (std::size_t capacity, const char* label);
    ~NonLockingQueue() override;

    NonLockingQueue (const NonLockingQueue&) = delete;
    NonLockingQueue& operator= (const NonLockingQueue&) = delete;

    // Producer: moves the call in, sleeping in 1 ms steps while the ring is full. False when stopped (the
    // call is then dropped unrun).
    bool push (QueuedCall&& call, std::uint64_t tag);

    // Consumer: runs every call queued so far, on the calling thread. Most runs find nothing queued (an audio
    // thread runs the queue every block): that answer takes a comparison of two words, inline.
    void run()
    {
        if (! isAlive())
            return;
        ranBefore.store (true, std::memory_order_release);
        if (writePosition.load (std::memory_order_acquire) != donePosition.load (std::memory_order_relaxed))
            runQueued();
    }

    // Cancels the queued calls of `tag` and waits for one that is running on another thread; returns the
    // number cancelled.
    int cancelCallsFor (std::uint64_t tag);

    // Producer: destroys the callables of finished slots.
    void retireFinished();

    // Refuses further calls; a final call marks the queue finished when it runs. Returns the alive flag.
    // Never waits: when the ring is full the queue is finished at once and the queued calls are dropped
    // unrun (their callables go with the queue).
    std::shared_ptr<const std::atomic<bool>> stop();

    // Refuses further calls and runs what is queued now.
    void stopAndRun();

    // Waits until the calls queued before it have run (from a thread other than the consumer). With a
    // time-out it gives up after 500 ms when the consumer has never run.
    void flush (bool withTimeOut);

    // An event signalled after every call pushed and while a producer waits for room, so that a consumer
    // that sleeps between runs wakes for new work. It must outlive the queue (null: none).
    void setWakeOnPush (juce::WaitableEvent* event) noexcept { wakeOnPush.store (event, std::memory_order_release); }
    // Told after every call pushed, on the producer's thread (null: none). It must outlive its setting.
    void setPushListener (PushListener* listener) noexcept { pushListener.store (listener, std::memory_order_release); }

    // Slots constructed up front (their pages mapped at once), and the write index from which a drained ring
    // starts again at slot 0.
    static constexpr std::size_t preparedSlots = 256;
    static constexpr std::size_t rewindAfter = 64;

    std::size_t getCapacity() const noexcept { return capacity; }
    // How many slots, counted from the first, have been used or prepared (the ones that take memory).
    std::size_t numSlotsInUse() const noexcept { return slots.numPrepared(); }
    // Calls pushed and not yet taken by the consumer (cancelled ones included).
    std::size_t numWaiting() const noexcept;
    // Whether a producer would have to wait for the consumer now.
    bool isFull() const noexcept;
    bool isStopped() const noexcept { return stopped.load (std::memory_order_acquire); }
    bool isAlive() const noexcept { return alive->load (std::memory_order_acquire); }
    bool hasRun() const noexcept { return ranBefore.load (std::memory_order_acquire); }
    // Whether a canceller is waiting for a running call to end (for diagnostics and tests).
    bool hasWaitingCanceller() const noexcept;

protected:
    // Pushes an untargeted call that completes the returned future when it runs (invalid when refused).
    std::future<void> pushMarker();
    // Waits for a marker: without limit once the consumer has run or without a time-out, else 500 ms.
    void waitForMarker (std::future<void>& marker, bool withTimeOut) const;

private:
    enum class PushResult
    {
        pushed,
        refused,
        full
    };

    std::size_t following (std::size_t index) const noexcept { return index + 1 == capacity ? 0 : index + 1; }
    // The first slot the consumer has not finished, as the producer counts: 0 while the consumer has not yet
    // followed a rewind it finished everything before. `write` is a value of writePosition.
    std::size_t finishedUpTo (std::uint64_t write) const noexcept;
    // From any thread: the slots from the first the consumer has not finished up to the write index.
    std::pair<std::size_t, std::size_t> waitingSlots() const noexcept;
    // Producer: starts again at slot 0 when every call has run and been retired, far enough into the ring.
    void rewindWhenDrained() noexcept;
    // One attempt: the call is moved in only when the result is `pushed`.
    PushResult pushOnce (QueuedCall& call, std::uint64_t tag);
    // Cancels every queued call that is not running.
    void dropQueued();
    void runSlot (QueuedCall& slot);
    // The part of `run` after it found calls queued: they run until the ring is drained.
    void runQueued();

    const std::size_t capacity;
    std::atomic<std::size_t> readIndex { 0 };
    std::atomic<std::size_t> retireIndex { 0 };
    // The done and write indices in the low 32 bits, each with the number of rewinds its side has made
    // (producer) or followed (consumer) above them, so that either side reads both in one load.
    std::atomic<std::uint64_t> donePosition { 0 };
    std::atomic<std::uint64_t> writePosition { 0 };
    int retireReentry = 0;
    std::atomic<bool> stopped { false };
    std::shared_ptr<std::atomic<bool>> alive;
    std::atomic<bool> ranBefore { false };
    std::atomic<juce::WaitableEvent*> wakeOnPush { nullptr };
    std::atomic<PushListener*> pushListener { nullptr };
    QueueSlots slots;
};
