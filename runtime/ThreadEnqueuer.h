#pragma once

#include "runtime/PerThreadQueues.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

// Posts calls tagged with its own address and cancels them when it dies: queued calls never run, and a
// call running on another thread is waited for. An object that posts calls touching its own members calls
// cancelPendingCalls() first thing in its destructor; this base does it again as a last resort.
class ThreadEnqueuer
{
public:
    explicit ThreadEnqueuer (PerThreadQueues& queuesToUse) noexcept : queues (queuesToUse) {}
    virtual ~ThreadEnqueuer() { cancelPendingCalls(); }

    ThreadEnqueuer (const ThreadEnqueuer&) = delete;
    ThreadEnqueuer& operator= (const ThreadEnqueuer&) = delete;

    // Cancels every call of this object that has not run, waiting for one that runs on another thread.
    // Inside one of its own calls (the object dies in it), that call is not waited for.
    void cancelPendingCalls();

    std::uint64_t getTag() const noexcept { return QueuedCall::tagFor (this); }
    int getPendingCalls() const noexcept { return pending.load (std::memory_order_acquire); }
    PerThreadQueues& getQueues() const noexcept { return queues; }

protected:
    // Wraps `callable` so that the pending count drops when it has run (unless this object died in it).
    template <typename Callable>
    auto counted (Callable&& callable)
    {
        return [self = this, inner = std::forward<Callable> (callable)]() mutable
        {
            const Finished finished { *self };
            inner();
        };
    }

    // Counts a call in flight, posts it through `post`, and corrects the count when it is refused.
    template <typename Post>
    bool postCounted (Post&& post)
    {
        pending.fetch_add (1, std::memory_order_acq_rel);
        const bool accepted = post();
        if (! accepted)
            pending.fetch_sub (1, std::memory_order_acq_rel);
        return accepted;
    }

private:
    struct Finished
    {
        ThreadEnqueuer& owner;
        ~Finished()
        {
            const auto* running = Detail::RunningCall::current();
            if (running == nullptr || ! running->isTargetDestroyed())
                owner.pending.fetch_sub (1, std::memory_order_acq_rel);
        }
    };

    PerThreadQueues& queues;
    std::atomic<std::int32_t> pending { 0 };
};

// Posts calls to the audio side (the audio locking queue).
template <typename Base>
class LifetimeAwareAudioThreadEnqueuer : public Base
{
public:
    using Base::Base;

    template <typename Callable>
    bool postToAudioThread (Callable&& callable)
    {
        return this->postCounted (
            [&] {
                return this->getQueues().pushToAudioQueue (this->counted (std::forward<Callable> (callable)),
                                                           this->getTag());
            });
    }
};

// Posts calls to the message thread through the calling thread's enqueuer (at once on the message thread,
// the default locking queue on an unregistered thread).
template <typename Base>
class LifetimeAwareUIThreadEnqueuer : public Base
{
public:
    using Base::Base;

    template <typename Callable>
    bool postToUIThread (Callable&& callable)
    {
        return this->postCounted (
            [&]
            {
                return this->getQueues().enqueuerForCurrentThread().enqueue (
                    this->counted (std::forward<Callable> (callable)), this->getTag());
            });
    }
};
