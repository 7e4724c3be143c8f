#pragma once

#include "runtime/Enqueuer.h"
#include "runtime/PerThreadQueues.h"
#include "runtime/ThreadEnqueuer.h"

#include <cstdint>
#include <utility>

// Moves `call` into `enqueuer` only when that needs no waiting. A full queue refuses the call (it is then
// dropped unrun) instead of sleeping until its consumer makes room: the consumer may be the calling thread.
bool tryEnqueueWithoutWaiting (Enqueuer& enqueuer, QueuedCall&& call, std::uint64_t tag);

// The same for the instance's audio locking queue, under its critical section.
bool tryPushToAudioQueueWithoutWaiting (PerThreadQueues& queues, QueuedCall&& call, std::uint64_t tag);

// Posts calls tagged with its own address to the audio side or the message thread without ever waiting
// for room, counts them while they are in flight and cancels them when it dies.
class NonBlockingEnqueuer : public ThreadEnqueuer
{
public:
    using ThreadEnqueuer::ThreadEnqueuer;

protected:
    // Onto the audio locking queue; false when it is stopped or full.
    template <typename Callable>
    bool tryPostToAudioThread (Callable&& callable)
    {
        return postCounted (
            [&] {
                return tryPushToAudioQueueWithoutWaiting (getQueues(), counted (std::forward<Callable> (callable)),
                                                          getTag());
            });
    }

    // To the message thread through the calling thread's enqueuer (run at once on the message thread);
    // false when that queue is stopped or full.
    template <typename Callable>
    bool tryPostToUIThread (Callable&& callable)
    {
        return postCounted (
            [&]
            {
                return tryEnqueueWithoutWaiting (getQueues().enqueuerForCurrentThread(),
                                                 counted (std::forward<Callable> (callable)), getTag());
            });
    }
};
