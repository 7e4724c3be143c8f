// The arpeggiator inside the engine: it plays a sample patch on the host's tempo, a phrase chosen from
// the content's phrase bank maps onto the held note, and the engine hands drawbar voices its organ
// setting and the percussion of the organ notes still held.
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/PartDispatchId.h"
#include "engine/MidiMessageNames.h"
#include "engine/voices/MorrowVoice.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "tests/support/ParameterValues.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace vantor::harness;
using vantor::test::keyFrequency;
using vantor::test::valueForChoice;

namespace
{
constexpr float arpeggioRate = 44100.0f;
constexpr double samplesPerBeat = 22050.0; // 120 bpm

// Amplitude of a frequency in a window of a signal (Hann window).
double amplitudeAt (const std::vector<float>& x, double frequency, long from, int length)
{
    double re = 0.0, im = 0.0, weights = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / length);
        const double phase = 2.0 * std::numbers::pi * frequency * i / arpeggioRate;
        re += w * x[static_cast<std::size_t> (from + i)] * std::cos (phase);
        im += w * x[static_cast<std::size_t> (from + i)] * std::sin (phase);
        weights += w;
    }
    return 2.0 * std::hypot (re, im) / weights;
}

std::vector<float> renderLeft (EngineHarness& h, int frames)
{
    std::vector<float> out;
    for (int done = 0; done < frames; done += 1024)
    {
        const auto block = h.render (std::min (1024, frames - done));
        out.insert (out.end(), block.left.begin(), block.left.end());
    }
    return out;
}

// A phrase record (flags: arpeggiator settings present) in "Phrase" mode, whose sequence of one unit
// plays `notes` (data 1 of a note-on at a position in units).
std::vector<std::uint8_t> phraseRecord (const std::vector<std::pair<double, int>>& notes)
{
    std::vector<std::int32_t> words (126 + 6 * notes.size(), 0);
    words[10] = 2;
    for (int id = 17; id <= 33; ++id)
        words[static_cast<std::size_t> (23 + id - 17)] = std::bit_cast<std::int32_t> (0.0f);
    words[23 + 2] = std::bit_cast<std::int32_t> (valueForChoice (9, 15.0f)); // "Phrase"
    words[23 + 7] = std::bit_cast<std::int32_t> (0.5f);
    words[23 + 11] = std::bit_cast<std::int32_t> (0.5f);
    words[124] = std::bit_cast<std::int32_t> (1.0f);
    words[125] = static_cast<std::int32_t> (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        auto* bytes = reinterpret_cast<std::uint8_t*> (words.data() + 126 + 6 * i);
        const double position = notes[i].first, length = 0.1;
        std::memcpy (bytes, &position, 8);
        std::memcpy (bytes + 8, &length, 8);
        bytes[16] = midi_status::noteOn;
        bytes[17] = static_cast<std::uint8_t> (notes[i].second);
        bytes[18] = 64;
    }
    std::vector<std::uint8_t> record (words.size() * 4);
    std::memcpy (record.data(), words.data(), record.size());
    return record;
}

class EngineArpeggiator : public testing::Test
{
protected:
    void SetUp() override
    {
        ArchiveWriter archive = makeEngineArchive ({ sinePatch (1).build() });
        BankWriter phrases (contentKindPhrase);
        phrases.addItem ("Fifth and octave", "", phraseRecord ({ { 0.0, 67 }, { 0.5, 72 } }));
        archive.addEntry (BankWriter::entryName ("Banks", 1, "Phrases"), phrases.build());
        harness = std::make_unique<EngineHarness> (archive, EngineHarness::Settings { arpeggioRate, 256 });
        harness->loadContent();
        ASSERT_TRUE (harness->loadPatch (sinePatch (1).build()));
        harness->loadContent();
        harness->engine().setTempo (120.0, 120.0 / (arpeggioRate * 60.0), 4.0, 0.0, 0.0, 0);
    }

    std::unique_ptr<EngineHarness> harness;
};

