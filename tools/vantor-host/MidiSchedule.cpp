/*
 * Turns MIDI data into one time-ordered list of channel messages and deals it out to audio blocks.
 * Both factories collect messages through addChannelMessages and then sort them; the file route
 * first checks size and time division and converts ticks to seconds. A Cursor then walks the
 * sorted list once, moving forward only, and turns seconds into sample positions.
 */
#include "tools/vantor-host/MidiSchedule.h"

#include <algorithm>
#include <cmath>

namespace vantor::host
{
namespace
{
constexpr juce::int64 maxMidiFileBytes = 64 * 1024 * 1024;
constexpr double maxLengthSeconds = 24.0 * 3600.0;
} // namespace

std::optional<MidiSchedule> MidiSchedule::fromFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such MIDI file: " + file.getFullPathName();
        return std::nullopt;
    }

    if (file.getSize() > maxMidiFileBytes)
    {
        error = "MIDI file too large: " + file.getFullPathName();
        return std::nullopt;
    }

    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    // The true flag has note-ons matched with their note-offs while reading.
    if (! stream.openedOk() || ! midiFile.readFrom (stream, true))
    {
        error = "not a standard MIDI file: " + file.getFullPathName();
        return std::nullopt;
    }

    const auto timeFormat = midiFile.getTimeFormat();
    // A positive division is ticks per quarter note. A negative one is SMPTE: -6360 (0xE728) has
    // -25 in the high byte and 40 in the low, so 25 frames of 40 ticks. A zero in either part
    // would make the conversion divide by zero.
    const bool validTimeFormat = timeFormat > 0 || ((-(timeFormat >> 8)) > 0 && (timeFormat & 0xff) > 0);

    if (! validTimeFormat)
    {
        error = "MIDI file has an invalid time division: " + file.getFullPathName();
        return std::nullopt;
    }

    midiFile.convertTimestampTicksToSeconds();

    MidiSchedule schedule;

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        schedule.addChannelMessages (*midiFile.getTrack (t));

    schedule.length = std::max (schedule.length, midiFile.getLastTimestamp());
    // Stable, so messages at the same time keep their track and file order.
    std::stable_sort (schedule.events.begin(), schedule.events.end(),
                      [] (const Event& a, const Event& b) { return a.seconds < b.seconds; });

    if (! std::isfinite (schedule.length) || schedule.length > maxLengthSeconds)
    {
        error = "MIDI file timing is out of range: " + file.getFullPathName();
        return std::nullopt;
    }

    return schedule;
}

MidiSchedule MidiSchedule::fromSequence (const juce::MidiMessageSequence& sequence)
{
    MidiSchedule schedule;
    schedule.addChannelMessages (sequence);
    std::stable_sort (schedule.events.begin(), schedule.events.end(),
                      [] (const Event& a, const Event& b) { return a.seconds < b.seconds; });
    return schedule;
}

void MidiSchedule::addChannelMessages (const juce::MidiMessageSequence& sequence)
{
    for (const auto* holder : sequence)
    {
        const auto& message = holder->message;
        const double seconds = message.getTimeStamp();

        // A NaN time would break the ordering the sort relies on.
        if (! std::isfinite (seconds) || seconds < 0.0)
            continue;

        // Done before the filter below, so a dropped meta event still extends the length.
        length = std::max (length, seconds);

        if (! message.isMetaEvent() && ! message.isSysEx())
            events.push_back ({ seconds, message });
    }
}

// Only a reference is kept, so the schedule must outlive the cursor.
MidiSchedule::Cursor::Cursor (const MidiSchedule& s, double rate) : schedule (s), sampleRate (rate) {}

void MidiSchedule::Cursor::fillBlock (int64_t start, int numSamples, juce::MidiBuffer& block)
{
    const auto end = start + numSamples;

    while (next < schedule.events.size())
    {
        const auto& event = schedule.events[next];
        const auto sample = (int64_t) std::llround (event.seconds * sampleRate);

        // The event stays at next and is looked at again for the following block.
        if (sample >= end)
            break;

        // At 44.1 kHz an event at 0.5 s is sample 22050, offset 34 in the block starting at 22016.
        // One already past goes to offset 0.
        block.addEvent (event.message, (int) std::max<int64_t> (0, sample - start));
        ++next;
    }
}
} // namespace vantor::host
