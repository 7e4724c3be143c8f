#include "runtime/DummyAudioThread.h"

#include "runtime/AudioProcessGate.h"

namespace
{
thread_local bool inDummyAudioPass = false;
} // namespace

DummyAudioThread::DummyAudioThread (AudioProcessGate& gateToUse, PerThreadQueues& queuesToUse,
                                    AudioThreadWatchdog& processWatchdogToUse)
    : juce::Thread (threadName),
      gate (gateToUse),
      queues (queuesToUse),
      processWatchdog (processWatchdogToUse),
      registration (queuesToUse, threadName)
{
    queues.registerThread (registration);
    processWatchdog.state.connect (*this, &DummyAudioThread::processStateChanged);
}

DummyAudioThread::~DummyAudioThread()
{
    // Leave the watchdog first (waiting for a notification in progress), so that nothing starts the thread
    // again while it is being stopped and destroyed.
    processWatchdog.state.disconnect (this);
    stopAndJoin();
}

bool DummyAudioThread::isInDummyAudioPass() noexcept
{
    return inDummyAudioPass;
}

void DummyAudioThread::setHostSuspended (bool suspended) noexcept
{
    if (hostSuspended.exchange (suspended, std::memory_order_acq_rel) != suspended)
        queues.getAudioWorkPosted().signal(); // a sleeping pass picks up its new time limit
}

void DummyAudioThread::processStateChanged (AudioThreadWatchdog::State state)
{
    if (state == AudioThreadWatchdog::alive)
        stopAndJoin();
    else if (state == AudioThreadWatchdog::stalled)
        startThread (juce::Thread::Priority::low); // a stand-in while the host is silent, not real-time work
}

void DummyAudioThread::stopAndJoin()
{
    signalThreadShouldExit();
    queues.getAudioWorkPosted().signal();
    // A negative time-out waits until the thread has ended; a thread is never killed.
    stopThread (-1);
}

void DummyAudioThread::runPass()
{
    const juce::ScopedLock audioLock (queues.getAudioLock());
    inDummyAudioPass = true;
    gate.runLocked (nominalSamples);
    inDummyAudioPass = false;
    numPasses.fetch_add (1, std::memory_order_relaxed);
}

void DummyAudioThread::run()
{
    setOsThreadName (osThreadName);
    queues.registerCurrentThread (registration);
    registration.setRegistered (true);
    gate.setDummyDriving (true);

    auto& workPosted = queues.getAudioWorkPosted();
    while (! threadShouldExit())
    {
        runPass();
        // Woken at once by a posted call (or by stopAndJoin); a signal that came during the pass is kept.
        workPosted.wait (isHostSuspended() ? -1 : idleWakeMs);
    }

    gate.setDummyDriving (false);
    queues.unregisterCurrentThread (registration);
    registration.setRegistered (false);
}
