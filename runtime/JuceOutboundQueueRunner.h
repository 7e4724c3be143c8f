#pragma once

#include "platform/OsThreadName.h"
#include "runtime/PerThreadQueues.h"
#include "runtime/ThreadEnqueuer.h"
#include "runtime/WaitableTimer.h"

// Runs an instance's queues on the message thread from a timer: every pass first makes sure the main
// registration is on the thread that runs it (the message thread may move), then runs the pass. Calls
// posted in the runner's own name are cancelled, and waited for, when it goes.
//
// The timer rests after a pass and a call pushed to any of the queues wakes it: with nothing queued the
// message thread is not woken for the queues, and a call posted from any thread runs within one interval.
template <typename Queues>
class JuceOutboundQueueRunner : public LifetimeAwareUIThreadEnqueuer<LifetimeAwareAudioThreadEnqueuer<ThreadEnqueuer>>,
                                private PushListener
{
public:
    using Base = LifetimeAwareUIThreadEnqueuer<LifetimeAwareAudioThreadEnqueuer<ThreadEnqueuer>>;

    explicit JuceOutboundQueueRunner (Queues& queuesToRun) : Base (queuesToRun), queues (queuesToRun)
    {
        queues.setMessageSideListener (this);
    }

    ~JuceOutboundQueueRunner() override
    {
        queues.setMessageSideListener (nullptr);
        this->cancelPendingCalls();
        timer.stopAndWait();
    }

    void startTimer (int intervalMs) { timer.startMs (intervalMs); }
    void stopTimer() { timer.stopAndWait(); }
    bool isTimerRunning() const noexcept { return timer.isRunning(); }
    // Started, and resting until a call is queued.
    bool isTimerResting() const noexcept { return timer.isResting(); }

    // One pass on the calling thread, which must be the message thread.
    void timerCallback()
    {
        queues.followMessageThread();
        shortenCurrentThreadName (pluginMessageThreadName);
        queues.runPass();
    }

private:
    void callPushed() noexcept override { timer.wake(); }

    Queues& queues;
    // Everything queued before the pass ran in it; a call pushed meanwhile woke the timer again.
    WaitableTimer timer { [this] { timerCallback(); }, [] { return false; } };
};

using UIThreadQueuesRunner = JuceOutboundQueueRunner<PerThreadQueues>;
