#pragma once

// The calls a VST3 controller makes into its host, made on the thread the host drives the controller from, or
// inside one of the host's own calls. The interface says the controller calls its handler "in the UI-thread
// context"; the plug-in's own message thread, which runs the plug-in's ticks while no editor has joined the host's
// run loop, is another thread. A restart request that arises there is held and made at the host's next call into
// the controller, or at the next tick of the host's run loop where the host offers one.

#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace vantor
{
// Marks a host's call into the plug-in on the calling thread, for as long as it lasts (nested calls count once).
class ScopedHostCall
{
public:
    ScopedHostCall() noexcept { ++depth(); }
    ~ScopedHostCall() { --depth(); }
    ScopedHostCall (const ScopedHostCall&) = delete;
    ScopedHostCall& operator= (const ScopedHostCall&) = delete;

    static bool isInside() noexcept { return depth() > 0; }

private:
    static int& depth() noexcept
    {
        thread_local int callsUnderWay = 0;
        return callsUnderWay;
    }
};

// Whether the host is Ardour, whose 7.3 holds a lock through its calls that load a program or a preset (see
// RestarterAfterHostCall). JUCE knows it by its executable's name; Ardour's other programs that host plug-ins (its
// Lua session host, for one) run from its own library folder, and each names itself to a VST3 plug-in.
inline bool isArdourHost (Steinberg::FUnknown* hostContext)
{
    if (juce::PluginHostType().isArdour()
        || juce::File (juce::PluginHostType::getHostPath()).getParentDirectory().getFileName().containsIgnoreCase ("ardour"))
        return true;

    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (hostContext);
    Steinberg::Vst::String128 name {};
    if (application == nullptr || application->getName (name) != Steinberg::kResultOk)
        return false;
    name[127] = 0;
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)))
        .containsIgnoreCase ("ardour");
}

// The restart requests waiting for the host's thread, gathered into one.
class Vst3HostCalls
{
public:
    // The calling thread is the one the host drives the controller from.
    void takeHostThread() noexcept { hostThread.store (std::this_thread::get_id(), std::memory_order_release); }

    bool isHostThread() const noexcept
    {
        return std::this_thread::get_id() == hostThread.load (std::memory_order_acquire);
    }

    // Whether a call into the host may be made here and now: on the host's thread, or inside one of its calls.
    bool mayCallHostNow() const noexcept { return ScopedHostCall::isInside() || isHostThread(); }

    // Any thread; never blocks or allocates.
    void holdRestart (Steinberg::int32 flags) noexcept { restartFlags.fetch_or (flags, std::memory_order_acq_rel); }

    bool hasHeld() const noexcept { return restartFlags.load (std::memory_order_acquire) != 0; }

    // On the host's thread: makes the held request, if any.
    template <typename Restart>
    void makeHeldCalls (Restart&& restart)
    {
        if (const auto flags = restartFlags.exchange (0, std::memory_order_acq_rel); flags != 0)
            restart (flags);
    }

    // Drops what waits (the host has let the controller go).
    void forget() noexcept { restartFlags.store (0, std::memory_order_release); }

private:
    std::atomic<std::thread::id> hostThread {};
    std::atomic<Steinberg::int32> restartFlags { 0 };
};

// A timer on the host's run loop (Linux), where the host offers one: its ticks come on the host's thread.
// Registered and unregistered on the host's thread; the host holds no reference it counts past unregistering.
class HostRunLoopTicker final : public Steinberg::Linux::ITimerHandler
{
public:
    static constexpr Steinberg::Linux::TimerInterval tickMs = 30;

    explicit HostRunLoopTicker (std::function<void()> tickIn) : tick (std::move (tickIn)) {}
    ~HostRunLoopTicker() { stop(); }
    HostRunLoopTicker (const HostRunLoopTicker&) = delete;
    HostRunLoopTicker& operator= (const HostRunLoopTicker&) = delete;

    // Ticks on the run loop the host context offers; false when it offers none.
    bool start (Steinberg::FUnknown* hostContext)
    {
        stop();
        if (hostContext == nullptr)
            return false;

        Steinberg::Linux::IRunLoop* offered = nullptr;
        if (hostContext->queryInterface (Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**> (&offered))
                != Steinberg::kResultOk
            || offered == nullptr)
            return false;

        if (offered->registerTimer (this, tickMs) != Steinberg::kResultOk)
        {
            offered->release();
            return false;
        }

        runLoop = offered;
        return true;
    }

    void stop()
    {
        if (runLoop == nullptr)
            return;
        runLoop->unregisterTimer (this);
        runLoop->release();
        runLoop = nullptr;
    }

    void PLUGIN_API onTimer() override { tick(); }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::ITimerHandler_iid))
        {
            addRef();
            *object = static_cast<Steinberg::Linux::ITimerHandler*> (this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // Owned by the controller, never by the host.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::function<void()> tick;
    Steinberg::Linux::IRunLoop* runLoop = nullptr;
};
} // namespace vantor
