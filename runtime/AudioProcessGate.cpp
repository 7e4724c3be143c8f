#include "runtime/AudioProcessGate.h"

#include "runtime/AudioThread.h"

void AudioProcessGate::process (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer)
{
    if (! isDummyDriving())
    {
        const AudioSection::ScopedTry entry (section);
        if (entry.isEntered())
            audioThread.process (block, buffer);
        return;
    }

    if (! buffer.hasBeenCleared())
        buffer.clear();
}

void AudioProcessGate::runLocked (int numSamples)
{
    const AudioSection::ScopedTry entry (section);
    if (! entry.isEntered())
        return;

    audioThread.runAudioQueue (numSamples);
    // Inside the section, so that a host block and a dummy pass never announce at the same time.
    audioThread.processed.emit();
}
