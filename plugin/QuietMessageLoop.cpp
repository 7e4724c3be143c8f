#include "plugin/QuietMessageLoop.h"

#include "platform/OsThreadName.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace juce
{
// JUCE's Linux message queue: dispatches what is pending; false when nothing was.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace vantor
{
namespace
{
// Every descriptor wakes the loop, so the time limit is only a safety net; it is long, because a timed
// wake-up of an idle message thread is most of what an idle instance costs.
constexpr int longestSleepMs = 10000;
// Without a wake-up descriptor the loop falls back to short naps.
constexpr int napMs = 1;

// A descriptor that any thread can make readable to end the loop's sleep.
class WakeUp final : public juce::Thread::Listener, public juce::LinuxEventLoopInternal::Listener
{
public:
    WakeUp() : fd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~WakeUp() override
    {
        if (fd >= 0)
            close (fd);
    }

    WakeUp (const WakeUp&) = delete;
    WakeUp& operator= (const WakeUp&) = delete;

    int descriptor() const noexcept { return fd; }

    void signal() const noexcept
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write (fd, &one, sizeof (one));
    }

    void drain() const noexcept
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read (fd, &count, sizeof (count));
    }

    void exitSignalSent() override { signal(); }
    void fdCallbacksChanged() override { signal(); }

private:
    const int fd;
};

// Sleeps until one of the event loop's descriptors or the wake-up has something to read.
void sleepUntilReadable (const WakeUp& wakeUp, std::vector<pollfd>& descriptors)
{
    descriptors.clear();
    if (wakeUp.descriptor() < 0)
    {
        poll (nullptr, 0, napMs);
        return;
    }

    descriptors.push_back ({ wakeUp.descriptor(), POLLIN, 0 });
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        descriptors.push_back ({ fd, POLLIN, 0 });

    if (poll (descriptors.data(), static_cast<nfds_t> (descriptors.size()), longestSleepMs) > 0
        && descriptors.front().revents != 0)
        wakeUp.drain();
}
} // namespace

void runMessageLoopUntilExit (juce::Thread& thread, juce::WaitableEvent& started)
{
    // Every start of the thread (a VST2 client starts it again after the host's editor closes) shows the name
    // before its starter returns: a host that lists its threads after the call sees no thread under its own name.
    shortenCurrentThreadName (pluginMessageThreadName);

    WakeUp wakeUp;
    thread.addListener (&wakeUp);
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (wakeUp);
    started.signal();

    std::vector<pollfd> descriptors;
    while (! thread.threadShouldExit())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            sleepUntilReadable (wakeUp, descriptors);

    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (wakeUp);
    thread.removeListener (&wakeUp);
}
} // namespace vantor
