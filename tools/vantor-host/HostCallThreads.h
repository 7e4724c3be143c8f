#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor::host
{
// Where the calls a plug-in makes into its host come from. A host drives a plug-in from one thread (a VST3 host
// its controller, from its user-interface thread); a call that comes from any other thread, outside a call the
// host itself is making into the plug-in on that thread, is one the host did not expect there.
class HostCallThreads
{
public:
    // Marks the calling thread as inside one of the host's calls into the plug-in for as long as it lasts.
    class HostCall
    {
    public:
        HostCall() noexcept { ++depth(); }
        ~HostCall() { --depth(); }
        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

        static bool isInside() noexcept { return depth() > 0; }

    private:
        static int& depth() noexcept
        {
            thread_local int callsUnderWay = 0;
            return callsUnderWay;
        }
    };

    // The calling thread drives the plug-in.
    void takeDrivingThread() noexcept { drivingThread.store (std::this_thread::get_id()); }

    // A call the plug-in made into the host, on the calling thread: its name, and its number where it has one
    // (-1: none). Allocates nothing unless the call came from elsewhere (calls come on the audio thread too).
    void record (const char* what, int number = -1)
    {
        calls.fetch_add (1, std::memory_order_relaxed);
        if (HostCall::isInside() || std::this_thread::get_id() == drivingThread.load())
            return;
        const std::lock_guard lock (strayLock);
        stray.add (number < 0 ? juce::String (what) : juce::String (what) + " " + juce::String (number));
    }

    // The calls from elsewhere, by name, in the order they came.
    juce::StringArray callsFromElsewhere() const
    {
        const std::lock_guard lock (strayLock);
        return stray;
    }

    int callsRecorded() const noexcept { return calls.load (std::memory_order_relaxed); }

private:
    std::atomic<std::thread::id> drivingThread { std::this_thread::get_id() };
    std::atomic<int> calls { 0 };
    mutable std::mutex strayLock;
    juce::StringArray stray;
};
} // namespace vantor::host
