#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantor::host
{
// The channel messages of a standard MIDI file (format 0, 1 or 2), all tracks merged, in time order,
// with times in seconds following the file's tempo map (or SMPTE timing).
class MidiSchedule
{
public:
    MidiSchedule() = default;

    // Null with a message in error when the file is missing, too large or not a valid MIDI file.
    static std::optional<MidiSchedule> fromFile (const juce::File& file, juce::String& error);
    // From a sequence whose time stamps are seconds; meta events are dropped, the end is the last event.
    static MidiSchedule fromSequence (const juce::MidiMessageSequence& sequence);

    // Time of the file's last event (end-of-track markers included), in seconds.
    double lengthSeconds() const noexcept { return length; }
    size_t numEvents() const noexcept { return events.size(); }

    // A cursor that hands out the events block by block at one sample rate.
    class Cursor
    {
    public:
        Cursor (const MidiSchedule& schedule, double sampleRate);
        // Adds the events of samples [start, start + numSamples) to block, at positions relative to start.
        // Blocks must be asked for in order.
        void fillBlock (int64_t start, int numSamples, juce::MidiBuffer& block);

    private:
        const MidiSchedule& schedule;
        double sampleRate;
        size_t next = 0;
    };

private:
    struct Event
    {
        double seconds;
        juce::MidiMessage message;
    };

    void addChannelMessages (const juce::MidiMessageSequence& sequence);

    std::vector<Event> events;
    double length = 0.0;
};
} // namespace vantor::host
