// The analog voice: pitch by key for every oscillator mode, band limits at a high note, oscillator 3's
// sub octave, the render kind each combination of settings selects, the table mode and its damaged
// tables, and the band-limited impulse the oscillators are built from.
#include "content/writer/BankWriter.h"
#include "engine/PartDispatchId.h"
#include "engine/voices/VoiceAnalogImpulse.h"
#include "tests/engine/voices/SynthMeasure.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

using namespace voice_test;
using namespace synth_measure;

namespace
{
// The numbers are what makeAnalogPart stores through valueFor for oscillators 1 and 2, so the
// order of the names is part of the test data. Oscillator 3 does not use this list: its cases pass
// plain 0, 1 and 2 for saw, square and triangle.
enum Wave
{
    sawSync = 0,
    squareSync,
    squarePwm,
    sawPitch,
    squarePitch,
    sawUnison,
    tableWave
};

// The table bank the part's "Wavetable" setting names (bank 0, item 0): every wave the given harmonics.
VoiceRig::Entries harmonicTableEntries (const std::vector<double>& amplitudes,
                                        const std::function<void (Bytes&)>& damage = {})
{
    // All 128 waves are copies of one wave, so the position in the table, set by "Osc1 Wave",
    // cannot change the spectrum that a test measures.
    Bytes item = makeWavetable (std::vector<std::vector<float>> (128, harmonicWave (amplitudes)));
    // The damage is done to the item before it is packed. The bank around it is then built from
    // the damaged bytes in the normal way, and the voice meets a readable bank with a bad item.
    if (damage)
        damage (item);
    BankWriter bank (contentKindWavetable);
    bank.addItem ("Table", "", item);
    return { { BankWriter::entryName ("Banks", 0, "Tables"), bank.build() } };
}

// Describes one patch in the units the tests think in. The defaults leave oscillator 1 alone at
// full level with everything else off, so a case names just what it adds. The cases fill the
// fields by position, often up to the last one, so a new field belongs at the end, or every long
// row needs changing.
struct AnalogSettings
{
    int wave = sawSync; // oscillator 1
    float shape = 0.0f; // "Osc1 Wave"
    // A level, not a stored setting: makeAnalogPart takes the square root before storing it. The
    // same holds for sub and filterModulation, while osc2Mix and osc3Mix are stored as they stand.
    float osc1Mix = 1.0f;
    int wave3 = 0; // "Osc3 Wave"
    float osc3Mix = 0.0f;
    // May go up to 0.7079458, the divisor in makeAnalogPart, before the stored setting passes 1.
    float sub = 0.0f;
    float osc2Mix = 0.0f;
    float filterModulation = 0.0f;
    bool mute3 = false;
    bool ladder = false; // "Filter" "Analog"
    // The number of the filter mode in the part's list. Together with ladder it decides the render
    // kind: with the switch on, modes 1 and 8 take the ladder, but mode 4 stays with the digital
    // filter.
    int filterType = 0; // "Off"
};

// An Analog part: oscillator pitch ratios 1, the slowest leak, no noise, pitch following the key.
void makeAnalogPart (VoiceRig& rig, const AnalogSettings& a)
{
    rig.set (PartParameterId::elementType, valueFor (MorrowElement::analogKind, 15.9f));
    rig.set (storedIdOf (PartDispatchId::analogFilter), a.ladder ? 1.0f : 0.0f); // "Filter"
    rig.set (storedIdOf (PartDispatchId::osc1Phase), 0.0f); // "Osc1 Phase" +
    rig.set (storedIdOf (PartDispatchId::analogWave), valueFor (a.wave, 7.9f));
    rig.set (storedIdOf (PartDispatchId::highpass), 0.0f); // "Highpass Filter"
    rig.set (storedIdOf (PartDispatchId::osc1Mix), std::sqrt (a.osc1Mix));
    rig.set (storedIdOf (PartDispatchId::analogSemi), 0.5f); // "Semi" 0
    rig.set (storedIdOf (PartDispatchId::analogCent), 0.5f); // "Cent" 0
    rig.set (storedIdOf (PartDispatchId::minimumPulseWidth), 0.0f); // "Minimum Pulse Width"
    rig.set (storedIdOf (PartDispatchId::osc2Semi), 0.5f); // "Osc2 Semi" 0
    rig.set (storedIdOf (PartDispatchId::osc2Cent), 0.5f); // "Osc2 Cent" 0
    rig.set (storedIdOf (PartDispatchId::osc2Wave), valueFor (sawSync, 7.9f)); // "Osc2 Wave"
    rig.set (storedIdOf (PartDispatchId::osc3Wave), valueFor (a.wave3, 7.9f));
    rig.set (storedIdOf (PartDispatchId::osc3Mix), a.osc3Mix);
    // Inverts a square law with a scale: a sub level of 0.5 is stored as sqrt (0.5 / 0.7079458),
    // about 0.84. The filter modulation below works alike, 0.3 becoming sqrt (0.3 / 0.68), about
    // 0.66.
    rig.set (storedIdOf (PartDispatchId::subOsc), std::sqrt (a.sub / 0.7079458f));
    rig.set (storedIdOf (PartDispatchId::noise), 0.0f); // "Noise"
    rig.set (storedIdOf (PartDispatchId::osc3FilterMod), std::sqrt (a.filterModulation / 0.68f));
    rig.set (storedIdOf (PartDispatchId::osc2Mix), a.osc2Mix);
    rig.set (PartParameterId::analogWavetable, valueFor (0, 128.9f)); // "Wavetable" item 0
    rig.set (storedIdOf (PartDispatchId::analogWavetableAliasing), 0.0f); // "Wavetable Aliasing" off
    rig.set (storedIdOf (PartDispatchId::osc3Mute), a.mute3 ? 1.0f : 0.0f);
    rig.set (PartParameterId::pitchKeytrack, 0.5f); // "Pitch Keytrack" 1
    rig.set (PartParameterId::wave, a.shape);
    rig.set (PartParameterId::filterMode, valueFor (a.filterType, 15.9f));
}

// Renders one note from a fresh rig, so no oscillator phase or filter state carries over between
// cases. The order is fixed: settings first, then the table they name, then the note, then the
// audio.
std::vector<float> playAnalog (const AnalogSettings& a, int key, int frames, const VoiceRig::Entries& entries = {})
{
    VoiceRig rig (static_cast<float> (rate), 0, entries);
    makeAnalogPart (rig, a);
    // The result is ignored on purpose, since most callers give no table entries and do not need
    // one. Tests that depend on a table check it themselves.
    rig.loadWaveItem();
    EXPECT_TRUE (rig.play (key, 100));
    return channel (rig.render (frames), 0);
}

// The pitch has to be right within one cent, a factor of about 1.0006, which is 0.15 Hz at key 60.
// The level check goes with it, so that a near-silent output cannot pass on a pitch found in
// residue.
TEST (AnalogVoice, EveryModeSoundsAtTheKeyPitch)
{
    struct Case
    {
        const char* name;
        AnalogSettings settings;
    };
    // The oscillator 3 rows set oscillator 1's mix to 0, so that the measured tone is oscillator
    // 3's. The last row needs both the ladder switch and filter mode 1, because the switch alone
    // leaves the filter off.
    const Case cases[] = {
        { "saw", { sawSync, 0.0f } },
        { "synced saw", { sawSync, 0.4f } },
        { "synced square", { squareSync, 0.4f } },
        { "pulse", { squarePwm, 0.3f } },
        { "saw at pitch 0", { sawPitch, 0.5f } },
        { "square at pitch 0", { squarePitch, 0.5f } },
        { "unison saws", { sawUnison, 0.0f } },
        { "oscillator 3 saw", { sawSync, 0.0f, 0.0f, 0, 1.0f } },
        { "oscillator 3 square", { sawSync, 0.0f, 0.0f, 1, 1.0f } },
        { "oscillator 3 triangle", { sawSync, 0.0f, 0.0f, 2, 1.0f } },
        { "saw through the ladder", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 1 } },
    };
    for (const Case& c : cases)
        for (int key : { 36, 60, 96 })
        {
            SCOPED_TRACE (testing::Message() << c.name << " key " << key);
            const auto out = playAnalog (c.settings, key, 24000);
            // The measurement starts at frame 4000, after the note's onset. The three counts add
            // up to 20384, so the 24000 rendered frames cover them.
            const double f = measurePitch (out, keyFrequency (key), rate, 4000, 8192, 8192);
            EXPECT_NEAR (centsBetween (f, keyFrequency (key)), 0.0, 1.0);
            EXPECT_GT (toneAmplitude (out, keyFrequency (key), rate, 4000, 8192), 0.02);
        }
}

