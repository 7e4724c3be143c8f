/*
 * Lets editor tests turn the JUCE message loop by hand, run work on a second thread as a host's
 * audio callback would, and log what a processor reports to its host. The pump functions dispatch
 * queued messages until a condition holds or a deadline passes. The audio driver keeps one thread
 * for its whole life and hands it one job at a time, the caller blocking until that job has run.
 * The recorder listens for as long as it lives and guards its list with a lock.
 */
#include "tests/ui/editor/EditorTestSupport.h"

namespace juce
{
// JUCE defines this without a public header for it, so the declaration must match the library's
// own or the tests will not link.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace vantor::test
{
std::shared_ptr<juce::AudioPluginInstance> unowned (juce::AudioPluginInstance& processor)
{
    return { &processor, [] (juce::AudioPluginInstance*) {} };
}

bool pumpMessagesUntil (const std::function<bool()>& done)
{
    // A condition met returns at once: the limit only bounds a failure, and a sanitizer build on a loaded machine
    // may take seconds to deliver a message.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // An empty queue makes the call return at once, and the short sleep keeps the wait from
        // spinning.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

void pumpMessagesFor (int milliseconds)
{
    // Periods above ten seconds end early, at the limit inside pumpMessagesUntil.
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    pumpMessagesUntil ([until] { return juce::Time::getMillisecondCounter() >= until; });
}

AudioPassDriver::AudioPassDriver (VantorProcessor& p) : processor (p)
{
    // Started in the body, once the mutex, the condition and the flags it uses are constructed.
    thread = std::thread (
        [this]
        {
            std::unique_lock guard (lock);
            for (;;)
            {
                wake.wait (guard, [this] { return quit || job != nullptr; });
                if (quit)
                    return;
                auto work = std::move (job);
                job = nullptr;
                // The job runs unlocked; jobDone is set under the lock again, so the waiting
                // caller cannot miss it.
                guard.unlock();
                work();
                guard.lock();
                jobDone = true;
                wake.notify_all();
            }
        });
}

AudioPassDriver::~AudioPassDriver()
{
    {
        const std::lock_guard guard (lock);
        quit = true;
    }
    wake.notify_all();
    thread.join();
}

void AudioPassDriver::runOnAudioThread (std::function<void()> work)
{
    std::unique_lock guard (lock);
    job = std::move (work);
    jobDone = false;
    wake.notify_all();
    wake.wait (guard, [this] { return jobDone; });
}

void AudioPassDriver::pass()
{
    runOnAudioThread (
        [this]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        });
}

HostRecorder::HostRecorder (juce::AudioProcessor& p) : processor (p)
{
    processor.addListener (this);
}

HostRecorder::~HostRecorder()
{
    processor.removeListener (this);
}

void HostRecorder::add (Event event)
{
    event.time = juce::Time::getMillisecondCounter();
    const std::lock_guard guard (lock);
    recorded.push_back (event);
}

std::vector<HostRecorder::Event> HostRecorder::events() const
{
    const std::lock_guard guard (lock);
    return recorded;
}

int HostRecorder::count (Event::Kind kind, int index) const
{
    int n = 0;
    // events() returns a copy, so counting does not hold up a thread that is recording.
    for (const auto& e : events())
        if (e.kind == kind && (index < 0 || e.index == index))
            ++n;
    return n;
}

void HostRecorder::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    add ({ Event::valueChange, index, value, 0 });
}

void HostRecorder::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    add ({ Event::processorChange });
}

void HostRecorder::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    add ({ Event::begin, index });
}

void HostRecorder::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    add ({ Event::end, index });
}
} // namespace vantor::test
