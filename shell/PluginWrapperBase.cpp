#include "shell/PluginWrapperBase.h"

#include "platform/DebugOutput.h"
#include "platform/MillisecondCounter.h"
#include "shell/PluginEditorEnvironment.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/PageBuilder.h"
#include "shell/MorrowVantor.h"
#include "shell/SettingsFile.h"
#include "locations/ContentLocations.h"

namespace
{
constexpr float kPopoutScale = 1.0f;
constexpr float kTouchScale = 0.57f;
constexpr const char* kUpdateFeedProduct = "Vantor";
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

template <typename Instrument>
PluginWrapperBase<Instrument>::PluginWrapperBase (bool createLegacyParameters, const PluginIdentity& identity,
                                                  const Services& services, ConstructorTaskList& tasks)
    : MorrowDSP ("Vantor", identity, services, tasks, Instrument::kNumParameters),
      contentLocations (services.contentLocations),
      instrument (getEngineAccess(), this),
      settings (makeSettingsFile ("Vantor")),
      updateChecker (*settings, kUpdateFeedProduct)
{
    fillInPluginDescription (wrapperIdentity);
    queueRunner.startTimer (kQueueRunnerIntervalMs);

    if (createLegacyParameters)
        for (int i = 0; i < instrument.getNumParameters(); ++i)
            addHostedParameter (std::make_unique<Rb07LegacyAudioParameter<PluginWrapperBase>> (*this, i));

    // The page is read once; every editor builds its widgets from this description. A page that cannot
    // be read leaves a description without page data: the editor then opens with an empty page.
    if (const auto layout = findUiLayoutFile (skinFolder()); layout.file != juce::File())
    {
        pageDescription = buildPageDescription (layout.file, 1.0f);
        pageScale = layout.scale;
    }

    setCurrentProgram (0);
}

template <typename Instrument>
PluginWrapperBase<Instrument>::~PluginWrapperBase()
{
    // No tick, loader pass or host listener may reach the instrument while it is taken apart.
    stopHousekeeping();
    queueRunner.stopTimer();
}

template <typename Instrument>
int PluginWrapperBase<Instrument>::loadPatchFromMemory (const void* data, std::size_t size)
{
    // A state restore or program change sets the values without one automation message each; the host
    // is told once afterwards.
    const auto load = isRestoringState() ? Instrument::BodyLoad::restoringState : Instrument::BodyLoad::notifyingHost;
    return (int) instrument.loadPatchFromMemory (data, size, load);
}

template <typename Instrument>
void PluginWrapperBase<Instrument>::onTimer()
{
    // An offline render applies a model change between two of its blocks, at the same place in every render.
    if (! rendersStructureChangesItself())
        instrument.onTimer();
    MorrowDSP::onTimer();

    if (tailChangedSinceAnnounced())
    {
        announcedTail.store (getTailLengthSeconds(), std::memory_order_relaxed);
        // JUCE's clients pass a change of latency on as the formats' own ways of saying that the processing
        // figures changed, which hosts answer by reading the tail again.
        updateHostDisplay (ChangeDetails().withLatencyChanged (true));
    }
}

template <typename Instrument>
bool PluginWrapperBase<Instrument>::tailChangedSinceAnnounced() const noexcept
{
    return getTailLengthSeconds() != announcedTail.load (std::memory_order_relaxed);
}

template <typename Instrument>
bool PluginWrapperBase<Instrument>::appliesModelNow (bool loadingBody) noexcept
{
    // Before the host prepares the instance nothing renders: the change is made at once, and the first block
    // plays it. A body load (a program change or state restore) makes it at once too, while the render waits
    // for it, except on the thread that renders offline: that thread makes it between two of its blocks, as
    // it does every other change of an offline render. In real time other changes wait for the tick.
    if (! isPrepared())
        return true;
    if (isNonRealtime())
        return loadingBody && ! isRenderThread();
    return loadingBody;
}

template <typename Instrument>
bool PluginWrapperBase<Instrument>::hasHousekeeping()
{
    return instrument.hasModelChangeWaiting() || tailChangedSinceAnnounced() || MorrowDSP::hasHousekeeping();
}

template <typename Instrument>
AudioBlockInfo PluginWrapperBase<Instrument>::nextBlockInfo (int numSamples) noexcept
{
    AudioBlockInfo block;
    block.samplePosition = runningSamplePosition.load (std::memory_order_relaxed);
    block.numSamples = numSamples;
    block.timeMs = vantor::platform::millisecondCounter();
    runningSamplePosition.store (block.samplePosition + numSamples, std::memory_order_relaxed);
    return block;
}

template <typename Instrument>
void PluginWrapperBase<Instrument>::runAudioSide (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer)
{
    audioThread.runBlock (block, buffer);
}

template <typename Instrument>
void PluginWrapperBase<Instrument>::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    runAudioSide (nextBlockInfo (buffer.getNumSamples()), buffer);
    processBlockWithoutMidi (buffer, midi);
}

