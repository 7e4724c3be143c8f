// Standard MIDI files to timed events: formats, tempo maps, SMPTE timing and bad files.

#include "tests/support/TempFolder.h"
#include "tools/vantor-host/MidiSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantor::test
{
namespace
{
using host::MidiSchedule;

// Writes small MIDI sequences to a temporary folder, loads them back through
// MidiSchedule::fromFile and checks when each note falls. The format 0 and format 1 tests share
// tempoMap and threeNotes, so both file layouts must yield the same timeline in
// expectThreeNotesInTime. notesOf plays a schedule through a cursor block by block and turns block
// positions into absolute samples. One test passes a sequence straight to fromSequence, and the
// last one feeds in files that must be refused.
struct TimedNote
{
    int64_t sample;
    int note;
    bool on;
};

// Every event of the schedule at the given rate, gathered through the cursor in blocks.
std::vector<TimedNote> notesOf (const MidiSchedule& schedule, double rate, int block, int64_t total)
{
    std::vector<TimedNote> notes;
    MidiSchedule::Cursor cursor (schedule, rate);

    for (int64_t start = 0; start < total; start += block)
    {
        juce::MidiBuffer buffer;
        cursor.fillBlock (start, block, buffer);

        for (const auto metadata : buffer)
        {
            const auto message = metadata.getMessage();
            EXPECT_LT (metadata.samplePosition, block);
            notes.push_back ({ start + metadata.samplePosition, message.getNoteNumber(), message.isNoteOn() });
        }
    }

    return notes;
}

// Returning destroys the stream, which flushes and closes the file before the caller opens it for
// reading. Give each call a fresh name, since juce::FileOutputStream appends to an existing file.
juce::File write (const juce::File& file, const juce::MidiFile& midi, int format)
{
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && midi.writeTo (out, format));
    return file;
}

// 480 ticks per beat; 120 bpm for two beats, then 60 bpm. Notes at beats 0, 2 and 3 (0 s, 1 s, 2 s).
juce::MidiMessageSequence tempoMap()
{
    juce::MidiMessageSequence tempo;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (1000000), 960.0);
    return tempo;
}

// Times are ticks. Under tempoMap, 960 ticks are two beats of 0.5 s, so 1 s; each further 480
// ticks last 1 s, which puts 1440 at 2 s and 1920 at 3 s.
juce::MidiMessageSequence threeNotes()
{
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), 960.0);
    notes.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 960.0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 62), 1440.0);
    notes.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1440.0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 64), 1920.0); // 3 s
    return notes;
}

void expectThreeNotesInTime (const MidiSchedule& schedule)
{
    EXPECT_DOUBLE_EQ (schedule.lengthSeconds(), 3.0);

    // At 1000 Hz one sample is one millisecond, so the expected positions read directly as times.
    const auto notes = notesOf (schedule, 1000.0, 64, 4000);
    // Stops this helper before the fixed indices below are read; the calling test itself carries
    // on.
    ASSERT_EQ (notes.size(), 6u);
    const std::vector<int64_t> expectedSamples { 0, 1000, 1000, 2000, 2000, 3000 };

    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ (notes[i].sample, expectedSamples[i]) << i;

    // At one instant the note-off of the earlier note comes before the next note-on.
    EXPECT_FALSE (notes[1].on);
    EXPECT_TRUE (notes[2].on);
}

TEST (MidiSchedule, FormatOneFollowsTheTempoTrack)
{
    TempFolder temp;
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (tempoMap());
    midi.addTrack (threeNotes());

    juce::String error;
    const auto schedule = MidiSchedule::fromFile (write (temp.file ("one.mid"), midi, 1), error);
    ASSERT_TRUE (schedule.has_value()) << error;
    expectThreeNotesInTime (*schedule);
}

TEST (MidiSchedule, FormatZeroCarriesTempoAndNotesInOneTrack)
{
    TempFolder temp;
    auto track = tempoMap();
    track.addSequence (threeNotes(), 0.0);
    // Links each note-on to its note-off again within the merged track.
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);

    juce::String error;
    const auto schedule = MidiSchedule::fromFile (write (temp.file ("zero.mid"), midi, 0), error);
    ASSERT_TRUE (schedule.has_value()) << error;
    expectThreeNotesInTime (*schedule);
}

TEST (MidiSchedule, SmpteTimingCountsFramesAndTicks)
{
    TempFolder temp;
    juce::MidiMessageSequence notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    // 25 x 40 gives 1000 ticks per second with no tempo involved, so tick 1500 is 1.5 s, or sample
    // 72000 at 48 kHz.
    notes.addEvent (juce::MidiMessage::noteOff (1, 60), 1500.0); // 25 fps x 40 ticks: 1.5 s

    juce::MidiFile midi;
    midi.setSmpteTimeFormat (25, 40);
    midi.addTrack (notes);

    juce::String error;
    const auto schedule = MidiSchedule::fromFile (write (temp.file ("smpte.mid"), midi, 0), error);
    ASSERT_TRUE (schedule.has_value()) << error;
    EXPECT_DOUBLE_EQ (schedule->lengthSeconds(), 1.5);
    const auto notes2 = notesOf (*schedule, 48000.0, 512, 96000);
    ASSERT_EQ (notes2.size(), 2u);
    EXPECT_EQ (notes2[1].sample, 72000);
}

TEST (MidiSchedule, MetaAndSystemExclusiveEventsAreNotPlayed)
{
    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::textMetaEvent (1, "marker"), 0.0);
    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x09, 0x01 };
    sequence.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 0.1);
    sequence.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0.2);
    // Times here are already seconds. The end-of-track mark is not played but still sets the
    // length, 3.8 s after the controller, the one event that counts.
    sequence.addEvent (juce::MidiMessage::endOfTrack(), 4.0);

    const auto schedule = MidiSchedule::fromSequence (sequence);
    EXPECT_EQ (schedule.numEvents(), 1u);
    EXPECT_DOUBLE_EQ (schedule.lengthSeconds(), 4.0);
}

TEST (MidiSchedule, BadFilesAreRefusedWithAMessage)
{
    TempFolder temp;
    temp.file ("empty.mid").create();
    // Opens with the genuine header tag, so matching those four letters must not be enough to
    // accept a file.
    temp.file ("text.mid").replaceWithText ("MThd but not really a MIDI file");

    // A valid header whose time division is 0 ticks per beat, and an empty track.
    const juce::uint8 zeroDivision[] = { 'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                         0,   'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xff, 0x2f, 0 };
    temp.file ("zero-division.mid").replaceWithData (zeroDivision, sizeof (zeroDivision));

    // "missing.mid" is never created, which covers a path with no file behind it.
    for (const char* name : { "missing.mid", "empty.mid", "text.mid", "zero-division.mid" })
    {
        // Declared inside the loop so that a message left by one file cannot satisfy the check for
        // the next.
        juce::String error;
        EXPECT_FALSE (MidiSchedule::fromFile (temp.file (name), error).has_value()) << name;
        EXPECT_TRUE (error.isNotEmpty()) << name;
    }
}
} // namespace
} // namespace vantor::test
