#include "shell/SynthWrapperMorrow.h"

SynthWrapperMorrow::SynthWrapperMorrow (bool createLegacyParameters, const PluginIdentity& identity,
                                        const Services& services, ConstructorTaskList& tasks)
    : PluginWrapperBase (createLegacyParameters, identity, services, tasks)
{
}

SynthWrapperMorrow::SynthWrapperMorrow (const PluginIdentity& identity, ContentLocations* locations,
                                        const PresetFolderSource& presetFolders, ConstructorTaskList& tasks,
                                        MemoryUsageMonitor& monitor)
    : SynthWrapperMorrow (true, identity, Services { locations, &presetFolders, &monitor }, tasks)
{
}

void SynthWrapperMorrow::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    getAudioThread().setHostSuspended (false);
    MorrowDSP::prepareToPlay (sampleRate, maximumBlockSize);
    noteTailReadOnPrepare();
    processPendingNotesNow();
}

void SynthWrapperMorrow::releaseResources()
{
    MorrowDSP::releaseResources();
    getAudioThread().setHostSuspended (true);
}

void SynthWrapperMorrow::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    runAudioSide (nextBlockInfo (buffer.getNumSamples()), buffer);
    processBlockWithMidi (buffer, midi);
}

void SynthWrapperMorrow::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
    noteBypassedBlock (buffer.getNumSamples());
}
