// The wavetable voice: pitch by key for one and for stacked oscillators, band limits at a high note,
// wave choice by the timbre value, silence for damaged tables, and the unison destinations a slot moves.
#include "content/writer/BankWriter.h"
#include "engine/PartDispatchId.h"
#include "engine/ContentItemKey.h"
#include "dsp/common/Random.h"
#include "tests/engine/voices/SynthMeasure.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace voice_test;
using namespace synth_measure;

namespace
{
VoiceRig::Entries tableEntries (const std::function<std::vector<float> (int)>& waveOf,
                                const std::function<void (Bytes&)>& damage = {})
{
    std::vector<std::vector<float>> waves;
    for (int w = 0; w < 128; ++w)
        waves.push_back (waveOf (w));
    Bytes item = makeWavetable (waves);
    if (damage)
        damage (item);
    BankWriter bank (contentKindWavetable);
    bank.addItem ("Table", "", item);
    return { { BankWriter::entryName ("Banks", tableBank, "Tables"), bank.build() } };
}

// A Wavetable part on the rig's table: no second oscillator, no unison spread or detune, no random
// phase, table step 1, no sample mask, pitch following the key.
void makeWavetablePart (VoiceRig& rig, int oscillatorChoice, float timbre = 0.0f)
{
    rig.set (PartParameterId::elementType, valueFor (MorrowElement::wavetableKind, 15.9f));
    rig.set (PartParameterId::kindBank, valueFor (tableBank, 128.9f));
    rig.set (PartParameterId::kindItem, valueFor (0, 128.9f));
    rig.set (storedIdOf (PartDispatchId::waveStep), 0.0f); // table step 1
    rig.set (storedIdOf (PartDispatchId::wavetableSemi), 0.5f); // "Semi" 0
    rig.set (storedIdOf (PartDispatchId::wavetableCent), 0.5f); // "Cent" 0
    rig.set (storedIdOf (PartDispatchId::wavetableAliasing), 0.0f); // "Wavetable Aliasing" off
    rig.set (storedIdOf (PartDispatchId::wavetableOsc2Wave), 0.0f); // "Osc2 Wave" saw
    rig.set (storedIdOf (PartDispatchId::wavetableOsc2Mix), 0.0f); // "Osc2 Mix" 0
    rig.set (storedIdOf (PartDispatchId::oscillatorCount), valueFor (oscillatorChoice, 5.9f));
    rig.set (storedIdOf (PartDispatchId::spread), 0.0f); // "Spread"
    rig.set (storedIdOf (PartDispatchId::detune), 0.0f); // "Detune"
    rig.set (storedIdOf (PartDispatchId::focus), 0.0f); // "Focus"
    rig.set (storedIdOf (PartDispatchId::voicing), 0.0f); // "Voicing" +0
    rig.set (storedIdOf (PartDispatchId::randomPhase), 0.0f); // "Random Phase"
    rig.set (PartParameterId::pitchKeytrack, 0.5f); // "Pitch Keytrack" 1
    rig.set (PartParameterId::wave, timbre);
}

TEST (WavetableVoice, SoundsAtTheKeyPitch)
{
    const auto entries = tableEntries ([] (int) { return harmonicWave ({ 0.8, 0.3, 0.1 }); });
    struct Case
    {
        int oscillatorChoice;
        int kind;
    };
    for (const Case c : { Case { 0, voice_kind::wavetableSingle }, Case { 2, voice_kind::wavetableStacked } })
    {
        for (int key : { 36, 60, 96 })
        {
            SCOPED_TRACE (testing::Message() << "kind " << c.kind << " key " << key);
            VoiceRig rig (static_cast<float> (rate), 0, entries);
            makeWavetablePart (rig, c.oscillatorChoice);
            ASSERT_TRUE (rig.loadWaveItem());
            ASSERT_TRUE (rig.play (key, 100));
            EXPECT_EQ (rig.voice.renderKind, c.kind);
            const auto out = channel (rig.render (24000), 0);
            const double f = measurePitch (out, keyFrequency (key), rate, 4000, 8192, 8192);
            EXPECT_NEAR (centsBetween (f, keyFrequency (key)), 0.0, 1.0);
            EXPECT_GT (toneAmplitude (out, keyFrequency (key), rate, 4000, 8192), 0.05);
        }
    }
}

TEST (WavetableVoice, HighNotesStayBandLimited)
{
    // The mip level keeps every harmonic of the table below half the sample rate. (Higher, where a
    // level has 32 samples or fewer per cycle, the linear interpolation's images of the upper harmonics
    // come back above -60 dB: about -56 dB at key 96 and -43 dB at key 103 for this wave.)
    const auto entries = tableEntries ([] (int) { return harmonicWave ({ 0.8, 0.3, 0.1 }); });
    for (int key : { 80, 84, 88 })
    {
        SCOPED_TRACE (key);
        VoiceRig rig (static_cast<float> (rate), 0, entries);
        makeWavetablePart (rig, 0);
        ASSERT_TRUE (rig.loadWaveItem());
        ASSERT_TRUE (rig.play (key, 100));
        const auto out = channel (rig.render (4096 + 32768), 0);
        EXPECT_LT (inharmonicLevelDb (out, keyFrequency (key), rate, 4096, 15), -60.0);
    }
}

TEST (WavetableVoice, TimbreChoosesTheWave)
{
    // Waves 0-63 hold the fundamental, waves 64-127 the octave; a timbre value of 1 reads wave 127.
    const auto entries = tableEntries (
        [] (int w) {
            return w < 64 ? harmonicWave ({ 0.8 }) : harmonicWave ({ 0.0, 0.8 });
        });
    struct Case
    {
        float timbre;
        double octaveOverFundamentalDb;
        bool above;
    };
    for (const Case c : { Case { 0.25f, -40.0, false }, Case { 0.75f, 40.0, true }, Case { 1.0f, 40.0, true } })
    {
        SCOPED_TRACE (c.timbre);
        VoiceRig rig (static_cast<float> (rate), 0, entries);
        makeWavetablePart (rig, 0, c.timbre);
        ASSERT_TRUE (rig.loadWaveItem());
        ASSERT_TRUE (rig.play (60, 100));
        const auto out = channel (rig.render (16384), 0);
        const double f = keyFrequency (60);
        const double db = decibels (toneAmplitude (out, 2.0 * f, rate, 4000, 8192)
                                    / toneAmplitude (out, f, rate, 4000, 8192));
        if (c.above)
            EXPECT_GT (db, c.octaveOverFundamentalDb);
        else
            EXPECT_LT (db, c.octaveOverFundamentalDb);
    }
}

TEST (WavetableVoice, DamagedTablePlaysSilence)
{
    const std::function<void (Bytes&)> damages[] = {
        [] (Bytes& b) { b.resize (b.size() - 2); },
        [] (Bytes& b) { b.resize (8); },
        [] (Bytes& b) { b.clear(); },
    };
    for (const auto& damage : damages)
    {
        VoiceRig rig (static_cast<float> (rate), 0, tableEntries ([] (int) { return harmonicWave ({ 0.8 }); }, damage));
        makeWavetablePart (rig, 2);
        rig.loadWaveItem();
        ASSERT_TRUE (rig.play (60, 100));
        EXPECT_EQ (rig.voice.kinds.wavetable.table, nullptr);
        const auto out = rig.render (8192);
        // Only the second oscillator's floor mix (1e-8) remains: below -120 dB.
        EXPECT_LT (peak (channel (out, 0), 0, 8192), 1e-6f);
        EXPECT_LT (peak (channel (out, 1), 0, 8192), 1e-6f);
    }
}

TEST (WavetableVoice, SecondOscillatorSoundsWithoutATable)
{
    VoiceRig rig (static_cast<float> (rate), 0,
                  tableEntries ([] (int) { return harmonicWave ({ 0.8 }); }, [] (Bytes& b) { b.clear(); }));
    makeWavetablePart (rig, 0);
    rig.set (storedIdOf (PartDispatchId::wavetableOsc2Mix), 1.0f); // "Osc2 Mix" 1: the second oscillator alone
    rig.loadWaveItem();
    ASSERT_TRUE (rig.play (60, 100));
    const auto out = channel (rig.render (24000), 0);
    const double f = measurePitch (out, keyFrequency (60), rate, 4000, 8192, 8192);
    EXPECT_NEAR (centsBetween (f, keyFrequency (60)), 0.0, 1.0);
}

// A slot on "Wavetable Spread" moves the stacked oscillators' stereo spread. A sample note on the same record
// before keeps adding into the destination, which nothing reads then; the wavetable note after it must start
// from the part's spread all the same, and sound as it does on a voice that never played before.
TEST (WavetableVoice, SpreadFedDuringASampleNoteDoesNotCarryIntoTheNextWavetableNote)
{
    const auto entries = tableEntries ([] (int) { return harmonicWave ({ 0.8, 0.3, 0.1 }); });
    VoiceRig reused (static_cast<float> (rate), 0, entries);
    VoiceRig fresh (static_cast<float> (rate), 0, entries);
    for (auto* r : { &reused, &fresh })
    {
        r->set (partModSlotId (0, PartModField::source), 1.5f / 71.9f); // "Constant" ...
        r->set (partModSlotId (0, PartModField::destination), 10.5f / 15.9f); // ... into "Wavetable Spread"
        r->set (partModSlotId (0, PartModField::depth), 0.6f);
    }
    reused.setZones (
        { zone (reused.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5))), 60, 44100, 44100) });
    ASSERT_TRUE (reused.play (60, 100)); // a sample note: the slot feeds an unread destination for a while
    reused.render (8192);

    std::vector<float> outputs[2];
    for (auto* r : { &reused, &fresh })
    {
        makeWavetablePart (*r, 2);
        r->set (storedIdOf (PartDispatchId::spread), 0.25f);
        r->set (storedIdOf (PartDispatchId::detune), 0.3f); // oscillators apart, so that the spread is heard
        ASSERT_TRUE (r->loadWaveItem());
        seedRandom (31);
        ASSERT_TRUE (r->play (60, 100));
        ASSERT_EQ (r->voice.renderKind, voice_kind::wavetableStacked);
        ASSERT_GE (r->voice.kinds.wavetable.count, 3); // the unison destinations count from three oscillators on
        outputs[r == &reused ? 0 : 1] = r->render (8192);
    }
    // Every control update starts the destination from the part's spread again: the slot moves it by its
    // output once, it does not build up tick after tick.
    const float slotOutput = fresh.voice.slots[0].output;
    ASSERT_GT (slotOutput, 0.01f);
    EXPECT_FLOAT_EQ (fresh.voice.wavetableTargets.wavetableSpread,
                     fresh.part.settings().get (PartFloat::unisonOscSpread) + slotOutput);
    EXPECT_EQ (reused.voice.wavetableTargets.wavetableSpread, fresh.voice.wavetableTargets.wavetableSpread);
    EXPECT_EQ (outputs[0], outputs[1]);
    // The spread is heard: the channels part from each other.
    const auto left = channel (outputs[1], 0);
    const auto right = channel (outputs[1], 1);
    double difference = 0.0, sum = 0.0;
    for (std::size_t i = 2048; i < left.size(); ++i)
    {
        difference += std::abs (left[i] - right[i]);
        sum += std::abs (left[i]) + std::abs (right[i]);
    }
    EXPECT_GT (difference, 0.05 * sum);
}
} // namespace
