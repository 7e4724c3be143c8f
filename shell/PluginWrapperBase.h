#pragma once

#include "shell/EffectTailLength.h"
#include "shell/MorrowDSP.h"
#include "shell/MorrowVantor.h"
#include "shell/PluginWrapperMixins.h"
#include "shell/PluginWrapperUpdateChecker.h"

#include "runtime/AudioThread.h"
#include "runtime/JuceOutboundQueueRunner.h"
#include "runtime/PerThreadQueues.h"
#include "ui/pages/PageDescription.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <utility>

// The page-data file of a skin folder and the scale its pages are built at.
struct UiLayoutFile
{
    juce::File file; // empty when the folder has none
    float scale = 1.0f;
};

// "GUI-Popout.json" (scale 1.0), else "TUI.json" (scale 0.57), else none (scale 1.0).
UiLayoutFile findUiLayoutFile (const juce::File& folder);

// The object the host holds, but for its block path (SynthWrapperMorrow): the synth processor with its
// instrument, completed with what every instance needs: its thread queues and the message-thread timer that
// runs them, the audio-thread object every host block passes through, the settings file, the update checker,
// one host parameter per instrument parameter and the page description editors are built from.
//
// The instrument (the 71-row parameter set with its models and patch body) is built over the processor's
// engine access and owned here; every parameter, text and body operation of the processor goes to it.
class PluginWrapperBase : public MorrowDSP,
                          public AudioPluginInstanceExtendedParameterText,
                          public MidiNoteMapOwner,
                          public MidiLearnSource,
                          private MorrowVantor::HostNotifier
{
public:
    static constexpr std::size_t kAudioQueueCapacity = 4096;
    static constexpr int kQueueRunnerIntervalMs = 50;

    PluginWrapperBase (bool createLegacyParameters, const PluginIdentity& identity, const Services& services,
                       ConstructorTaskList& tasks);
    ~PluginWrapperBase() override;

    MorrowVantor& getInstrument() noexcept { return instrument; }
    const MorrowVantor& getInstrument() const noexcept { return instrument; }

    // MorrowDSP: the instrument's side.
    void controlChanged (int, float) override {}
    void setParameterValue (int index, float value) override { instrument.setParameterValue (index, value); }
    void engineTakingOver() noexcept override { instrument.sendRowsToSoundingEngine(); }
    int engineSwitchParameter() const noexcept override { return MorrowVantor::kModelSwitchRow; }
    float getParameterValue (int index) const override { return instrument.getParameterValue (index); }
    int getParameterGroup (int index) const override { return instrument.getParameterGroup (index); }
    juce::String getParameterGroupName (int group) const override { return instrument.getParameterGroupName (group); }
    void savePatchToMemory (juce::MemoryBlock& destination) override { instrument.savePatchToMemory (destination); }
    int loadPatchFromMemory (const void* data, std::size_t size) override;
    // The processor's housekeeping, then a change of tail told to the host.
    void onTimer() override;
    bool hasHousekeeping() override;

    juce::String getParameterTextForValue (int index, float value) const override
    {
        return instrument.getParameterTextForValue (index, value);
    }

    // juce::AudioProcessor
    const juce::String getName() const override { return instrument.getName(); }
    // The tail of the effect sections, at the host's tempo, in the steps the host is told of.
    double getTailLengthSeconds() const override
    {
        return reportedTailSeconds (instrument.getTailSeconds (getHostBpm()));
    }
    // The host hears of a new tail length at the first tick where nothing sounds (VST3: restartComponent, VST2:
    // audioMasterIOChanged), once it has prepared the instance: it reads the tail when it prepares it.
    bool tailChangedSinceAnnounced() const noexcept;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    // Blocks come on a thread other than the caller's: the host has it prepared, it rendered a block within the
    // last moments, and not on the calling thread.
    bool audioRunsBesideCaller() const noexcept override;

    // The runtime, for the editor and tests.
    PerThreadQueues& getQueues() noexcept { return queues; }
    UIThreadQueuesRunner& getQueueRunner() noexcept { return queueRunner; }
    PluginWrapperAudioThread& getAudioThread() noexcept { return audioThread; }
    juce::ApplicationProperties& getSettings() noexcept { return *settings; }
    PluginWrapperUpdateChecker& getUpdateChecker() noexcept { return updateChecker; }
    const PageDescription& getPageDescription() const noexcept { return pageDescription; }
    float getPageScale() const noexcept { return pageScale; }
    std::int64_t getRunningSamplePosition() const noexcept
    {
        return runningSamplePosition.load (std::memory_order_relaxed);
    }

protected:
    // The host prepares the instance and reads its tail length as it stands: nothing is left to tell it.
    void noteTailReadOnPrepare() noexcept;
    // Hands a host block to the audio side (the audio-thread object), before the instrument renders it.
    virtual void runAudioSide (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer);
    // The block information of a host block of numSamples, then the running position moves on.
    AudioBlockInfo nextBlockInfo (int numSamples) noexcept;

private:
    // Passes the value every row holds to the parameters' listeners (the host among them).
    void tellHostEveryValue();
    void tailSettingsChanged() noexcept override { wakeHousekeeping(); }
    juce::File skinFolder() const;

    ContentLocations* const contentLocations;
    MorrowVantor instrument;

    PerThreadQueues queues { kAudioQueueCapacity };
    UIThreadQueuesRunner queueRunner { queues };
    PluginWrapperAudioThread audioThread { queues };
    PluginIdentity wrapperIdentity;
    std::unique_ptr<juce::ApplicationProperties> settings;
    PageDescription pageDescription;
    float pageScale = 0.0f;
    bool editorRequested = false;
    PluginWrapperUpdateChecker updateChecker;
    std::atomic<std::int64_t> runningSamplePosition { 0 };
    std::atomic<double> announcedTail { 0.0 };
};
