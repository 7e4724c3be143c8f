// The arpeggiator driven the way the engine's renderer drives it: note orders of the classic modes,
// step times to the sample at two tempos, the step sequencer's table, phrase playback onto the held
// notes, ties, folding, swing, and notes released while it runs.
#include "engine/GlobalParameterId.h"
#include "engine/MidiMessageNames.h"
#include "engine/core/Arpeggiator.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

using vantor::test::valueForChoice;

namespace
{
struct Event
{
    long sample;
    int status, data1, data2, extra;
};

// An arpeggiator with a clock: spans of a block at a time, events at the sample they fall on.
class Driver
{
public:
    explicit Driver (double tempo = 120.0, float sampleRate = 44100.0f) : bpm (tempo), rate (sampleRate)
    {
        arp.setSampleRate (rate);
        arp.setTempo (0, bpm, 0.0);
        arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorOn), 1.0f); // on
    }

    double beats (long s) const { return static_cast<double> (s) * bpm / (rate * 60.0); }

    void run (long frames, int block = 256)
    {
        for (long b = 0; b < frames; b += block)
        {
            const int length = static_cast<int> (std::min<long> (block, frames - b));
            int done = 0;
            std::uint8_t bytes[4] = {};
            int gap = arp.samplesToNextEvent (length, beats (sample), bytes);
            for (int guard = 0; gap < length - done && guard < 1000; ++guard)
            {
                done += gap;
                events.push_back ({ sample + done, bytes[0], bytes[1], bytes[2], static_cast<std::int8_t> (bytes[3]) });
                gap = arp.samplesToNextEvent (length - done, beats (sample + done), bytes);
            }
            sample += length;
        }
    }

    bool send (int status, int data1, int data2)
    {
        const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (status), static_cast<std::uint8_t> (data1),
                                        static_cast<std::uint8_t> (data2) };
        return arp.takeInput (bytes, 3);
    }

    std::vector<Event> noteOns() const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.status == midi_status::noteOn && e.data2 > 0)
                out.push_back (e);
        return out;
    }

    std::vector<int> notes() const
    {
        std::vector<int> out;
        for (const Event& e : noteOns())
            out.push_back (e.data1);
        return out;
    }

    // Notes still sounding: note-ons minus note-offs per note.
    std::map<int, int> hanging() const
    {
        std::map<int, int> open;
        for (const Event& e : events)
        {
            if (e.status == midi_status::noteOn && e.data2 > 0)
                ++open[e.data1];
            else if (e.status == midi_status::noteOff || (e.status == midi_status::noteOn && e.data2 == 0))
                --open[e.data1];
        }
        for (auto it = open.begin(); it != open.end();)
            it = it->second == 0 ? open.erase (it) : std::next (it);
        return open;
    }

    double bpm;
    float rate;
    Arpeggiator arp;
    long sample = 0;
    std::vector<Event> events;
};

// Phrase words as a phrase record holds them from word 124 on.
struct PhraseNote
{
    double position, length;
    int status, data1, data2, extra = 0;
};
std::vector<std::int32_t> phraseWords (float length, const std::vector<PhraseNote>& notes, int countOverride = -1)
{
    std::vector<std::int32_t> words (2 + 6 * notes.size());
    words[0] = std::bit_cast<std::int32_t> (length);
    words[1] = countOverride >= 0 ? countOverride : static_cast<int> (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        auto* bytes = reinterpret_cast<std::uint8_t*> (words.data() + 2 + 6 * i);
        std::memcpy (bytes, &notes[i].position, 8);
        std::memcpy (bytes + 8, &notes[i].length, 8);
        bytes[16] = static_cast<std::uint8_t> (notes[i].status);
        bytes[17] = static_cast<std::uint8_t> (notes[i].data1);
        bytes[18] = static_cast<std::uint8_t> (notes[i].data2);
        bytes[19] = static_cast<std::uint8_t> (notes[i].extra);
    }
    return words;
}

