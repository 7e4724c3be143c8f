#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantor::host
{
// What a string player's hands send while the notes sound: the mod wheel (CC1), expression (CC11) and the pitch
// bend, each moving in every block, one event each at a quarter, a half and three quarters of the block. The
// wheel and expression sweep up and down by one step a block (out of phase), the bend by 16 steps a block around
// its centre, so that no block repeats the last one's values.
inline void addControllerStream (juce::MidiBuffer& midi, long blockIndex, int blockSize)
{
    constexpr int channel = 1;
    const auto sweep = [] (long step, int span)
    {
        const long position = step % (2L * span);
        return (int) (position < span ? position : 2L * span - position);
    };
    const int wheel = sweep (blockIndex, 127);
    const int expression = 127 - sweep (blockIndex + 64, 127);
    const int bend = 8192 - 2048 + 16 * sweep (blockIndex, 256);
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, wheel), blockSize / 4);
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, 11, expression), blockSize / 2);
    midi.addEvent (juce::MidiMessage::pitchWheel (channel, bend), 3 * blockSize / 4);
}
} // namespace vantor::host
