// Rendering through the built plug-in: blocks with MIDI, and a MIDI file to a WAV file.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/vantor-host/OfflineRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vantor::test
{
namespace
{
using BuiltPluginRenderTest = BuiltPluginTest;

// Stops at the first NaN or infinity in any channel; an empty buffer passes.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;

    return true;
}

// One instance is prepared and released for each setting in turn, so moving to another rate and
// block size is exercised too.
TEST_P (BuiltPluginRenderTest, BlocksWithANoteAreFinite)
{
    const struct
    {
        double rate;
        int block;
    } settings[] = { { 44100.0, 64 }, { 48000.0, 512 }, { 96000.0, 1000 } };

    for (const auto& s : settings)
    {
        SCOPED_TRACE (juce::String (s.rate) + " Hz, " + juce::String (s.block) + " samples");
        plugin->prepare (s.rate, s.block, false);

        juce::AudioBuffer<float> buffer (2, s.block);
        // Half a second rounded up to whole blocks: 345, 47 and 48 for the three settings.
        const int blocks = (int) std::ceil (0.5 * s.rate / s.block);

        for (int b = 0; b < blocks; ++b)
        {
            // A new MIDI buffer per block keeps the note events from being sent again.
            juce::MidiBuffer midi;

            // The note starts inside the first block and ends on the last sample of the middle
            // one, so offsets away from a block's start are covered.
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
            else if (b == blocks / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), s.block - 1);

            buffer.clear();
            plugin->process (buffer, midi);
            ASSERT_TRUE (allFinite (buffer)) << "block " << b;
        }

        plugin->release();
    }
}

// A format-1 file: a tempo track and a track with a three-note chord.
juce::File writeChordFile (const juce::File& file)
{
    juce::MidiMessageSequence tempo, notes;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0); // 120 bpm

    // The sequence keeps its events sorted by time, so adding each note's end before the next
    // note's start does no harm.
    for (int note : { 60, 64, 67 })
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), 0.0);
        notes.addEvent (juce::MidiMessage::noteOff (1, note), 480.0); // one beat: 0.5 s
    }

    juce::MidiFile midi;
    // The times above are in ticks, so this value is what makes 480.0 one beat.
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (tempo);
    midi.addTrack (notes);

    // A JUCE file stream opens an existing file at its end, so an old file would be appended to
    // rather than replaced.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // file.
    EXPECT_TRUE (out.openedOk() && midi.writeTo (out, 1));
    return file;
}

TEST_P (BuiltPluginRenderTest, MidiFileRendersToAStereoWavOfTheRightLength)
{
    TempFolder temp;
    juce::String error;
    const auto schedule = host::MidiSchedule::fromFile (writeChordFile (temp.file ("chord.mid")), error);
    ASSERT_TRUE (schedule.has_value()) << error;

    for (const bool floatSamples : { false, true })
    {
        host::RenderOptions options;
        options.sampleRate = 44100.0;
        // The 33075 samples expected below are not a multiple of 300, so a render rounded up to
        // whole blocks would fail the length check.
        options.blockSize = 300;
        options.tailSeconds = 0.25;

        const auto out = temp.file (floatSamples ? "float.wav" : "int.wav");
        host::RenderStats stats;
        ASSERT_TRUE (host::renderToWav (*plugin, *schedule, options, out, floatSamples, stats, error)) << error;
        EXPECT_EQ (stats.nonFiniteSamples, 0);
        // The render starts right after preparing, with no warm-up: the chord at its first sample sounds.
        EXPECT_EQ (options.warmupSeconds, 0.0);
        EXPECT_GT (stats.peak, 1.0e-2f) << "a render with no warm-up is silent";

        juce::WavAudioFormat wav;
        // The reader owns the stream; the `true` has the stream deleted as well if no reader can
        // be made.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (out), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, floatSamples ? 32u : 24u);
        EXPECT_EQ (reader->usesFloatingPointData, floatSamples);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        // The chord ends at 0.5 s and the tail adds 0.25 s: 0.75 * 44100 = 33075 samples.
        EXPECT_EQ (reader->lengthInSamples, (juce::int64) std::ceil ((0.5 + 0.25) * 44100.0));
        EXPECT_EQ (reader->lengthInSamples, stats.samples);
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltPluginRenderTest);
} // namespace
} // namespace vantor::test
