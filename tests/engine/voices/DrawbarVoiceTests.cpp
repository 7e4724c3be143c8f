// The drawbar organ voice: pitch by key, each footage at its ratio, drawbar ramps, and silence for
// tone-wheel tables that a note would read outside of.
#include "content/writer/BankWriter.h"
#include "engine/PartDispatchId.h"
#include "engine/ContentItemKey.h"
#include "tests/engine/voices/SynthMeasure.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

using namespace voice_test;
using namespace synth_measure;

namespace
{
constexpr int organBank = 21;
constexpr int waveFrames = 22050; // one wave per note class: 0.5 s of frames at 44.1 kHz

// Cycles of column 0 (MIDI note 24 + class) in one wave: the nearest whole number, so the wave loops.
int cyclesOf (int noteClass)
{
    const double f = 440.0 * std::pow (2.0, (24 + noteClass - 69) / 12.0);
    return static_cast<int> (std::lround (f * waveFrames / rate));
}

// The frequency the table holds for a MIDI note (column c of class k holds note 12 (c + 2) + k).
double tableFrequency (int note)
{
    const int k = note % 12;
    const int column = note / 12 - 2;
    return cyclesOf (k) * rate / waveFrames * std::pow (2.0, column);
}

Bytes toneWheelItem()
{
    std::vector<std::vector<std::int16_t>> waves;
    for (int k = 0; k < 12; ++k)
    {
        std::vector<std::int16_t> wave (static_cast<std::size_t> (waveFrames) * 8);
        for (int i = 0; i < waveFrames; ++i)
            for (int c = 0; c < 8; ++c)
            {
                const double cycles = static_cast<double> (cyclesOf (k)) * std::pow (2.0, c);
                wave[static_cast<std::size_t> (8 * i + c)] = static_cast<std::int16_t> (
                    std::lround (12000.0 * std::sin (2.0 * std::numbers::pi * cycles * i / waveFrames)));
            }
        waves.push_back (std::move (wave));
    }
    return makeToneWheelTable (0.0f, waves);
}

VoiceRig::Entries organEntries (const std::function<void (Bytes&)>& damage = {})
{
    Bytes item = toneWheelItem();
    if (damage)
        damage (item);
    BankWriter bank (contentKindDrawbar);
    bank.addItem ("Wheels", "", item);
    return { { BankWriter::entryName ("Banks", organBank, "Organs"), bank.build() } };
}

// Drawbar ids in the part's order: "16", "5 1/3", "8", "4", "2 2/3", "2", "1 3/5", "1 1/3", "1".
constexpr int drawbarIds[9] = { 25, 26, 27, 28, 29, 30, 31, 32, 33 };
// Semitones above the played note that each of those footages sounds.
constexpr int footageSemitones[9] = { -12, 7, 0, 12, 19, 24, 28, 31, 36 };

void makeOrganPart (VoiceRig& rig, const std::vector<int>& levels)
{
    rig.set (PartParameterId::elementType, valueFor (MorrowElement::drawbarKind, 15.9f));
    rig.set (PartParameterId::kindBank, valueFor (organBank, 128.9f));
    rig.set (PartParameterId::kindItem, valueFor (0, 128.9f));
    rig.set (storedIdOf (PartDispatchId::percussion), 0.0f); // "Percussion" off
    rig.set (storedIdOf (PartDispatchId::keyClick), 0.0f); // "Key Click" 0
    rig.set (PartParameterId::pitchKeytrack, 0.5f); // "Pitch Keytrack" 1
    for (int i = 0; i < 9; ++i)
        rig.set (drawbarIds[i], valueFor (levels[static_cast<std::size_t> (i)], 8.9f));
}

std::vector<int> only (int drawbar, int level = 8)
{
    std::vector<int> levels (9, 0);
    levels[static_cast<std::size_t> (drawbar)] = level;
    return levels;
}

TEST (DrawbarVoice, SoundsAtTheKeyPitch)
{
    const auto entries = organEntries();
    for (int key : { 41, 60, 76 })
    {
        SCOPED_TRACE (key);
        VoiceRig rig (static_cast<float> (rate), 0, entries);
        makeOrganPart (rig, only (2));
        ASSERT_TRUE (rig.loadWaveItem());
        ASSERT_TRUE (rig.play (key, 100));
        EXPECT_EQ (rig.voice.renderKind, voice_kind::drawbar);
        const auto out = channel (rig.render (24000), 0);
        const double f = measurePitch (out, tableFrequency (key), rate, 4000, 8192, 8192);
        EXPECT_NEAR (centsBetween (f, tableFrequency (key)), 0.0, 1.0);
    }
}

TEST (DrawbarVoice, EachFootageSoundsAtItsRatio)
{
    const auto entries = organEntries();
    const int key = 60;
    double reference = 0.0;
    for (int i : { 2, 0, 1, 3, 4, 5, 6, 7, 8 }) // the 8' first: the reference level
    {
        SCOPED_TRACE (drawbarIds[i]);
        VoiceRig rig (static_cast<float> (rate), 0, entries);
        makeOrganPart (rig, only (i));
        ASSERT_TRUE (rig.loadWaveItem());
        ASSERT_TRUE (rig.play (key, 100));
        const auto out = channel (rig.render (4000 + 16384), 0);
        const double own = toneAmplitude (out, tableFrequency (key + footageSemitones[i]), rate, 4000, 16384);
        if (i == 2)
            reference = own;
        EXPECT_NEAR (decibels (own / reference), 0.0, 1.0);
        for (int j = 0; j < 9; ++j)
        {
            if (j != i)
            {
                const double other = toneAmplitude (out, tableFrequency (key + footageSemitones[j]), rate, 4000, 16384);
                EXPECT_LT (decibels (other / own), -40.0) << "energy at footage " << drawbarIds[j];
            }
        }
    }
}

TEST (DrawbarVoice, HighNotesFoldFootagesIntoTheSixteen)
{
    // Above note 114 every footage of the note row lands in the 16' register, an octave below the note.
    const auto entries = organEntries();
    VoiceRig rig (static_cast<float> (rate), 0, entries);
    makeOrganPart (rig, { 0, 0, 8, 8, 0, 8, 0, 0, 8 });
    ASSERT_TRUE (rig.loadWaveItem());
    ASSERT_TRUE (rig.play (116, 100));
    const int* target = rig.voice.kinds.organ.target;
    EXPECT_EQ (target[0], 4 * (32 * 64 + 200));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ (target[r], 0);
}

TEST (DrawbarVoice, DrawbarChangeRampsOneStepPerSample)
{
    const auto entries = organEntries();
    VoiceRig rig (static_cast<float> (rate), 0, entries);
    makeOrganPart (rig, only (2, 1));
    ASSERT_TRUE (rig.loadWaveItem());
    ASSERT_TRUE (rig.play (60, 100));
    rig.render (256, 64);
    EXPECT_EQ (rig.voice.kinds.organ.current[1], 232);
    rig.set (storedIdOf (PartDispatchId::drawbarFirst) + 2,
             valueFor (2, 8.9f)); // the third drawbar, 8' from level 1 (232) to level 2 (328)
    // The render calls move the ramp index round the registers; register 1 then climbs 64 per call.
    int calls = 0;
    while (rig.voice.kinds.organ.current[1] != 328 && calls < 40)
    {
        const int before = rig.voice.kinds.organ.current[1];
        rig.render (64, 64);
        EXPECT_LE (rig.voice.kinds.organ.current[1] - before, 64);
        ++calls;
    }
    EXPECT_EQ (rig.voice.kinds.organ.current[1], 328);
    EXPECT_GE (calls, 2);
}

TEST (DrawbarVoice, DamagedToneWheelTablePlaysSilence)
{
    struct Damage
    {
        const char* what;
        int key;
        std::function<void (Bytes&)> apply;
    };
    const Damage damages[] = {
        { "cut short", 60, [] (Bytes& b) { b.resize (b.size() - 40); } },
        { "start beyond the item", 60,
          [] (Bytes& b)
          {
              const std::int32_t s = 1 << 29;
              std::memcpy (b.data() + 16, &s, 4);
          } },
        { "odd wave length", 60,
          [] (Bytes& b)
          {
              const std::int32_t l = 13;
              std::memcpy (b.data() + 64, &l, 4);
          } },
        { "tuning not a number", 60,
          [] (Bytes& b)
          {
              const float t = std::nanf ("");
              std::memcpy (b.data() + 4, &t, 4);
          } },
        // Class C pointed at the last wave: the top note with percussion reads past the item's end.
        { "top note past the end", 120,
          [] (Bytes& b)
          {
              std::memcpy (b.data() + 16, b.data() + 16 + 44, 4);
              std::memcpy (b.data() + 64, b.data() + 64 + 44, 4);
          } },
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE (d.what);
        VoiceRig rig (static_cast<float> (rate), 0, organEntries (d.apply));
        makeOrganPart (rig, std::vector<int> (9, 8));
        rig.set (storedIdOf (PartDispatchId::percussion), 1.0f); // "Percussion" on
        rig.loadWaveItem();
        rig.play (d.key, 100);
        const auto out = rig.render (4096);
        EXPECT_EQ (peak (channel (out, 0), 0, 4096), 0.0f);
        EXPECT_EQ (rig.voice.kinds.organ.data, nullptr);
    }

    // The last case's table is sound for a note whose taps stay inside it: without percussion the top
    // note's fourth column is folded away and nothing reads past the end.
    VoiceRig rig (static_cast<float> (rate), 0, organEntries (damages[4].apply));
    makeOrganPart (rig, std::vector<int> (9, 8));
    ASSERT_TRUE (rig.loadWaveItem());
    ASSERT_TRUE (rig.play (120, 100));
    EXPECT_GT (peak (channel (rig.render (4096), 0), 0, 4096), 0.01f);
}
} // namespace
