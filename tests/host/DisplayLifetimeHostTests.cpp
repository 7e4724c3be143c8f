// The built plug-in's editor shown and closed (twice) in a host's window on a display of the test's own, which then
// goes away: the host lives on, because nothing of the plug-in still holds or reads the display (its connection
// closed within the host's call that closed the last editor), and the threads the plug-in started for the editor
// have ended with it, those of the instance with the instance; every one showed under a name of its own. Each
// format runs in a process of its own (a death test), since Xlib ends the process whose connection breaks.
#include "tests/host/EditorHostLoop.h"
#include "tests/host/HostedPluginFixture.h"
#include "tests/support/HostWindow.h"
#include "tests/support/MessagePump.h"
#include "tests/support/PrivateDisplay.h"
#include "tools/vantor-host/ProcessThreads.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <unistd.h>

using namespace vantor::test;

namespace
{
// The editor's image workers.
constexpr const char* editorWorkerName = "Vantor images";
// The thread JUCE starts for the timers of a host made with it.
constexpr const char* hostTimerThreadName = "JUCE Timer";

juce::String namesOf (const std::vector<vantor::host::ProcessThread>& threads)
{
    juce::StringArray names;
    for (const auto& thread : threads)
        names.add (thread.name);
    return names.joinIntoString (", ");
}

juce::String hostThreadName()
{
    for (const auto& thread : vantor::host::processThreads())
        if (thread.id == (int) getpid())
            return thread.name;
    return {};
}

// Polls (a condition, not a timing) until `done` holds while the host's loop runs; false after 10 s.
template <typename Condition>
bool runHostLoopUntil (vantor::host::HostedPlugin* plugin, Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        if (plugin != nullptr)
            runEditorHostLoop (*plugin, 20);
        else
            pumpMessagesUntil ([] { return false; }, 20);
    }
    return true;
}

// The process's open sockets: its X connections among them.
int openSocketCount()
{
    int sockets = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd", error))
        if (std::filesystem::read_symlink (entry.path(), error).string().starts_with ("socket:"))
            ++sockets;
    return sockets;
}

bool noThreadNamed (const char* name)
{
    for (const auto& thread : vantor::host::processThreads())
        if (thread.name == name)
            return false;
    return true;
}

// What the child process checks, in order; its exit code names the first that failed (0: all held).
enum Outcome
{
    allHeld = 0,
    noPrivateDisplay = 10,
    noEditor,
    displayConnectionStayed,
    editorWorkersStayed,
    unnamedThread,
    threadsStayedWithTheInstance,
};

// The child's end: the display of its own goes, what failed is told on stderr.
[[noreturn]] void finish (PrivateDisplay& display, Outcome outcome, const juce::String& detail = {})
{
    display.goAway();
    if (detail.isNotEmpty())
        std::fprintf (stderr, "%s\n", detail.toRawUTF8());
    std::fflush (stderr);
    std::_Exit (outcome);
}

// The whole sequence, in the death test's own process.
[[noreturn]] void showCloseAndLoseTheDisplay (BuiltFormat format)
{
    PrivateDisplay display;
    if (display.name().isEmpty())
        finish (display, noPrivateDisplay, "Xvfb could not be started");

    // The host's own timer thread (JUCE's, which a VST3 host made with JUCE starts) is there before the plug-in:
    // the threads added after it are the plug-in's.
    struct Idle final : juce::Timer
    {
        void timerCallback() override {}
    } hostTimer;
    hostTimer.startTimer (60000);
    pumpMessagesUntil ([] { return ! noThreadNamed (hostTimerThreadName); });
    hostTimer.stopTimer();

    const auto hostName = hostThreadName();
    const auto before = vantor::host::processThreads();
    auto plugin = loadBuiltPlugin (format);
    if (plugin == nullptr)
        finish (display, noEditor, "the plug-in did not load");
    plugin->prepare (48000.0, 512, false);

    std::set<int> seen;
    std::vector<vantor::host::ProcessThread> started;
    // Each thread under the last name it showed (a thread shows its starter's name until it has named itself).
    const auto noteStartedThreads = [&]
    {
        for (const auto& thread : vantor::host::threadsAddedSince (before, vantor::host::processThreads()))
            if (seen.insert (thread.id).second)
                started.push_back (thread);
            else
                for (auto& known : started)
                    if (known.id == thread.id)
                        known.name = thread.name;
    };

    // Shown twice, so that the second editor works on a connection of its own (with the mouse over it: its
    // cursors are the new connection's), and closed each time.
    for (int shown = 0; shown < 2; ++shown)
    {
        HostWindow window (1280, 700);
        const auto socketsBeforeTheEditor = openSocketCount();
        const auto size = plugin->openEditor (window.handle());
        if (size.width <= 0 || size.height <= 0)
            finish (display, noEditor, "the plug-in showed no editor on " + display.name());
        window.resize (size.width, size.height);
        // The editor's page loads its images on the workers.
        runHostLoopUntil (plugin.get(), [] { return ! noThreadNamed (editorWorkerName); });
        for (const juce::Point<int> at : { juce::Point<int> (size.width / 2, size.height / 2), juce::Point<int> (40, 10) })
        {
            window.moveTo (window.toScreen (at));
            runEditorHostLoop (*plugin, 50);
        }
        noteStartedThreads();
        plugin->closeEditor();
        // The plug-in's connection closes inside the host's call. (The second time only: a VST3 host's view opens
        // the host's own JUCE connection the first time.)
        if (shown == 1 && openSocketCount() > socketsBeforeTheEditor)
            finish (display, displayConnectionStayed,
                    juce::String (openSocketCount() - socketsBeforeTheEditor) + " more sockets open than before");
        if (! runHostLoopUntil (plugin.get(), [] { return noThreadNamed (editorWorkerName); }))
            finish (display, editorWorkersStayed, "after the editor closed: " + namesOf (vantor::host::processThreads()));
        noteStartedThreads();
    }
    // The host's own connection goes too (a VST3 host's view is JUCE's, with a connection of its own).
    closeHostJuceDisplay();

    // The display goes away while the instance lives and plays: the plug-in neither reads nor closes it.
    display.goAway();
    runEditorHostLoop (*plugin, 500);

    const auto everyThreadNamed = [&]
    {
        noteStartedThreads();
        return std::none_of (started.begin(), started.end(), [&] (const auto& t) { return t.name == hostName; });
    };
    if (! runHostLoopUntil (plugin.get(), everyThreadNamed))
        finish (display, unnamedThread,
                "a thread of the plug-in shows under the host's name \"" + hostName
                    + "\"; its threads: " + namesOf (started));

    plugin->release();
    plugin.reset();
    const auto stayed = [&]
    {
        std::vector<vantor::host::ProcessThread> left;
        const auto now = vantor::host::processThreads();
        for (const auto& thread : started)
            for (const auto& live : now)
                if (live.id == thread.id)
                    left.push_back (live);
        return left;
    };
    if (! runHostLoopUntil (nullptr, [&] { return stayed().empty(); }))
        finish (display, threadsStayedWithTheInstance, "after the instance closed: " + namesOf (stayed()));
    finish (display, allHeld);
}

class DisplayLifetime : public ::testing::TestWithParam<BuiltFormat>
{
};
} // namespace

TEST_P (DisplayLifetime, AfterTheEditorClosedADisplayThatGoesAwayLeavesTheHostRunning)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (showCloseAndLoseTheDisplay (GetParam()), ::testing::ExitedWithCode (allHeld), "");
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (DisplayLifetime);