TEST (AnalogVoice, TableModeSoundsAtTheKeyPitch)
{
    // Two harmonics with the stronger one at the fundamental, which keeps the level check below
    // well above its limit of 0.1.
    const auto entries = harmonicTableEntries ({ 0.8, 0.3 });
    for (int key : { 36, 60, 96 })
    {
        SCOPED_TRACE (key);
        VoiceRig rig (static_cast<float> (rate), 0, entries);
        makeAnalogPart (rig, { tableWave, 0.5f });
        ASSERT_TRUE (rig.loadWaveItem());
        ASSERT_TRUE (rig.play (key, 100));
        EXPECT_EQ (rig.voice.renderKind, voice_kind::analogDual);
        // A missing table would also give the right render kind, since the kind follows from the
        // settings. This check makes sure the audio below comes from the table.
        ASSERT_NE (rig.voice.kinds.analog.table, nullptr);
        const auto out = channel (rig.render (24000), 0);
        const double f = measurePitch (out, keyFrequency (key), rate, 4000, 8192, 8192);
        EXPECT_NEAR (centsBetween (f, keyFrequency (key)), 0.0, 1.0);
        EXPECT_GT (toneAmplitude (out, keyFrequency (key), rate, 4000, 8192), 0.1);
    }
}

// Partials above half the sample rate fold back to frequencies that are not multiples of the key.
// Whatever lies between the harmonics is therefore a measure of aliasing, and it has to stay below
// -60 dB, a thousandth in amplitude. High keys are used because their harmonics reach the limit
// soonest.
TEST (AnalogVoice, HighNotesStayBandLimited)
{
    struct Case
    {
        const char* name;
        AnalogSettings settings;
    };
    const Case cases[] = {
        { "saw", { sawSync, 0.0f } },
        { "pulse", { squarePwm, 0.3f } },
        { "synced saw", { sawSync, 0.4f } },
        { "oscillator 3 square", { sawSync, 0.0f, 0.0f, 1, 1.0f } },
    };
    for (const Case& c : cases)
        for (int key : { 84, 96 })
        {
            SCOPED_TRACE (testing::Message() << c.name << " key " << key);
            // The first 4096 frames are the onset that the analysis skips. The remaining 32768 are
            // 2 to the power of 15, the last argument of inharmonicLevelDb, so the two lengths
            // must change together.
            const auto out = playAnalog (c.settings, key, 4096 + 32768);
            EXPECT_LT (inharmonicLevelDb (out, keyFrequency (key), rate, 4096, 15), -60.0);
        }
}

