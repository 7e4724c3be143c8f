/*
 * Ties host blocks, a dummy thread and two watchdogs to one audio-side queue. A block stamps the
 * Process watchdog and passes the gate into the derived class's process; once blocks stall, the
 * dummy thread reaches runAudioQueue through the same gate. Both paths stamp the Queues watchdog
 * just before running the queue. Teardown ends the dummy thread before releasing the gate it uses.
 */
#include "runtime/AudioThread.h"

AudioThread::AudioThread (PerThreadQueues& queuesToUse, const MillisecondClock& clock)
    : queues (queuesToUse), registration (queuesToUse, "Audio Processing")
{
    queues.registerThread (registration);

    watchdogRunner = std::make_unique<AudioThreadWatchdogRunner> (clock);
    processWatchdog = std::make_unique<AudioThreadWatchdog> (*watchdogRunner, "Process");
    queuesWatchdog = std::make_unique<AudioThreadWatchdog> (*watchdogRunner, "Queues");
    gate = std::make_unique<AudioProcessGate> (*this);
    dummyThread = std::make_unique<DummyAudioThread> (*gate, queues, *processWatchdog);

    queuesWatchdog->state.connect (*this, &AudioThread::queuesStateChanged);
    processWatchdog->state.connect (*this, &AudioThread::processStateChanged);
}

AudioThread::~AudioThread()
{
    stopAudioSide();
    // Both watchdogs go before the runner, because their destructors call into it to leave its
    // list.
    processWatchdog.reset();
    queuesWatchdog.reset();
    gate.reset();
    watchdogRunner.reset(); // waits for the thread without a time limit
    // The registration then unbinds this thread when registered and posts the deregistration.
}

void AudioThread::stopAudioSide()
{
    // Already null when the base destructor repeats the call made by the derived one.
    if (dummyThread == nullptr)
        return;

    // Out of the runner's list first: no evaluation may start or stop the dummy thread from now on.
    processWatchdog->disarm();
    queuesWatchdog->disarm();
    processWatchdog->state.disconnect (this);
    queuesWatchdog->state.disconnect (this);
    dummyThread.reset();
}

void AudioThread::runBlock (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer)
{
    queues.registerCurrentThread (registration);
    registration.setRegistered (true);
    // Stamped ahead of the gate, so a block counts as arriving even when dummy mode only clears
    // it; the next evaluation can then report alive and end the dummy thread.
    processWatchdog->stampAt (block.timeMs);
    beforeBlock();
    gate->process (block, buffer);
}

void AudioThread::setHostSuspended (bool suspended) noexcept
{
    if (dummyThread != nullptr)
        dummyThread->setHostSuspended (suspended);
}

void AudioThread::queuesStateChanged (AudioThreadWatchdog::State state)
{
    queuesAlive.store (state == AudioThreadWatchdog::alive, std::memory_order_release);
}

void AudioThread::processStateChanged (AudioThreadWatchdog::State state)
{
    processAlive.set (state == AudioThreadWatchdog::alive);
}

PluginWrapperAudioThread::PluginWrapperAudioThread (PerThreadQueues& queuesToUse, const MillisecondClock& clock)
    : AudioThread (queuesToUse, clock)
{
    // Armed here rather than in the base constructor, since a stall starts the dummy thread, which
    // calls this class's runAudioQueue.
    getProcessWatchdog().arm();
    getQueuesWatchdog().arm();
}

PluginWrapperAudioThread::~PluginWrapperAudioThread()
{
    // The dummy thread must end while this class's runAudioQueue override still exists; in the
    // base destructor it is pure virtual.
    stopAudioSide();
}

void PluginWrapperAudioThread::runAudioQueue (int numSamples)
{
    (void) numSamples;
    getQueuesWatchdog().stamp();
    getQueues().getAudioQueue().run();
}

void PluginWrapperAudioThread::process (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer)
{
    (void) buffer;
    // The block's time stamps the watchdog: the clock is read once per block.
    getQueuesWatchdog().stampAt (block.timeMs);
    getQueues().getAudioQueue().run();
    processed.emit();
}