constexpr int rateQuarter = 10; // 1 beat per step
constexpr int rateSixteenth = 16; // 0.25 beats per step

TEST (Arpeggiator, ClassicModesPlayTheHeldChordInTheirOrder)
{
    struct Case
    {
        int mode, octaves;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { Arpeggiator::up, 1, { 60, 64, 67, 60, 64, 67 } },
        { Arpeggiator::up, 2, { 60, 64, 67, 72, 76, 79, 60 } },
        { Arpeggiator::down, 1, { 67, 64, 60, 67, 64, 60 } },
        { Arpeggiator::down, 2, { 79, 76, 72, 67, 64, 60, 79 } },
        { Arpeggiator::upAndDown, 1, { 60, 64, 67, 64, 60, 64, 67 } },
        { Arpeggiator::upAndDown, 2, { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60 } },
        { Arpeggiator::asPlayed, 1, { 64, 60, 67, 64, 60, 67 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " octaves " << c.octaves);
        Driver d;
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode), valueForChoice (c.mode, 15.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorOctaves),
                            valueForChoice (c.octaves - 1, 3.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                            valueForChoice (rateSixteenth, 20.0f));
        d.run (1000);
        for (int note : { 64, 60, 67 })
            EXPECT_TRUE (d.send (midi_status::noteOn, note, 100));
        d.run (static_cast<long> (c.expected.size()) * 5512 + 100);
        auto notes = d.notes();
        notes.resize (std::min (notes.size(), c.expected.size()));
        EXPECT_EQ (notes, c.expected);
    }
}

TEST (Arpeggiator, RandomModeStaysOnTheChordWithinItsOctaves)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::random, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorOctaves), valueForChoice (1, 3.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                        valueForChoice (20, 20.0f)); // 1/16 beat per step
    d.send (midi_status::noteOn, 60, 100);
    d.send (midi_status::noteOn, 63, 100);
    d.run (44100);
    const auto notes = d.notes();
    ASSERT_GT (notes.size(), 30u);
    for (int note : notes)
        EXPECT_TRUE (note == 60 || note == 63 || note == 72 || note == 75) << note;
}

TEST (Arpeggiator, StepsLandOnTheirSampleAtTwoTempos)
{
    for (double bpm : { 120.0, 97.0 })
    {
        SCOPED_TRACE (bpm);
        Driver d (bpm);
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                            valueForChoice (Arpeggiator::up, 15.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                            valueForChoice (rateSixteenth, 20.0f)); // 0.25 beats
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorGate), 0.5f); // gate: half a step
        d.run (1000, 250);
        d.send (midi_status::noteOn, 60, 100);
        d.run (200000, 256);
        const double samplesPerBeat = 44100.0 * 60.0 / bpm;
        const double start = d.beats (1000) + 0.001;
        std::vector<long> ons, offs;
        for (const Event& e : d.events)
        {
            if (e.status == midi_status::noteOn)
                ons.push_back (e.sample);
            if (e.status == midi_status::noteOff)
                offs.push_back (e.sample);
        }
        ASSERT_GE (ons.size(), 20u);
        ASSERT_GE (offs.size(), 20u);
        for (int k = 0; k < 20; ++k)
        {
            const double step = start + 0.25 * k;
            EXPECT_EQ (ons[static_cast<std::size_t> (k)], static_cast<long> (std::floor (step * samplesPerBeat)))
                << "step " << k;
            const double off = step + 0.25 * 0.5 + 0.001;
            EXPECT_EQ (offs[static_cast<std::size_t> (k)], static_cast<long> (std::floor (off * samplesPerBeat)))
                << "note-off " << k;
        }
    }
}