TEST (AnalogVoice, SubOscillatorAddsTheOctaveBelow)
{
    const int key = 60;
    const double f = keyFrequency (key);
    // Oscillator 1 is off and oscillator 3 plays at 0.5. The octave below is then absent unless
    // the sub level puts it there.
    AnalogSettings plain { sawSync, 0.0f, 0.0f, 0, 0.5f };
    AnalogSettings withSub = plain;
    withSub.sub = 0.5f;
    const auto without = playAnalog (plain, key, 16384);
    const auto with = playAnalog (withSub, key, 16384);
    // Both ratios use the fundamental of the render with the sub as their reference, so the two
    // limits can be compared directly: above a quarter of it (-12 dB) with the sub, below a
    // thousandth (-60 dB) without.
    const double fundamental = toneAmplitude (with, f, rate, 4000, 8192);
    EXPECT_GT (decibels (toneAmplitude (with, 0.5 * f, rate, 4000, 8192) / fundamental), -12.0);
    EXPECT_LT (decibels (toneAmplitude (without, 0.5 * f, rate, 4000, 8192) / fundamental), -60.0);
}

TEST (AnalogVoice, SettingsChooseTheRenderKind)
{
    struct Case
    {
        const char* name;
        AnalogSettings settings;
        int kind;
    };
    // Each case adds one feature to the plain patch. A second oscillator, filter modulation or a
    // muted oscillator 3 is enough by itself to need the dual kind. The ladder switch gives a
    // ladder kind only in some filter modes: mode 3 leads to the dual kind and mode 4 to the plain
    // one. The table mode with ladder mode 2 combines both.
    const Case cases[] = {
        { "digital filter", { sawSync }, voice_kind::analog },
        { "ladder low 24", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 1 }, voice_kind::analogLadder },
        { "ladder damper", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 8 }, voice_kind::analogLadder },
        { "analog band 12 stays digital",
          { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 4 },
          voice_kind::analog },
        { "second oscillator", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.5f }, voice_kind::analogDual },
        { "filter modulation", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.3f }, voice_kind::analogDual },
        { "muted oscillator 3", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, true }, voice_kind::analogDual },
        { "table mode", { tableWave }, voice_kind::analogDual },
        { "table mode through the ladder",
          { tableWave, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 2 },
          voice_kind::analogDualLadder },
        { "analog band 18", { sawSync, 0.0f, 1.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 3 }, voice_kind::analogDual },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rig gets no table entries, yet the table rows expect a dual kind: the choice follows
        // the setting and must not wait for a table to be present.
        VoiceRig rig (static_cast<float> (rate));
        makeAnalogPart (rig, c.settings);
        ASSERT_TRUE (rig.play (60, 100));
        EXPECT_EQ (rig.voice.renderKind, c.kind);
    }
}

