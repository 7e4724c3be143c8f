#pragma once

#include "shell/BypassFade.h"
#include "shell/PluginWrapperBase.h"

// The class the factory creates: the wrapper whose block path hands the host's MIDI to the engine and whose
// preparation starts the engine's pending notes.
class SynthWrapperMorrow : public PluginWrapperBase
{
public:
    SynthWrapperMorrow (bool createLegacyParameters, const PluginIdentity& identity, const Services& services,
                        ConstructorTaskList& tasks);
    // An instance with legacy host parameters, content from `contentLocations` (none when null) and the
    // given preset folders.
    SynthWrapperMorrow (const PluginIdentity& identity, ContentLocations* contentLocations,
                        const PresetFolderSource& presetFolders, ConstructorTaskList& tasks,
                        MemoryUsageMonitor& monitor = sharedMemoryUsageMonitor());

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    // The host suspends the plug-in (VST3 deactivation, VST2 suspend): the audio side goes quiet.
    void releaseResources() override;
    // Every host block: the audio side first, then the engine renders the block with its MIDI.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // A block the host has bypassed: the sound fades out over a few milliseconds, then silence, which the engine
    // hears of (a patch load need not wait for its output to fade). Played again, the sound fades back in.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    void takeProgramChosenBeside() noexcept;
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    BypassFade bypassFade;
};