TEST (Arpeggiator, StepSequencerPlaysItsTable)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::stepSequence, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorSteps), valueForChoice (4, 16.0f)); // four steps
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateSixteenth, 20.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorTranspose),
                        valueForChoice (24, 48.0f)); // no transpose
    struct Step
    {
        float pitch, velocityScale;
        int expectedOffset, expectedVelocity;
    };
    // Pitch p moves by int(48 p + 0.5) - 24 semitones; velocity scales by 2 v.
    const Step table[] = {
        { 0.5f, 0.5f, 0, 100 }, { 0.75f, 0.25f, 12, 50 }, { 0.25f, 0.5f, -12, 100 }, { 0.5f + 7.0f / 48.0f, 0.6f, 7, 120 }
    };
    for (int k = 0; k < 4; ++k)
    {
        d.arp.setStepField (k, Arpeggiator::StepField::pitch, table[k].pitch);
        d.arp.setStepField (k, Arpeggiator::StepField::velocityScale, table[k].velocityScale);
        d.arp.setStepField (k, Arpeggiator::StepField::gate, 0.5f);
        d.arp.setStepField (k, Arpeggiator::StepField::valueA, static_cast<float> (k + 1) / 126.9f + 1e-4f);
        d.arp.setStepField (k, Arpeggiator::StepField::valueB, static_cast<float> (10 * k) / 126.9f + 1e-4f);
    }
    d.send (midi_status::noteOn, 60, 100);
    d.run (5512 * 8 + 100);
    const auto ons = d.noteOns();
    ASSERT_GE (ons.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (ons[i].data1, 60 + table[i % 4].expectedOffset);
        EXPECT_EQ (ons[i].data2, table[i % 4].expectedVelocity);
    }
    // Each step announces itself and its two values.
    std::vector<int> numbers, valuesA, valuesB;
    for (const Event& e : d.events)
        if (e.status == midi_status::controlChange)
        {
            if (e.data1 == 130)
                numbers.push_back (e.data2);
            if (e.data1 == 128)
                valuesA.push_back (e.data2);
            if (e.data1 == 129)
                valuesB.push_back (e.data2);
        }
    ASSERT_GE (numbers.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (numbers[i], static_cast<int> (i % 4));
        EXPECT_EQ (valuesA[i], static_cast<int> (i % 4) + 1);
        EXPECT_EQ (valuesB[i], 10 * static_cast<int> (i % 4));
    }
}

TEST (Arpeggiator, PhraseMapsOntoTheHeldNotes)
{
    // Time scale 4 x 0.25 = 1 beat per phrase unit; one pass is 1 unit.
    const auto words = phraseWords (1.0f, {
                                              { 0.0, 0.2, midi_status::noteOn, 60, 64 }, // every held note
                                              { 0.25, 0.2, 0x9A, 67, 128 }, // the lowest note + 7, twice as loud
                                              { 0.5, 0.2, 0x9B, 48, 64 }, // the highest note - 12
                                              { 0.75, 0.2, 0x99, 40, 64 }, // note 40 as it is
                                          });
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::phrase, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateSixteenth, 20.0f));
    d.arp.setSequence (words.data(), static_cast<int> (words.size()));
    d.run (1000, 250);
    d.send (midi_status::noteOn, 62, 50);
    d.send (midi_status::noteOn, 65, 60);
    d.run (22050 * 2 + 100);
    const auto ons = d.noteOns();
    ASSERT_GE (ons.size(), 10u);
    const int expected[] = { 62, 65, 69, 53, 40, 62, 65, 69, 53, 40 };
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ (ons[i].data1, expected[i]) << i;
    EXPECT_EQ (ons[0].data2, 50);
    EXPECT_EQ (ons[2].data2, 100);
    // Events at their phrase positions: 0.001 beats after the note-on, then every quarter of a beat.
    const double start = d.beats (1000) + 0.001;
    EXPECT_EQ (ons[2].sample, static_cast<long> (std::floor ((start + 0.25) * 22050.0)));
    EXPECT_EQ (ons[7].sample, static_cast<long> (std::floor ((start + 1.25) * 22050.0)));
    d.send (midi_status::noteOff, 62, 0);
    d.send (midi_status::noteOff, 65, 0);
    d.run (22050);
    EXPECT_TRUE (d.hanging().empty());
}

