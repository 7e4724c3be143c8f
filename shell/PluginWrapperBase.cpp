#include "shell/PluginWrapperBase.h"

#include "platform/DebugOutput.h"
#include "platform/MillisecondCounter.h"
#include "shell/EditorDisplay.h"
#include "shell/PluginEditorEnvironment.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/PageBuilder.h"
#include "shell/Rb07LegacyAudioParameter.h"
#include "shell/SettingsFile.h"
#include "locations/ContentLocations.h"

namespace
{
constexpr float kPopoutScale = 1.0f;
constexpr float kTouchScale = 0.57f;
constexpr const char* kUpdateFeedProduct = "Vantor";

// The editor an instance hands out: it holds the display connection while it lives.
class InstanceEditor final : public AudioProcessorEditorSynthWrappers
{
public:
    using AudioProcessorEditorSynthWrappers::AudioProcessorEditorSynthWrappers;

private:
    EditorDisplayUse displayUse;
};
} // namespace

UiLayoutFile findUiLayoutFile (const juce::File& folder)
{
    if (folder == juce::File())
        return {};

    for (const auto* name : { "GUI-Popout.json", "TUI.json" })
    {
        const auto file = folder.getChildFile (name);
        if (file.existsAsFile())
            return { file, juce::String (name) == "TUI.json" ? kTouchScale : kPopoutScale };
    }
    return {};
}

PluginWrapperBase::PluginWrapperBase (bool createLegacyParameters, const PluginIdentity& identity,
                                      const Services& services, ConstructorTaskList& tasks)
    : MorrowDSP ("Vantor", identity, services, tasks),
      contentLocations (services.contentLocations),
      instrument (getEngineAccess(), this),
      settings (makeSettingsFile ("Vantor")),
      updateChecker (*settings, kUpdateFeedProduct)
{
    fillInPluginDescription (wrapperIdentity);
    queueRunner.startTimer (kQueueRunnerIntervalMs);

    if (createLegacyParameters)
        for (int i = 0; i < instrument.getNumParameters(); ++i)
            addHostedParameter (std::make_unique<Rb07LegacyAudioParameter> (instrument, i));

    // The page is read once; every editor builds its widgets from this description. A page that cannot
    // be read leaves a description without page data: the editor then opens with an empty page.
    if (const auto layout = findUiLayoutFile (skinFolder()); layout.file != juce::File())
    {
        pageDescription = buildPageDescription (layout.file, 1.0f);
        pageScale = layout.scale;
    }

    setCurrentProgram (0);
}

PluginWrapperBase::~PluginWrapperBase()
{
    // No tick, loader pass or host listener may reach the instrument while it is taken apart.
    stopHousekeeping();
    queueRunner.stopTimer();
}

int PluginWrapperBase::loadPatchFromMemory (const void* data, std::size_t size)
{
    const auto status = instrument.loadPatchFromMemory (data, size);
    // A state restore or program change tells the host once it is over (it asks the host to read every value
    // again); any other load tells the host here, once the body is in, the value each row now holds.
    if (status == PatchLoadStatus::valid && ! isRestoringState())
        tellHostEveryValue();
    return (int) status;
}

void PluginWrapperBase::tellHostEveryValue()
{
    const auto& params = getParameters();
    for (int index = 0; index < params.size(); ++index)
        params[index]->sendValueChangedMessageToListeners (instrument.getParameterValue (index));
}

void PluginWrapperBase::onTimer()
{
    MorrowDSP::onTimer();

    // JUCE's clients pass a change of latency on as the formats' own ways of saying that the processing figures
    // changed, which hosts answer by reading the tail again. A VST3 host must answer it by deactivating the
    // plug-in and activating it again, which ends every voice and empties the effects: a new tail is told once
    // nothing sounds, so turning a reverb's time while a chord rings cuts nothing.
    if (tailChangedSinceAnnounced() && ! soundsNow())
    {
        announcedTail.store (getTailLengthSeconds(), std::memory_order_relaxed);
        updateHostDisplay (ChangeDetails().withLatencyChanged (true));
    }
}

bool PluginWrapperBase::tailChangedSinceAnnounced() const noexcept
{
    return isPrepared() && getTailLengthSeconds() != announcedTail.load (std::memory_order_relaxed);
}

void PluginWrapperBase::noteTailReadOnPrepare() noexcept
{
    announcedTail.store (getTailLengthSeconds(), std::memory_order_relaxed);
}

bool PluginWrapperBase::hasHousekeeping()
{
    // A new tail waits for the sound to end without ticking, when the audio side will wake the tick once it has.
    return (tailChangedSinceAnnounced() && ! soundEndWillWakeHousekeeping()) || MorrowDSP::hasHousekeeping();
}

AudioBlockInfo PluginWrapperBase::nextBlockInfo (int numSamples) noexcept
{
    AudioBlockInfo block;
    block.samplePosition = runningSamplePosition.load (std::memory_order_relaxed);
    block.numSamples = numSamples;
    block.timeMs = vantor::platform::millisecondCounter();
    runningSamplePosition.store (block.samplePosition + numSamples, std::memory_order_relaxed);
    return block;
}

bool PluginWrapperBase::audioRunsBesideCaller() const noexcept
{
    // Longer than the gap between two blocks of any host that plays in real time.
    constexpr std::uint32_t blocksArrivingMs = 200;
    if (! isPrepared() || audioThread.getDummyThread().isHostSuspended() || ! audioThreadElsewhere())
        return false;
    const auto sinceLastBlock = vantor::platform::millisecondCounter() - audioThread.getProcessWatchdog().getLastStamp();
    return sinceLastBlock < blocksArrivingMs;
}

void PluginWrapperBase::runAudioSide (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer)
{
    audioThread.runBlock (block, buffer);
}

juce::File PluginWrapperBase::skinFolder() const
{
    return contentLocations != nullptr ? contentLocations->findSkinFolder (wrapperIdentity) : juce::File();
}

bool PluginWrapperBase::hasEditor() const
{
    if (findUiLayoutFile (skinFolder()).file == juce::File())
        return false;

    // A VST3 host asks when it is about to make a view: with no display to show it on it is told there is none,
    // instead of getting a view that cannot be shown. Other formats ask while the host loads the plug-in, which
    // touches no display; their editor is refused where it is made (createEditor).
    return wrapperType != wrapperType_VST3 || isEditorDisplayAvailable();
}

juce::AudioProcessorEditor* PluginWrapperBase::createEditor()
{
    updateChecker.clearUpdateInfo();
    if (! editorRequested)
    {
        updateChecker.checkForUpdates (false);
        editorRequested = true;
    }

    // Without a display to show it on no editor is made: the host shows none.
    if (! hasEditor() || ! isEditorDisplayAvailable())
        return nullptr;

    try
    {
        auto editor = std::make_unique<InstanceEditor> (
            *this, pageDescription, std::make_unique<PluginEditorEnvironment> (*settings, updateChecker, *this, queues),
            pageScale);

        // Offers reach the editor through its own property, which follows the checker's while it lives.
        auto* e = editor.get();
        updateChecker.updateInfo.connect ([e] (const auto& offer) { e->updateInfo.set (offer); }, e);
        editor->updateInfo.set (updateChecker.getUpdateInfo());
        return editor.release();
    }
    catch (const std::exception& failure)
    {
        // Nothing of a failing editor reaches the host: it shows its own generic editor instead. The display
        // kept for it is let go of.
        {
            const EditorDisplayUse none;
        }
        vantor::platform::debugOutput ((juce::String ("The editor could not be opened: ") + failure.what()).toRawUTF8());
        return nullptr;
    }
}
