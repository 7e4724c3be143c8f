#pragma once

#include "runtime/NonLockingQueue.h"

#include <juce_core/juce_core.h>

// Accepts calls for a target tag and runs them somewhere.
class Enqueuer
{
public:
    virtual ~Enqueuer() = default;

    // Accepts a call; false when refused (the call is then dropped unrun).
    virtual bool enqueue (QueuedCall&& call, std::uint64_t tag) = 0;
    // Cancels the queued calls of `tag`; returns how many were cancelled.
    virtual int cancel (std::uint64_t tag) = 0;
    // Waits until everything queued before has run.
    virtual void flush (bool withTimeOut) = 0;
    // Runs the queued calls on the calling thread.
    virtual void run() = 0;
    // Refuses further calls and runs what is queued.
    virtual void stop() = 0;
};

// The message thread's own enqueuer: runs every call at once on the calling thread.
class NoOpEnqueuer final : public Enqueuer
{
public:
    bool enqueue (QueuedCall&& call, std::uint64_t tag) override
    {
        call.runFor (tag);
        return true;
    }
    int cancel (std::uint64_t) override { return 0; }
    void flush (bool) override {}
    void run() override {}
    void stop() override {}
};

// One producer thread's outbound queue.
class NonLockingQueueEnqueuer final : public Enqueuer, public NonLockingQueue
{
public:
    using NonLockingQueue::NonLockingQueue;

    bool enqueue (QueuedCall&& call, std::uint64_t tag) override { return push (std::move (call), tag); }
    int cancel (std::uint64_t tag) override { return cancelCallsFor (tag); }
    void flush (bool withTimeOut) override { NonLockingQueue::flush (withTimeOut); }
    void run() override { NonLockingQueue::run(); }
    void stop() override { stopAndRun(); }
};

// A queue that many threads push into under its lock; the consumer runs it without the lock.
class LockingQueueEnqueuer final : public Enqueuer, public NonLockingQueue
{
public:
    using NonLockingQueue::NonLockingQueue;

    bool enqueue (QueuedCall&& call, std::uint64_t tag) override
    {
        const juce::ScopedLock lock (section);
        return push (std::move (call), tag);
    }

    int cancel (std::uint64_t tag) override
    {
        const juce::ScopedLock lock (section);
        return cancelCallsFor (tag);
    }

    // On the message thread (or without a message manager) the queue is run here instead of waited for.
    void flush (bool withTimeOut) override;

    void run() override { NonLockingQueue::run(); }

    void stop() override
    {
        const juce::ScopedLock lock (section);
        stopAndRun();
    }

    juce::CriticalSection& getLock() noexcept { return section; }

private:
    juce::CriticalSection section;
};
