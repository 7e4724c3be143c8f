#pragma once

#include "shell/BackgroundTimer.h"
#include "shell/PluginExtensions.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ResidentEngines;

// Loads the content the resident engines ask for: in steps on the background thread "Plugin support: <name>"
// (or in the caller's housekeeping ticks), all at once when asked (preparing, an offline block), each step with
// the progress it reports to the host under the current program's name.
//
// Threads. The background thread runs the steps while it is started; loadStepWithProgress and
// loadPendingContentNow may run on other threads too and take turns with it. takeProgramNameSnapshot runs on the
// message thread; the rest is any thread.
class ContentLoader
{
public:
    ContentLoader (ResidentEngines& engines, AudioPluginInstanceExtendedProgressFeedback& feedback,
                   const juce::String& productName);
    ~ContentLoader();

    ContentLoader (const ContentLoader&) = delete;
    ContentLoader& operator= (const ContentLoader&) = delete;

    // Loading runs on the background thread (true, the default) or in the caller's ticks (false); set it before
    // the host prepares the instance.
    void setUseBackgroundTimer (bool background) noexcept { loading.useBackgroundTimer.store (background); }
    // Preparing: the background thread starts at `hz` when loading runs there.
    void start (int hz);
    // No step runs once this returns.
    void stop();
    // A housekeeping tick: a step here when loading does not run in the background, else the background thread
    // is woken when there is something to load.
    void tick();

    // One content loading step, with the progress it reports to the host. One caller at a time.
    void loadStepWithProgress();
    // Runs loading steps until the content asked for so far is loaded (bounded); never in a real-time block.
    void loadPendingContentNow();
    // Whether any engine's content has loading asked for.
    bool hasPendingContent();

    // Message thread: the name the progress is reported under from now on.
    void takeProgramNameSnapshot (juce::String name);
    // The name the loader reports its progress under: the current program's, taken on the message thread.
    juce::String getLoadingStatusName() const;
    juce::String getLoaderThreadName() const;
    std::int64_t getLastLoadStepResult() const noexcept
    {
        return loading.lastStepResult.load (std::memory_order_relaxed);
    }
    std::int64_t getPeakLoadedMemory() const noexcept { return loading.peakMemory.load (std::memory_order_relaxed); }
    bool isLoadingBusy() const noexcept { return loadingProgress.isBusy(); }

private:
    class Loader;

    ResidentEngines& engines;

    // Content loading: where it runs, what it reported, and the program name it reports under.
    struct ContentLoading
    {
        std::atomic<bool> useBackgroundTimer { true };
        std::atomic<std::int64_t> lastStepResult { 0 };
        std::atomic<std::int64_t> peakMemory { 0 };
        std::mutex stepLock; // the background thread, prepareToPlay and offline blocks take turns
        mutable std::mutex programNameLock;
        juce::String programNameSnapshot;
    };

    ContentLoading loading;
    ContentLoadingProgress loadingProgress;
    std::unique_ptr<Loader> loader;
};
