#include "shell/ContentLoader.h"

#include "engine/MorrowContent.h"
#include "shell/ResidentEngines.h"

#include "platform/OsThreadName.h"

// The background thread that advances content loading.
class ContentLoader::Loader final : public BackgroundTimer
{
public:
    // "Plugin support: <name>" is too long for the system's thread name.
    static constexpr const char* osThreadName = "Plugin support";
    static_assert (fitsOsThreadName (osThreadName));

    Loader (ContentLoader& o, const juce::String& name)
        : BackgroundTimer (name, Priority::normal, osThreadName), owner (o)
    {
    }
    ~Loader() override { stopTimer(); }

private:
    // Once everything asked for is loaded (or given up), the thread sleeps until the message thread's tick
    // finds new requests and wakes it.
    void backgroundTimerCallback() override
    {
        owner.loadStepWithProgress();
        if (! owner.hasPendingContent())
            sleepUntilWoken();
    }

    ContentLoader& owner;
};

ContentLoader::ContentLoader (ResidentEngines& residentEngines, AudioPluginInstanceExtendedProgressFeedback& feedback,
                              const juce::String& productName)
    : engines (residentEngines),
      loadingProgress (feedback),
      loader (std::make_unique<Loader> (*this, "Plugin support: " + productName))
{
}

ContentLoader::~ContentLoader()
{
    stop();
}

void ContentLoader::start (int hz)
{
    if (loading.useBackgroundTimer.load())
        loader->startTimerHz (hz);
}

void ContentLoader::stop()
{
    if (loader != nullptr)
        loader->stopTimer();
}

void ContentLoader::tick()
{
    if (! loading.useBackgroundTimer.load())
        loadStepWithProgress();
    else if (hasPendingContent())
        loader->wake();
}

bool ContentLoader::hasPendingContent()
{
    for (int slot = 0; slot < ResidentEngines::slotCount; ++slot)
        if (engines.slot (slot).getContent().hasPendingRequests())
            return true;
    return false;
}

void ContentLoader::loadPendingContentNow()
{
    // A pass loads or unloads a few steps of every bank that was asked; a handful of passes settle a patch.
    // The bound ends a wait for content that other threads keep asking for anew.
    constexpr int largestPassCount = 1000;
    for (int pass = 0; pass < largestPassCount && hasPendingContent(); ++pass)
        loadStepWithProgress();
}

void ContentLoader::loadStepWithProgress()
{
    const std::lock_guard guard (loading.stepLock);
    bool busy = false;
    int loaded = 0, pending = 0;
    std::int64_t figure = 0;
    for (int slot = 0; slot < ResidentEngines::slotCount; ++slot)
    {
        bool slotBusy = false;
        int slotLoaded = 0, slotPending = 0;
        figure += engines.slot (slot).getContent().loadStep (slotBusy, slotLoaded, slotPending);
        busy = busy || slotBusy;
        loaded += slotLoaded;
        pending += slotPending;
    }

    loading.lastStepResult.store (figure, std::memory_order_relaxed);
    if (figure > loading.peakMemory.load (std::memory_order_relaxed))
        loading.peakMemory.store (figure, std::memory_order_relaxed);

    loadingProgress.report (busy, loaded, pending, getLoadingStatusName());
}

void ContentLoader::takeProgramNameSnapshot (juce::String name)
{
    const std::lock_guard guard (loading.programNameLock);
    loading.programNameSnapshot = std::move (name);
}

juce::String ContentLoader::getLoaderThreadName() const
{
    return loader->getThreadName();
}

juce::String ContentLoader::getLoadingStatusName() const
{
    const std::lock_guard guard (loading.programNameLock);
    return loading.programNameSnapshot;
}