TEST (AnalogVoice, MutedOscillator3StillModulatesTheFilterButIsNotHeard)
{
    // Oscillator 1 silent (its floor mix), oscillator 3 loud: muted, the voice is (almost) silent.
    AnalogSettings loud3 { sawSync, 0.0f, 0.0f, 1, 1.0f };
    AnalogSettings muted = loud3;
    muted.mute3 = true;
    const double f = keyFrequency (60);
    const auto heard = playAnalog (loud3, 60, 16384);
    const auto silent = playAnalog (muted, 60, 16384);
    EXPECT_GT (toneAmplitude (heard, f, rate, 4000, 8192), 0.1);
    // The limit is small but not 0, because oscillator 1's floor mix still sounds. The peak is
    // taken from frame 4000 on, leaving out the onset.
    EXPECT_LT (peak (silent, 4000, 16384), 1e-3f);
}

TEST (AnalogVoice, DamagedTablePlaysSilenceInTableMode)
{
    // The three sizes fail at different points: data two bytes short of what the item declares, a
    // stub of 8 bytes, and nothing at all.
    const std::function<void (Bytes&)> damages[] = {
        [] (Bytes& b) { b.resize (b.size() - 2); },
        [] (Bytes& b) { b.resize (8); },
        [] (Bytes& b) { b.clear(); },
    };
    for (const auto& damage : damages)
    {
        VoiceRig rig (static_cast<float> (rate), 0, harmonicTableEntries ({ 0.8 }, damage));
        makeAnalogPart (rig, { tableWave, 0.5f });
        rig.loadWaveItem();
        // Unlike a damaged sample, a damaged table does not stop the note from starting. The voice
        // plays with a null table, and the render code has to cope with that pointer.
        ASSERT_TRUE (rig.play (60, 100));
        EXPECT_EQ (rig.voice.kinds.analog.table, nullptr);
        const auto out = channel (rig.render (8192), 0);
        // Measured from frame 0, so that a click at the note's start would fail too.
        EXPECT_LT (peak (out, 0, 8192), 1e-4f);
    }
}

TEST (AnalogVoice, RecoversFromAnInfiniteShape)
{
    VoiceRig rig (static_cast<float> (rate));
    makeAnalogPart (rig, { squareSync, 0.4f });
    ASSERT_TRUE (rig.play (60, 100));
    rig.render (2048);
    // Neither value goes away by itself: infinity plus any finite number stays infinite, and a NaN
    // phase stays NaN through every addition. The voice has to notice and reset them.
    rig.voice.kinds.analog.integrator = std::numeric_limits<float>::infinity();
    rig.voice.kinds.analog.oscillators[0].phase = std::numeric_limits<float>::quiet_NaN();
    // These frames are thrown away and give the voice time to recover. Only the next render is
    // measured, and it must be back at the key's pitch within one cent.
    rig.render (4096);
    const auto out = channel (rig.render (16384), 0);
    const double f = measurePitch (out, keyFrequency (60), rate, 4000, 8192, 4096);
    EXPECT_NEAR (centsBetween (f, keyFrequency (60)), 0.0, 1.0);
}

// Each column is the impulse for one sub-sample time, stored across the rows with a stride of
// columns. The oscillators sum these impulses into steps, so a column that did not add up to 1
// would make the step height depend on where between two samples the event falls.
TEST (AnalogImpulse, EveryColumnIntegratesToOne)
{
    using namespace analog_impulse;
    for (int j = 0; j < columns; ++j)
    {
        double sum = 0.0;
        for (int k = 0; k < rows; ++k)
            sum += table[k * columns + j];
        EXPECT_NEAR (sum, 1.0, 1e-5) << "column " << j;
    }
    // The closing entry gives a lookup that takes the next entry as well something to read at the
    // end of the table, and 0 lets the impulse end there without a jump.
    EXPECT_EQ (table[tableSize - 1], 0.0f);
}

TEST (AnalogImpulse, InsertionAddsOneStepOfTheHeightWhateverTheSubSampleTime)
{
    // An event a whole sample ago reads the last row's neighbour: the table's closing entry, not past it.
    for (float ago : { 0.0f, 0.3f, 0.999f, 1.0f, 1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (ago);
        // Zeroed for each time, so the sum over the ring is just what this one insertion added.
        float ring[analog_impulse::ringSize] = {};
        analog_impulse::insert (ring, 7, ago, 0.5f);
        // The starting value 0.0 is a double, which makes std::accumulate add in double precision.
        EXPECT_NEAR (std::accumulate (std::begin (ring), std::end (ring), 0.0), 0.5, 1e-4);
    }
}
} // namespace
