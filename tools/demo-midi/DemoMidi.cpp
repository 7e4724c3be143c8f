// Writes a short string-ensemble phrase as a standard MIDI file (format 1, one track):
// sustained four-voice chords over a bass line, with a mod-wheel swell for vibrato.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
constexpr int kTicksPerQuarter = 480;
constexpr int kChannel = 1;

struct Chord
{
    int bass;
    int notes[4];
    int beats;
};

// A slow progression in C minor, one chord per bar of 4/4, the last held for two bars.
constexpr Chord kProgression[] = {
    { 36, { 60, 63, 67, 72 }, 4 }, // Cm
    { 32, { 60, 63, 68, 72 }, 4 }, // Ab
    { 39, { 58, 63, 67, 70 }, 4 }, // Eb
    { 34, { 58, 62, 65, 70 }, 4 }, // Bb
    { 41, { 60, 65, 68, 72 }, 4 }, // Fm
    { 43, { 59, 62, 67, 71 }, 4 }, // G
    { 36, { 60, 63, 67, 72 }, 8 }, // Cm
};

void addNote (juce::MidiMessageSequence& track, int note, int velocity, double start, double length)
{
    track.addEvent (juce::MidiMessage::noteOn (kChannel, note, (juce::uint8) velocity), start);
    track.addEvent (juce::MidiMessage::noteOff (kChannel, note), start + length);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vantor-demo-midi <out.mid>\n";
        return 2;
    }

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (60000000 / 84), 0.0); // 84 bpm
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    double tick = 0.0;
    for (const auto& chord : kProgression)
    {
        const double length = chord.beats * kTicksPerQuarter;
        const double legato = length - kTicksPerQuarter / 8.0;
        addNote (track, chord.bass, 90, tick, legato);
        for (int i = 0; i < 4; ++i)
            addNote (track, chord.notes[i], 80 + 6 * i, tick + 10.0 * i, legato - 10.0 * i);

        // Mod wheel: swell in over the first half of the chord, back out over the second.
        for (int step = 0; step <= 8; ++step)
        {
            const int value = step <= 4 ? step * 20 : (8 - step) * 20;
            track.addEvent (juce::MidiMessage::controllerEvent (kChannel, 1, value), tick + length * step / 8.0);
        }
        tick += length;
    }

    track.updateMatchedPairs();
    track.sort();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (kTicksPerQuarter);
    file.addTrack (track);

    juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    out.deleteFile();
    juce::FileOutputStream stream (out);
    if (! stream.openedOk() || ! file.writeTo (stream, 1))
    {
        std::cerr << "vantor-demo-midi: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
