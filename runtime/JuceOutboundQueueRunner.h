#pragma once

#include "platform/OsThreadName.h"
#include "runtime/PerThreadQueues.h"
#include "runtime/ThreadEnqueuer.h"
#include "runtime/WaitableTimer.h"

// Runs an instance's queues on the message thread from a timer: every pass first makes sure the main
// registration is on the thread that runs it (the message thread may move), then runs the pass. Calls
// posted in the runner's own name are cancelled, and waited for, when it goes.
template <typename Queues>
class JuceOutboundQueueRunner : public LifetimeAwareUIThreadEnqueuer<LifetimeAwareAudioThreadEnqueuer<ThreadEnqueuer>>
{
public:
    using Base = LifetimeAwareUIThreadEnqueuer<LifetimeAwareAudioThreadEnqueuer<ThreadEnqueuer>>;

    explicit JuceOutboundQueueRunner (Queues& queuesToRun) : Base (queuesToRun), queues (queuesToRun) {}

    ~JuceOutboundQueueRunner() override
    {
        this->cancelPendingCalls();
        timer.stopAndWait();
    }

    void startTimer (int intervalMs) { timer.startMs (intervalMs); }
    void stopTimer() { timer.stopAndWait(); }
    bool isTimerRunning() const noexcept { return timer.isRunning(); }

    // One pass on the calling thread, which must be the message thread.
    void timerCallback()
    {
        queues.followMessageThread();
        shortenCurrentThreadName ("JUCE messages");
        queues.runPass();
    }

private:
    Queues& queues;
    WaitableTimer timer { [this] { timerCallback(); } };
};

using UIThreadQueuesRunner = JuceOutboundQueueRunner<PerThreadQueues>;
