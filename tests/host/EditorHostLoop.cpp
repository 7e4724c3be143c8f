/*
 * Plays the host's part for an open editor: each pass pumps messages, makes the editor's idle
 * call, then renders a silent block if one is due.
 */
#include "tests/host/EditorHostLoop.h"

#include "tests/support/MessagePump.h"

namespace vantor::test
{
void runEditorHostLoop (host::HostedPlugin& plugin, int milliseconds, AudioBlockPace* pace)
{
    juce::AudioBuffer<float> block (2, 512);
    const juce::MidiBuffer noMidi;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpPendingMessages (5);
        plugin.idleEditor();
        if (pace != nullptr && pace->intervalMs > 0)
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now < pace->nextBlock)
                continue;
            // Counted from now, not from the missed due time, so late blocks are not made up in a
            // burst.
            pace->nextBlock = now + (juce::uint32) pace->intervalMs;
        }
        block.clear();
        plugin.process (block, noMidi);
    }
}
} // namespace vantor::test
