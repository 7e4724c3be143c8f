/*
 * Turns the host's calls into work for the engine, for blocks that are played and blocks that are
 * bypassed. Both kinds first apply a program waiting from another thread and can then meet in
 * renderBlock. They share bypassFade: bypassed blocks are rendered on until it has faded out, then
 * cleared and reported, and played blocks are faded in while its level is below full.
 * prepareToPlay gives the fade its sample rate.
 */
#include "shell/SynthWrapperMorrow.h"

#include "dsp/common/RarePath.h"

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
    readProgramsAheadForAudio();
    bypassFade.prepare (sampleRate);
    MorrowDSP::prepareToPlay (sampleRate, maximumBlockSize);
    noteTailReadOnPrepare();
    processPendingNotesNow();
}

void SynthWrapperMorrow::releaseResources()
{
    MorrowDSP::releaseResources();
    // Comes last, the reverse of prepareToPlay, which lifts the suspension before it prepares the
    // engine.
    getAudioThread().setHostSuspended (true);
}

// A program chosen on another thread while blocks ran applies before the block, whether it renders or not.
inline void SynthWrapperMorrow::takeProgramChosenBeside() noexcept
{
    if (programChosenBesideAudioWaits())
    {
        rare_path::taken();
        takeProgramChosenBesideAudio();
    }
}

// Every rendered host block: the audio side first, then the engine renders the block with its MIDI.
inline void SynthWrapperMorrow::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    runAudioSide (nextBlockInfo (buffer.getNumSamples()), buffer);
    processBlockWithMidi (buffer, midi);
}

void SynthWrapperMorrow::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    takeProgramChosenBeside();
    renderBlock (buffer, midi);
    if (bypassFade.isBelowFullLevel())
    {
        rare_path::taken();
        bypassFade.fadeIn (buffer);
    }
}

void SynthWrapperMorrow::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    takeProgramChosenBeside();
    if (bypassFade.isFadingOut())
    {
        // A fade needs sound to work on, so the engine goes on rendering, and taking MIDI, until
        // the fade-out ends.
        renderBlock (buffer, midi);
        bypassFade.fadeOut (buffer);
        return;
    }
    // Past the fade nothing is rendered, so whatever the buffer held is wiped.
    buffer.clear();
    noteBypassedBlock (buffer.getNumSamples());
}