template <typename Instrument>
juce::File PluginWrapperBase<Instrument>::skinFolder() const
{
    return contentLocations != nullptr ? contentLocations->findSkinFolder (wrapperIdentity) : juce::File();
}

template <typename Instrument>
bool PluginWrapperBase<Instrument>::hasEditor() const
{
    return findUiLayoutFile (skinFolder()).file != juce::File();
}

template <typename Instrument>
juce::AudioProcessorEditor* PluginWrapperBase<Instrument>::createEditor()
{
    updateChecker.clearUpdateInfo();
    if (! editorRequested)
    {
        updateChecker.checkForUpdates (false);
        editorRequested = true;
    }

    if (! hasEditor())
        return nullptr;

    try
    {
        auto editor = std::make_unique<AudioProcessorEditorSynthWrappers> (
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
        // Nothing of a failing editor reaches the host: it shows its own generic editor instead.
        vantor::platform::debugOutput ((juce::String ("The editor could not be opened: ") + failure.what()).toRawUTF8());
        return nullptr;
    }
}

template <typename Instrument>
void PluginWrapperBase<Instrument>::setParameterNotifyingHost (int index, float value)
{
    const auto& params = getParameters();
    if (index >= 0 && index < params.size())
        params[index]->setValueNotifyingHost (value);
    else
        instrument.setParameterValue (index, value);
}

template <typename Instrument>
SynthWrapperMorrow<Instrument>::SynthWrapperMorrow (bool createLegacyParameters, const PluginIdentity& identity,
                                                    const Services& services, ConstructorTaskList& tasks)
    : PluginWrapperBase<Instrument> (createLegacyParameters, identity, services, tasks)
{
}

template <typename Instrument>
SynthWrapperMorrow<Instrument>::SynthWrapperMorrow (const PluginIdentity& identity, ContentLocations* locations,
                                                    const PresetFolderSource& presetFolders, ConstructorTaskList& tasks,
                                                    MemoryUsageMonitor& monitor)
    : SynthWrapperMorrow (true, identity, Services { locations, &presetFolders, &monitor }, tasks)
{
}

template <typename Instrument>
void SynthWrapperMorrow<Instrument>::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    this->getAudioThread().setHostSuspended (false);
    MorrowDSP::prepareToPlay (sampleRate, maximumBlockSize);
    this->processPendingNotesNow();
}

template <typename Instrument>
void SynthWrapperMorrow<Instrument>::releaseResources()
{
    MorrowDSP::releaseResources();
    this->getAudioThread().setHostSuspended (true);
}

template <typename Instrument>
void SynthWrapperMorrow<Instrument>::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    this->runAudioSide (this->nextBlockInfo (buffer.getNumSamples()), buffer);
    this->processBlockWithMidi (buffer, midi);
}

template class PluginWrapperBase<MorrowVantor>;
template class SynthWrapperMorrow<MorrowVantor>;