TEST (Arpeggiator, SwingDelaysOnlyTheOffbeatSixteenthOfAPhrase)
{
    const auto words = phraseWords (
        1.0f, { { 0.0, 0.1, 0x99, 40, 64 }, { 0.25, 0.1, 0x99, 41, 64 }, { 0.5, 0.1, 0x99, 42, 64 } });
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::phrase, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                        valueForChoice (rateSixteenth, 20.0f)); // time scale 1
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorSwing), 0.6f); // swing
    d.arp.setSequence (words.data(), static_cast<int> (words.size()));
    d.run (1000, 250);
    d.send (midi_status::noteOn, 60, 100);
    d.run (22050);
    const auto ons = d.noteOns();
    ASSERT_GE (ons.size(), 3u);
    const double start = d.beats (1000) + 0.001;
    EXPECT_EQ (ons[0].sample, static_cast<long> (std::floor (start * 22050.0)));
    EXPECT_EQ (ons[1].sample, static_cast<long> (std::floor ((start + 0.25 + 0.6 / 12.0) * 22050.0)));
    EXPECT_EQ (ons[2].sample, static_cast<long> (std::floor ((start + 0.5) * 22050.0)));
}

TEST (Arpeggiator, DamagedPhrasesPlayNothing)
{
    const std::vector<PhraseNote> notes = { { 0.0, 0.2, 0x99, 40, 64 } };
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> words;
        int wordCount;
    };
    auto words = phraseWords (1.0f, notes);
    const Case cases[] = {
        { "negative length", phraseWords (-1.0f, notes), 8 },
        { "length not a number", phraseWords (std::nanf (""), notes), 8 },
        { "no length", phraseWords (0.0f, notes), 8 },
        { "more events than the record holds", phraseWords (1.0f, notes, 2), 8 },
        { "more than 1000 events", phraseWords (1.0f, notes, 1001), 8 },
        { "cut header", words, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Driver d;
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                            valueForChoice (Arpeggiator::phrase, 15.0f));
        d.arp.setSequence (c.words.data(), c.wordCount);
        d.run (512);
        EXPECT_TRUE (d.send (midi_status::noteOn, 60, 100)); // consumed, and nothing starts
        d.run (44100);
        EXPECT_FALSE (d.arp.isRunning());
        EXPECT_TRUE (d.noteOns().empty());
    }
}

TEST (Arpeggiator, ReleasedNotesLeaveNothingHanging)
{
    struct Case
    {
        const char* name;
        int mode;
        bool hold;
    };
    for (const Case c : { Case { "up", Arpeggiator::up, false }, Case { "as played held", Arpeggiator::asPlayed, true },
                          Case { "step sequence", Arpeggiator::stepSequence, false } })
    {
        SCOPED_TRACE (c.name);
        Driver d;
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode), valueForChoice (c.mode, 15.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                            valueForChoice (rateSixteenth, 20.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorGate),
                            1.0f); // long notes, still sounding at every release
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorHold), c.hold ? 1.0f : 0.0f);
        for (int k = 0; k < 4; ++k)
            d.arp.setStepField (k, Arpeggiator::StepField::velocityScale, 0.5f);
        d.send (midi_status::noteOn, 60, 100);
        d.send (midi_status::noteOn, 64, 100);
        d.run (7000, 100);
        d.send (midi_status::noteOff, 60, 0);
        d.run (3001, 100);
        d.send (midi_status::noteOn, 67, 90);
        d.run (5000, 128);
        d.send (midi_status::noteOff, 64, 0);
        d.send (midi_status::noteOn, 67, 0);
        if (c.hold)
        {
            d.run (5000);
            EXPECT_TRUE (d.arp.isRunning()); // held notes play on
            d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorHold), 0.0f);
        }
        d.run (20000);
        EXPECT_FALSE (d.arp.isRunning());
        EXPECT_TRUE (d.hanging().empty());
        // The stop restores the expression controller.
        ASSERT_FALSE (d.events.empty());
        EXPECT_EQ (d.events.back().status, midi_status::controlChange);
        EXPECT_EQ (d.events.back().data1, 11);
        EXPECT_EQ (d.events.back().data2, 127);
    }
}