TEST_F (EngineArpeggiator, PlaysTheHeldNotesInTurnOnTheHostTempo)
{
    Morrow& engine = harness->engine();
    engine.setParameter (GlobalParameterId::arpeggiatorMode, valueForChoice (0, 15.0f)); // "Up"
    engine.setParameter (GlobalParameterId::arpeggiatorRate, valueForChoice (10, 20.0f)); // one beat per step
    engine.setParameter (GlobalParameterId::arpeggiatorGate, 0.3f); // gate
    engine.setParameter (GlobalParameterId::arpeggiatorOn, 1.0f); // on
    harness->render (512);
    harness->midi ({ midi_status::noteOn, 60, 100 });
    harness->midi ({ midi_status::noteOn, 64, 100 });
    const auto out = renderLeft (*harness, static_cast<int> (6 * samplesPerBeat));
    for (int step = 0; step < 6; ++step)
    {
        SCOPED_TRACE (step);
        const long from = static_cast<long> (step * samplesPerBeat) + 2000;
        const int expected = step % 2 == 0 ? 60 : 64, other = step % 2 == 0 ? 64 : 60;
        const double heard = amplitudeAt (out, keyFrequency (expected), from, 4096);
        EXPECT_GT (heard, 0.01);
        EXPECT_GT (heard, 2.0 * amplitudeAt (out, keyFrequency (other), from, 4096));
    }
    EXPECT_TRUE (MorrowProbe (engine).arpeggiator().isRunning());

    // Released, the pattern stops and the voices die away.
    harness->midi ({ midi_status::noteOff, 60, 0 });
    harness->midi ({ midi_status::noteOff, 64, 0 });
    renderLeft (*harness, 4 * 44100);
    EXPECT_FALSE (MorrowProbe (engine).arpeggiator().isRunning());
    const auto tail = renderLeft (*harness, 4096);
    EXPECT_LT (*std::max_element (tail.begin(), tail.end()), 1e-3f);
}

TEST_F (EngineArpeggiator, PhraseFromTheContentPlaysOntoTheHeldNote)
{
    Morrow& engine = harness->engine();
    engine.audioThreadMark().forget(); // the phrase is chosen on the message thread
    engine.setParameter (GlobalParameterId::phraseBank, valueForChoice (1, 128.0f)); // phrase bank 1
    engine.setParameter (GlobalParameterId::phraseItem, valueForChoice (0, 128.0f)); // its first phrase
    engine.setParameter (GlobalParameterId::arpeggiatorRate,
                         valueForChoice (10, 20.0f)); // one beat per step (a phrase does not set the rate)
    engine.setParameter (GlobalParameterId::arpeggiatorOn, 1.0f); // on
    harness->render (512);
    EXPECT_NE (MorrowProbe (engine).arpeggiator().mode(), 0);
    harness->midi ({ midi_status::noteOn, 62, 100 });
    const auto out = renderLeft (*harness, static_cast<int> (4 * samplesPerBeat));
    // One phrase unit is four beats: a fifth above the held note at once, its octave two beats later.
    EXPECT_GT (amplitudeAt (out, keyFrequency (69), 2000, 4096), 0.01);
    EXPECT_GT (amplitudeAt (out, keyFrequency (74), static_cast<long> (2 * samplesPerBeat) + 2000, 4096), 0.01);
    EXPECT_LT (amplitudeAt (out, keyFrequency (62), 2000, 4096), 0.002); // the held note itself is taken
}
} // namespace

