// The threads an instance of the built plug-in adds to its host's process, with no editor open: how many,
// and that each shows under a name of its own (a name the system refuses leaves the host's name on it).

#include "tests/host/HostedPluginFixture.h"
#include "tools/vantor-host/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace vantor::test
{
namespace
{
constexpr std::size_t maxThreadsPerInstance = 4;
// The name the dummy audio thread gives the system; it appears once the host has been silent for a while.
constexpr const char* dummyAudioThreadName = "Vantor offline";
// The name the plug-in gives the message thread its client starts while the host has no run loop of its own.
constexpr const char* messageThreadName = "JUCE messages";
// The instance's timers rest while they have nothing to do: an idle message thread wakes only for its loop's
// safety net, once in ten seconds. Its two 20 Hz timers once woke it twenty times a second, and a timer
// thread that posted each callback to it as a message about 80 times.
constexpr std::uint64_t maxMessageThreadWakeUpsPerSecond = 3;
// Every thread the instance brings to the process together while the host is silent: the stand-in for the audio
// thread's 2, the watchdog's 1 and the host's own sleep, about 4. The message thread's timers once added 20, and before that
// a timer thread about 100 on top of a message thread woken 80 times.
constexpr std::uint64_t maxProcessWakeUpsPerSecond = 10;
// The name of the thread JUCE starts for its timers; the plug-in runs its timers without it.
constexpr const char* juceTimerThreadName = "JUCE Timer";

juce::String nameOfThisProcess()
{
    for (const auto& thread : host::processThreads())
        if (thread.id == (int) getpid())
            return thread.name;
    return {};
}

// Polls (a condition, not a timing) until the instance's dummy audio thread runs; false after 15 s.
bool waitForDummyAudioThread (const std::vector<host::ProcessThread>& before)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto added = host::threadsAddedSince (before, host::processThreads());
        if (std::any_of (added.begin(), added.end(),
                         [] (const host::ProcessThread& t) { return t.name == dummyAudioThreadName; }))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}

// The host prepares the instance, sends a few blocks, then goes silent until the instance's stand-in for the
// audio thread runs; true when it does.
bool playThenFallSilent (host::HostedPlugin& plugin, const std::vector<host::ProcessThread>& before)
{
    plugin.prepare (48000.0, 128, false);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    for (int i = 0; i < 50; ++i)
        plugin.process (buffer, midi);
    return waitForDummyAudioThread (before);
}

class ThreadFootprint : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (ThreadFootprint, AnInstanceAddsAtMostFourThreadsEachUnderItsOwnName)
{
    // A first instance brings what the whole process shares; the second shows what each one adds.
    const auto beforeFirst = host::processThreads();
    auto first = loadBuiltPlugin (GetParam());
    ASSERT_NE (first, nullptr);
    ASSERT_TRUE (playThenFallSilent (*first, beforeFirst));

    const auto before = host::processThreads();
    auto plugin = loadBuiltPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (playThenFallSilent (*plugin, before));

    const auto added = host::threadsAddedSince (before, host::processThreads());
    juce::StringArray names;
    for (const auto& thread : added)
        names.add (thread.name);
    EXPECT_LE (added.size(), maxThreadsPerInstance) << names.joinIntoString (", ").toStdString();

    const auto hostName = nameOfThisProcess();
    ASSERT_TRUE (hostName.isNotEmpty());
    for (const auto& thread : added)
        EXPECT_NE (thread.name, hostName)
            << "a thread of the instance shows under the host's name: " << names.joinIntoString (", ").toStdString();

    plugin->release();
    first->release();
}

TEST_P (ThreadFootprint, TheMessageThreadSleepsUntilAMessageOrTimerWakesIt)
{
    const auto before = host::processThreads();
    auto plugin = loadBuiltPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (playThenFallSilent (*plugin, before));

    // The instance's queue runner, a timer on the message thread, gives that thread its short name: the
    // thread is there under it once timers have run on it.
    const auto first = host::processThreads();
    std::vector<host::ProcessThread> messageThreads;
    for (const auto& thread : first)
        if (thread.name == messageThreadName)
            messageThreads.push_back (thread);
    ASSERT_FALSE (messageThreads.empty()) << "no thread is named \"" << messageThreadName << "\"";

    // A second of silence: with nothing to do the instance's timers do not wake the thread; a loop that
    // looks for messages every millisecond wakes it about a thousand times.
    std::this_thread::sleep_for (std::chrono::seconds (1));
    const auto last = host::processThreads();
    // (The other format's module, loaded by an earlier test, may have a message thread of its own.)
    for (const auto& thread : messageThreads)
        EXPECT_LE (host::timesScheduledBetween (thread, first, last), maxMessageThreadWakeUpsPerSecond);

    // Work for the instance's tick wakes the thread again at once: the Delay switched on, whose new tail the
    // tick tells the host, handed over with one block (a VST3 host delivers parameter changes with its blocks).
    int delaySwitch = -1;
    for (int i = 0; i < plugin->numParameters(); ++i)
        if (plugin->parameterName (i) == "Delay")
            delaySwitch = i;
    ASSERT_GE (delaySwitch, 0);
    plugin->setParameterValue (delaySwitch, plugin->parameterValue (delaySwitch) > 0.5f ? 0.0f : 1.0f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    plugin->process (buffer, midi);
    bool timersRan = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (! timersRan && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        const auto now = host::processThreads();
        for (const auto& thread : messageThreads)
            timersRan = timersRan || host::timesScheduledBetween (thread, last, now) > 0;
    }
    EXPECT_TRUE (timersRan) << "a change of tail did not wake the message thread";
    plugin->release();
}

TEST_P (ThreadFootprint, TheWholeProcessWakesRarelyWhileTheHostIsSilent)
{
    const auto before = host::processThreads();
    auto plugin = loadBuiltPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (playThenFallSilent (*plugin, before));

    const auto added = host::threadsAddedSince (before, host::processThreads());
    EXPECT_TRUE (std::none_of (added.begin(), added.end(),
                               [] (const host::ProcessThread& t) { return t.name == juceTimerThreadName; }))
        << "the instance started a timer thread";

    // What this instance brings to the process: the threads it started, the message threads its module's
    // instances share (an earlier test may have started them), and the host's own thread, which sleeps. Threads
    // that earlier tests' instances or hosts left behind are theirs, whichever order the tests run in.
    const auto counted = [&before, hostThread = (int) ::gettid()] (const host::ProcessThread& thread)
    {
        return thread.id == hostThread || thread.name == messageThreadName
               || std::none_of (before.begin(), before.end(),
                                [&thread] (const host::ProcessThread& t) { return t.id == thread.id; });
    };
    const auto first = host::processThreads();
    std::this_thread::sleep_for (std::chrono::seconds (1));
    const auto last = host::processThreads();
    std::uint64_t wakeUps = 0;
    juce::StringArray busiest;
    for (const auto& thread : last)
        if (const auto times = host::timesScheduledBetween (thread, first, last); times > 0 && counted (thread))
        {
            wakeUps += times;
            busiest.add (thread.name + " " + juce::String (times));
        }
    EXPECT_LE (wakeUps, maxProcessWakeUpsPerSecond) << busiest.joinIntoString (", ").toStdString();
    plugin->release();
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (ThreadFootprint);
} // namespace
} // namespace vantor::test