TEST (Arpeggiator, RepeatedNoteWithALongGateTies)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::up, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateSixteenth, 20.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorGate), 1.0f); // each note longer than its step
    d.send (midi_status::noteOn, 60, 100);
    d.run (5512 * 6);
    EXPECT_EQ (d.notes(), std::vector<int> { 60 });
    d.send (midi_status::noteOff, 60, 0);
    d.run (10000);
    EXPECT_TRUE (d.hanging().empty());
}

TEST (Arpeggiator, NotesFoldBackIntoTheMidiRange)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::up, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorOctaves),
                        valueForChoice (3, 3.0f)); // four octaves
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateSixteenth, 20.0f));
    d.send (midi_status::noteOn, 100, 100);
    d.run (5512 * 4);
    // 100, 112, then 124 and 136 folds to 116 + (136 - 116) mod 12 = 124.
    EXPECT_EQ (d.notes(), (std::vector<int> { 100, 112, 124, 124 }));
}

TEST (Arpeggiator, SeventeenthHeldNoteIsIgnored)
{
    Driver d;
    for (int note = 40; note < 57; ++note)
        d.send (midi_status::noteOn, note, 100);
    EXPECT_EQ (d.arp.heldCount(), Arpeggiator::heldCapacity);
}

TEST (Arpeggiator, RateChangeKeepsTheGrid)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                        valueForChoice (Arpeggiator::up, 15.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateQuarter, 20.0f));
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorGate), 0.2f);
    d.send (midi_status::noteOn, 60, 100);
    d.run (30000);
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate), valueForChoice (rateSixteenth, 20.0f));
    d.run (60000);
    const auto ons = d.noteOns();
    ASSERT_GE (ons.size(), 6u);
    // After the change, steps fall a quarter of a beat apart on the grid of the first note.
    const double start = 0.001;
    for (std::size_t i = 2; i < ons.size(); ++i)
    {
        const double beat = d.beats (ons[i].sample) - start;
        const double grid = std::round (beat / 0.25) * 0.25;
        EXPECT_NEAR (beat, grid, 2.0 / 22050.0) << i;
    }
}

TEST (Arpeggiator, BadTempoNeitherStallsNorFloods)
{
    for (double bad : { 0.0, -120.0, std::nan (""), HUGE_VAL, 1.0e9 })
    {
        SCOPED_TRACE (bad);
        Driver d;
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorMode),
                            valueForChoice (Arpeggiator::up, 15.0f));
        d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorRate),
                            valueForChoice (rateSixteenth, 20.0f));
        d.send (midi_status::noteOn, 60, 100);
        d.arp.setTempo (0, bad, 0.0);
        d.run (5512 * 8);
        // The last good tempo (120 bpm) keeps its steps: eight of them, one every 5512.5 samples.
        EXPECT_EQ (d.noteOns().size(), 8u);
    }
}

TEST (Arpeggiator, OffSwitchPassesNotesThrough)
{
    Driver d;
    d.arp.setParameter (arpeggiatorSettingOf (GlobalParameterId::arpeggiatorOn), 0.0f);
    EXPECT_FALSE (d.send (midi_status::noteOn, 60, 100));
    EXPECT_FALSE (d.send (midi_status::noteOff, 60, 0));
    d.run (10000);
    EXPECT_TRUE (d.noteOns().empty());
    // Other channels and messages are never taken.
    Driver on;
    EXPECT_FALSE (on.send (0x91, 60, 100));
    EXPECT_FALSE (on.send (midi_status::pitchBend, 0, 64));
    EXPECT_TRUE (on.send (midi_status::noteOn, 60, 100));
}
} // namespace