namespace
{
// A drawbar patch on a small tone-wheel table: every drawbar at level 4, single-trigger loud percussion.
ArchiveWriter organArchive (std::vector<std::uint8_t>& patchImage)
{
    std::vector<std::vector<std::int16_t>> wheels;
    for (int k = 0; k < 12; ++k)
    {
        std::vector<std::int16_t> wave (8 * 4096);
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<std::int16_t> (9000.0 * std::sin (0.0015 * static_cast<double> ((i / 8) << (i % 8))));
        wheels.push_back (wave);
    }
    BankWriter organs (contentKindDrawbar);
    organs.addItem ("Wheels", "", makeToneWheelTable (0.0f, wheels));

    PatchImageBuilder patch;
    patch.name ("Organ").global (GlobalParameterId::volume, 0.5f);
    const int record = patch.addPart ("Organ");
    patch
        .part (record, PartParameterId::elementType, 1.5f / 15.9f) // Drawbar kind
        .part (record, PartParameterId::mute, 0.0f)
        .part (record, PartParameterId::kindBank, 21.5f / 128.9f) // bank 21
        .part (record, PartParameterId::kindItem, 0.5f / 128.9f)
        .part (record, storedIdOf (PartDispatchId::percussionTrigger), 0.5f / 3.9f) // "Perc Trig" single
        .part (record, storedIdOf (PartDispatchId::percussion), 1.0f) // "Percussion"
        .part (record, storedIdOf (PartDispatchId::percussionLevel), 1.0f) // "Perc Level" loud
        .part (record, storedIdOf (PartDispatchId::percussionDecay), 0.5f) // "Perc Decay"
        .part (record, PartParameterId::outputLevel, 0.7f);
    for (int id = storedIdOf (PartDispatchId::drawbarFirst); id <= storedIdOf (PartDispatchId::drawbarLast); ++id)
        patch.part (record, id, 4.5f / 8.9f);
    patchImage = patch.build();

    ArchiveWriter archive = makeEngineArchive ({ patchImage });
    archive.addEntry (BankWriter::entryName ("Banks", 21, "Organs"), organs.build());
    return archive;
}

const MorrowVoice* soundingOrganVoice (const Morrow& engine, float note)
{
    for (int i = 0; i < Morrow::voiceCount; ++i)
    {
        const MorrowVoice& v = MorrowProbe (engine).voice (i);
        if (v.state == voice_state::sounding && v.renderKind == voice_kind::drawbar && v.notePitch.note == note)
            return &v;
    }
    return nullptr;
}
} // namespace

TEST (EngineOrganVoices, GetTheOrganSettingAndTheHeldNotesPercussion)
{
    std::vector<std::uint8_t> image;
    EngineHarness h (organArchive (image), EngineHarness::Settings { arpeggioRate, 256 });
    h.loadContent();
    ASSERT_TRUE (h.loadPatch (image));
    h.loadContent();
    Morrow& engine = h.engine();
    engine.setParameter (GlobalParameterId::organSetting, 0.5f); // halves folded footages

    h.midi ({ midi_status::noteOn, 60, 100 });
    h.render (8192);
    const MorrowVoice* first = soundingOrganVoice (engine, 0.0f);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->kinds.organ.foldShift, 1);
    const float full = 12000.0f;
    EXPECT_LT (first->kinds.organ.percussionLevel, full); // decaying

    // A second key while the first is held takes the decaying percussion over instead of restarting it.
    h.midi ({ midi_status::noteOn, 64, 100 });
    h.render (2048);
    const MorrowVoice* second = soundingOrganVoice (engine, 4.0f);
    ASSERT_NE (second, nullptr);
    EXPECT_NEAR (second->kinds.organ.percussionLevel, first->kinds.organ.percussionLevel,
                 0.01f * first->kinds.organ.percussionLevel);

    // With nothing held the percussion starts again at its full level; another organ setting, no halving.
    h.midi ({ midi_status::noteOff, 60, 0 });
    h.midi ({ midi_status::noteOff, 64, 0 });
    h.render (44100);
    engine.setParameter (GlobalParameterId::organSetting, 1.0f);
    h.midi ({ midi_status::noteOn, 67, 100 });
    h.render (32);
    const MorrowVoice* third = soundingOrganVoice (engine, 7.0f);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->kinds.organ.foldShift, 0);
    EXPECT_GT (third->kinds.organ.percussionLevel, 0.9f * full);
}
