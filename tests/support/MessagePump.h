#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux message loop step: runs one message, or returns false at once when none waits.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace vantor::test
{
// Runs the messages waiting on the calling (message) thread until `done` answers true or `timeoutMs`
// passed; returns what `done` answers last. Modal loops are compiled out, so tests drive the queue.
inline bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return done();

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

// Runs every message already waiting (and those they post) for up to `timeoutMs`.
inline void pumpPendingMessages (int timeoutMs = 50)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace vantor::test
