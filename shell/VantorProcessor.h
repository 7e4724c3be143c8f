#pragma once

#include "shell/AudioPluginInstanceWithPresets.h"
#include "shell/MemoryUsageMonitor.h"
#include "shell/MorrowVantor.h"
#include "shell/PluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The processor the host holds: the instrument with its host parameters and the host state chunk.
// It talks to the engine through MorrowEngineAccess; without an engine it renders silence.
class VantorProcessor final : public AudioPluginInstanceWithPresets, private MorrowVantor::HostNotifier
{
public:
    VantorProcessor (const PluginIdentity& identity, std::unique_ptr<MorrowEngineAccess> engine,
                     const PresetFolderSource& presetFolders, ConstructorTaskList& tasks,
                     MemoryUsageMonitor& monitor = sharedMemoryUsageMonitor());

    MemoryUsageMonitor& getMemoryUsageMonitor() noexcept { return memoryMonitor; }
    ~VantorProcessor() override;

    MorrowVantor& getInstrument() noexcept { return instrument; }

    // Indexed operations for the host parameters; every index is checked.
    float getInstrumentParameter (int index) const { return instrument.getParameterValue (index); }
    void setInstrumentParameter (int index, float value) { instrument.setParameterValue (index, value); }
    float getInstrumentParameterDefault (int index) const { return instrument.getParameterDefaultValue (index); }
    juce::String getInstrumentParameterName (int index) const { return instrument.getParameterName (index); }
    int getInstrumentParameterNumSteps (int index) const { return instrument.getParameterNumSteps (index); }
    juce::String getInstrumentParameterText (int index, float value) const
    {
        return instrument.getParameterTextForValue (index, value);
    }

    // juce::AudioProcessor
    const juce::String getName() const override { return instrument.getName(); }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    void savePatchToMemory (juce::MemoryBlock& destination) override { instrument.savePatchToMemory (destination); }
    int loadPatchFromMemory (const void* data, std::size_t size) override
    {
        return (int) instrument.loadPatchFromMemory (data, size, isRestoringState() ? MorrowVantor::BodyLoad::restoringState
                                                                                    : MorrowVantor::BodyLoad::notifyingHost);
    }
    void fillInPluginDescription (juce::PluginDescription& description) const override;

private:
    class Ticker;

    void setParameterNotifyingHost (int index, float value) override;

    PluginIdentity identity;
    MemoryUsageMonitor& memoryMonitor;
    std::unique_ptr<MorrowEngineAccess> engine;
    MorrowVantor instrument;
    std::unique_ptr<Ticker> ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorProcessor)
};

// The engine stand-in until the synth engine is connected: no content, no patches, no sound.
class SilentEngine final : public MorrowEngineAccess
{
public:
    int getPatchCount() const override { return 0; }
    bool loadPatchByName (const juce::String&) override { return false; }
    void setParameter (int, int, float) override {}
    float getParameter (int, int) const override { return 0.0f; }
    juce::String getParameterText (int, int, float) const override { return {}; }
    void setControl (int, float) override {}
    juce::String getControlText (int, float) const override { return {}; }
    int findFirstPart (int, int, bool) const override { return -1; }
    int findLastPart (int, int, bool) const override { return -1; }
    int findPartFromEnd (int, int, bool) const override { return -1; }
    void setOverrideProgramType (int) override {}
    void setReleaseHeadroom (int) override {}
};
