// Envelope stage timing, the control update, release, re-pitch, countdowns and retirement of a voice.
#include "dsp/common/Curves.h"
#include "dsp/common/MorrowLfo.h"
#include "dsp/common/Random.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voice_test;

namespace
{
// A rig playing a long looped 16-bit tone at 44.1 kHz, with the envelope settings neutral.
class VoiceControl : public testing::Test
{
protected:
    void SetUp() override
    {
        seedRandom (1234);
        const int s = rig.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5)));
        rig.setZones ({ zone (s, 60, 44100, 44100) });
        rig.set (PartParameterId::velocityToDecay, 0.5f); // no velocity scaling of decay and release
    }

    // Control updates until the stored next stage of "Amp Env" moves on; the count.
    int ticksUntilAmpStageLeaves (int stage, int limit = 100000)
    {
        int ticks = 0;
        while (rig.voice.envelopeStages.amplitude == stage && ticks < limit)
        {
            rig.voice.updateControl();
            ++ticks;
        }
        return ticks;
    }

    float tick() const { return rig.part.controlPeriod(); }

    VoiceRig rig;
};
} // namespace

TEST_F (VoiceControl, AttackEndsWhereTheCoefficientFormulaSays)
{
    for (float m : { 0.25f, 0.5f, 0.7f })
    {
        rig.set (PartParameterId::attack, m); // "Attack"
        ASSERT_TRUE (rig.play (60, 127));
        const float time = timeFromValue (m);
        const float k = coefficientForTime (time, 0.1f * tick());
        // The attack aims at 3.4 x peak and ends when it passes the peak.
        const int expected = static_cast<int> (std::ceil (std::log (1.0 - 1.0 / 3.4) / std::log (1.0 - k)));
        EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.coefficient, k);
        const int ticks = ticksUntilAmpStageLeaves (2);
        EXPECT_NEAR (ticks, expected, 1) << m;
        // ... which is the attack time, within 3 %.
        EXPECT_NEAR (ticks * tick(), time, 0.03f * time) << m;
    }
}

TEST_F (VoiceControl, DecayReachesTheSustainLevelInItsTime)
{
    rig.set (PartParameterId::decay, 0.5f); // "Decay" 1 s
    rig.set (PartParameterId::sustain, 0.5f); // "Sustain" 0.5
    rig.set (PartParameterId::decayCurve, 7.0f / 9.0f); // "Decay Curve": overshoot exp(0) = 1
    ASSERT_TRUE (rig.play (60, 127));
    ticksUntilAmpStageLeaves (2); // attack (instant)
    ASSERT_EQ (rig.voice.envelopeStages.amplitude, 3);
    const float peak = rig.voice.envelopeStages.amplitudePeak;
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.lower, 0.5f * peak);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.target, 0.5f * peak - 0.5f * peak * 1.0f);
    const float k = coefficientForTime (1.0f, -0.3f * tick() * std::log (1.01f / 2.0f));
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.coefficient, k);
    const int expected = static_cast<int> (std::ceil (std::log (0.5) / std::log (1.0 - k)));
    const int ticks = ticksUntilAmpStageLeaves (3);
    EXPECT_NEAR (ticks, expected, 1);
    EXPECT_NEAR (ticks * tick(), 1.0f, 0.05f);
    EXPECT_EQ (rig.voice.envelopeStages.amplitude, 4); // sustain
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.level, 0.5f * peak);
}

TEST_F (VoiceControl, SustainAboveTheLimitSkipsTheDecay)
{
    rig.set (PartParameterId::sustain, 1.0f); // 0.99
    ASSERT_TRUE (rig.play (60, 127));
    ticksUntilAmpStageLeaves (2);
    EXPECT_EQ (rig.voice.envelopeStages.amplitude, 4);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.level, 0.99f * rig.voice.envelopeStages.amplitudePeak);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.coefficient, 1.0f);
}

TEST_F (VoiceControl, ReleaseCoversNinetySevenPercentInItsTime)
{
    rig.set (PartParameterId::release, 0.5f); // "Release" 1 s
    ASSERT_TRUE (rig.play (60, 127));
    ticksUntilAmpStageLeaves (2);
    const float start = rig.voice.envelopes.ampEnv.level;
    rig.voice.bookkeeping.releasedKey = 60;
    rig.voice.release();
    EXPECT_EQ (rig.voice.state, voice_state::releasing);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.coefficient, coefficientForTime (1.0f, tick()));
    const int ticks = static_cast<int> (std::lround (1.0f / tick()));
    for (int i = 0; i < ticks; ++i)
        rig.voice.updateControl();
    EXPECT_NEAR (rig.voice.envelopes.ampEnv.level / start, std::exp (-3.45f), 0.005f);
}

TEST_F (VoiceControl, ModulationEnvelopeRunsItsStagesInTicks)
{
    rig.set (PartParameterId::modEnvLevel1, 0.0f); // L0 -1
    rig.set (PartParameterId::modEnvTime1, 0.25f); // T1: 0.25 s
    rig.set (PartParameterId::modEnvLevel2, 1.0f); // L1 +1
    ASSERT_TRUE (rig.play (60, 127));
    const float length = timeFromValue (0.25f) * rig.part.controlRate() + 1.0f;
    EXPECT_FLOAT_EQ (rig.voice.envelopes.modEnv.length, length);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.modEnv.slope, 2.0f / length);
    int ticks = 0;
    while (rig.voice.envelopeStages.modulation == 1 && ticks < 10000)
    {
        rig.voice.updateControl();
        ++ticks;
    }
    EXPECT_EQ (ticks, static_cast<int> (std::floor (length)) + 1);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.modEnv.level, 1.0f); // stage 1 starts at L1
}

TEST_F (VoiceControl, NegativeAmplitudeMultiplierFreezesTheModulationEnvelope)
{
    rig.set (PartParameterId::modEnvTime1, 0.5f);
    ASSERT_TRUE (rig.play (60, 127));
    const float level = rig.voice.envelopes.modEnv.level;
    rig.voice.amplitude = -1.0f;
    rig.voice.updateControl();
    EXPECT_FLOAT_EQ (rig.voice.envelopes.modEnv.level, level);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.modEnv.time, 0.0f);
}

TEST_F (VoiceControl, FastAttackLastsAboutFiftyMilliseconds)
{
    rig.set (PartParameterId::attack, 1.0f); // 32 s
    ASSERT_TRUE (rig.play (60, 127));
    rig.voice.envelopes.ampEnv.level = 0.0f;
    rig.voice.advanceEnvelope (4, 1, true);
    const int ticks = ticksUntilAmpStageLeaves (2);
    EXPECT_NEAR (ticks * tick(), 0.05f, 0.005f);
}

TEST_F (VoiceControl, QuietSustainMarksTheVoiceReleasingWithoutANoteOff)
{
    rig.set (PartParameterId::decay, 0.2f); // short decay
    rig.set (PartParameterId::sustain, 0.0f); // sustain 1e-8
    ASSERT_TRUE (rig.play (60, 127));
    ticksUntilAmpStageLeaves (2);
    EXPECT_EQ (rig.voice.state, voice_state::releasing);
    EXPECT_FALSE (rig.voice.isSilentEnough());
    for (int i = 0; i < 20000 && ! rig.voice.isSilentEnough(); ++i)
        rig.voice.updateControl();
    EXPECT_TRUE (rig.voice.isSilentEnough());
}

TEST_F (VoiceControl, RetirementThreshold)
{
    ASSERT_TRUE (rig.play (60, 127));
    MorrowVoice& v = rig.voice;
    struct Case
    {
        int state;
        float level;
        int startDelay;
        bool retire;
    };
    for (const Case& c : { Case { 0, 0.0f, 0, false }, Case { 1, 0.00049f, 0, true }, Case { 1, 0.0005f, 0, false },
                           Case { 2, 0.0001f, 0, true }, Case { 2, 0.0001f, 10, false }, Case { 1, 0.0001f, -1, true },
                           Case { 3, 1.0f, 100, true } })
    {
        v.state = c.state;
        v.envelopes.ampEnv.level = c.level;
        v.startDelay = c.startDelay;
        EXPECT_EQ (v.isSilentEnough(), c.retire) << "state " << c.state << " level " << c.level;
    }
}

TEST_F (VoiceControl, KillFadesWithTheMuteTimeAndCancelsARepitch)
{
    rig.set (PartParameterId::voiceMuteFadeout, 0.1f); // "Voice Mute Fadeout" 0.01 s
    ASSERT_TRUE (rig.play (60, 127));
    rig.voice.repitchCountdown = 5;
    rig.voice.kill();
    EXPECT_EQ (rig.voice.state, voice_state::killed);
    EXPECT_EQ (rig.voice.repitchCountdown, -1);
    EXPECT_FLOAT_EQ (rig.voice.envelopes.ampEnv.coefficient, coefficientForTime (0.01f, tick()));
}

TEST_F (VoiceControl, ReleaseCountdownOfOneReleasesOnTheNextFrame)
{
    ASSERT_TRUE (rig.play (60, 127));
    rig.render (64);
    rig.voice.releaseCountdown = 1;
    rig.voice.bookkeeping.releasedKey = 60;
    rig.render (1);
    EXPECT_EQ (rig.voice.releaseCountdown, 0);
    EXPECT_EQ (rig.voice.state, voice_state::releasing);
}

TEST_F (VoiceControl, RepitchCountdownOfZeroRepitchesOnTheNextFrameAndRests)
{
    ASSERT_TRUE (rig.play (60, 127));
    rig.render (64);
    rig.voice.repitchCountdown = 0;
    rig.voice.pending = VoicePendingRepitch { 0, 100, 5, 1, 0, 0.0f, 0.0f, 9, 67.0f };
    rig.render (1);
    EXPECT_EQ (rig.voice.repitchCountdown, -1);
    EXPECT_FLOAT_EQ (rig.voice.notePitch.note, 7.0f);
    EXPECT_NEAR (rig.voice.pitchGlide.targetPitch, 7.0f * semitone, 1e-6f);
    EXPECT_FLOAT_EQ (rig.voice.pitchGlide.glidedPitch, rig.voice.pitchGlide.targetPitch); // no glide: the pitch jumps
}

TEST_F (VoiceControl, LevelRampsAndPanSplitsTheGains)
{
    rig.set (PartParameterId::outputPan, 1.0f); // "Output Pan" right
    ASSERT_TRUE (rig.play (60, 127));
    const float step = rig.voice.updateControl();
    EXPECT_FLOAT_EQ (step, (0.0f - rig.voice.outputGains.gainLeft) * 0.03125f);
    EXPECT_GT (rig.voice.outputGains.gainRightStep, 0.0f);
    const float amp = rig.voice.amplitude;
    EXPECT_FLOAT_EQ (rig.voice.outputGains.gainRightStep, amp * 0.03125f);
    EXPECT_EQ (rig.voice.tickCountdown, 31);
}

TEST_F (VoiceControl, PanIsClampedAfterModulation)
{
    ASSERT_TRUE (rig.play (60, 127));
    rig.voice.tone.panBase = 3.0f;
    rig.voice.outputGains.gainLeft = rig.voice.outputGains.gainRight = 0.0f;
    rig.voice.updateControl();
    EXPECT_FLOAT_EQ (rig.voice.outputGains.gainLeftStep, 0.0f);
    rig.voice.tone.panBase = -2.0f;
    rig.voice.updateControl();
    EXPECT_FLOAT_EQ (rig.voice.outputGains.gainRightStep, 0.0f);
}

TEST_F (VoiceControl, HighResonanceRingsAtOnceAndTheFollowerRaisesDamping)
{
    rig.set (PartParameterId::filterMode, 2.0f / 15.9f + 0.01f); // "Low 12"
    rig.set (PartParameterId::resonance, 1.0f); // resonance 1.0
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_FLOAT_EQ (rig.voice.filter[0].band, 2.0f);
    rig.voice.updateControl();
    EXPECT_GT (rig.voice.resonanceEnergy, 0.0f);
    EXPECT_GT (rig.voice.resonance, 0.95f - 1.0f); // the damping was raised above 0.95 - resonance
}

TEST_F (VoiceControl, SettingsChangeGlidesCutoffOverAHundredTicks)
{
    rig.set (PartParameterId::cutoff, 0.5f);
    ASSERT_TRUE (rig.play (60, 127));
    const float before = rig.voice.tone.cutoffSetting;
    rig.set (PartParameterId::cutoff, 0.7f);
    rig.render (32); // the render sees the new settings version
    EXPECT_EQ (rig.voice.pitchGlide.smoothingCountdown, 99);
    const float target = rig.part.settings().get (PartFloat::cutoff) + rig.voice.offsets.cutoffOffset;
    EXPECT_NEAR (rig.voice.tone.cutoffSetting, before + (target - before) * 0.03f, 1e-5f);
}

// A change that leaves the cutoff and the filter envelope's amount where they stand (the level: expression
// re-cooks it in every part) starts no glide, and the filter holds to the bit; one that moves either glides
// both from where they stand, also after such a change, and a level change while they glide lets them go on.
TEST_F (VoiceControl, OnlyChangesThatMoveTheFilterSettingsGlideThem)
{
    using P = PartParameterId;
    struct Change
    {
        P id;
        float value;
    };
    struct Case
    {
        const char* name;
        std::vector<Change> first; // rendered through before the changes looked at
        std::vector<Change> changes;
        bool glides;
    };
    const std::vector<Case> cases {
        { "level", {}, { { P::outputLevel, 0.3f } }, false },
        { "level twice", {}, { { P::outputLevel, 0.3f }, { P::outputLevel, 0.9f } }, false },
        { "cutoff", {}, { { P::cutoff, 0.7f } }, true },
        { "envelope amount", {}, { { P::filterEnvAmount, 0.8f } }, true },
        { "cutoff after a level change", { { P::outputLevel, 0.3f } }, { { P::cutoff, 0.7f } }, true },
        { "level while the cutoff glides", { { P::cutoff, 0.7f } }, { { P::outputLevel, 0.3f } }, true },
    };
    for (const auto& c : cases)
    {
        VoiceRig fresh;
        const int s = fresh.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5)));
        fresh.setZones ({ zone (s, 60, 44100, 44100) });
        fresh.set (P::cutoff, 0.5f);
        fresh.set (P::filterEnvAmount, 0.5f);
        ASSERT_TRUE (fresh.play (60, 127)) << c.name;
        for (const auto& change : c.first)
            fresh.set (change.id, change.value);
        fresh.render (32);
        const float cutoff = fresh.voice.tone.cutoffSetting, amount = fresh.voice.tone.filterEnvAmount;
        for (const auto& change : c.changes)
            fresh.set (change.id, change.value);
        fresh.render (32);
        const PartSettings& settings = fresh.part.settings();
        const float cutoffTarget = settings.get (PartFloat::cutoff) + fresh.voice.offsets.cutoffOffset;
        const float amountTarget = settings.get (PartFloat::filterEnvAmount);
        if (c.glides)
        {
            EXPECT_EQ (fresh.voice.pitchGlide.smoothingCountdown, 99) << c.name;
            EXPECT_EQ (fresh.voice.tone.cutoffSetting, cutoff + (cutoffTarget - cutoff) * 0.03f) << c.name;
            EXPECT_EQ (fresh.voice.tone.filterEnvAmount, amount + (amountTarget - amount) * 0.03f) << c.name;
        }
        else
        {
            EXPECT_EQ (fresh.voice.pitchGlide.smoothingCountdown, 0) << c.name;
            fresh.render (32 * 100);
            EXPECT_EQ (fresh.voice.tone.cutoffSetting, cutoff) << c.name;
            EXPECT_EQ (fresh.voice.tone.filterEnvAmount, amount) << c.name;
            EXPECT_EQ (fresh.voice.tone.level, settings.get (PartFloat::workingLevel) * fresh.voice.offsets.levelFactor)
                << c.name;
        }
    }
}

TEST_F (VoiceControl, ModulationSlotsAddIntoTheirDestinations)
{
    // Slot 0: source "Constant", destination "Pan", depth full: pan + amount.
    rig.set (partModSlotId (0, PartModField::source), 1.5f / 71.9f); // source 1
    rig.set (partModSlotId (0, PartModField::destination), 6.5f / 15.9f); // destination 6 (pan)
    rig.set (partModSlotId (0, PartModField::depth), 1.0f); // depth 4 (0.5)(0.5) = 1
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_EQ (rig.voice.slotCount, 1);
    rig.voice.updateControl();
    EXPECT_FLOAT_EQ (rig.voice.slots[0].output, 1.0f);
    EXPECT_FLOAT_EQ (rig.voice.outputGains.gainLeftStep,
                     (0.0f - rig.voice.outputGains.gainLeft) * 0.03125f); // pan 1.5 held at 1
}

TEST_F (VoiceControl, GlideStartsFromThePartsLastPitch)
{
    rig.set (PartParameterId::glide, 1.0f); // "Glide" 2: always glide
    ASSERT_TRUE (rig.play (48, 127));
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_NEAR (rig.voice.pitchGlide.glidedPitch, -12.0f * semitone, 1e-5f);
    EXPECT_NEAR (rig.voice.pitchGlide.targetPitch, 0.0f, 1e-6f);
    EXPECT_NEAR (rig.part.glideStartPitch(), 0.0f, 1e-6f);

    rig.set (PartParameterId::glide, 0.5f); // "Glide" 1: legato rule
    rig.link.otherKeyHeld = false;
    ASSERT_TRUE (rig.play (48, 127));
    EXPECT_NEAR (rig.voice.pitchGlide.glidedPitch, -12.0f * semitone, 1e-5f); // no other key: starts at its own pitch
    rig.link.otherKeyHeld = true;
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_NEAR (rig.voice.pitchGlide.glidedPitch, -12.0f * semitone, 1e-5f);
}

TEST_F (VoiceControl, TransposeCountsTwiceForModulationAndOnceForPitch)
{
    rig.context.transpose = 2;
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_NEAR (rig.voice.noteValues.keyPitch, 4.0f * semitone, 1e-6f);
    EXPECT_NEAR (rig.voice.pitchGlide.targetPitch, 2.0f * semitone, 1e-6f);
}

TEST_F (VoiceControl, EditedSlotIsReboundWhenThePartsVersionMoves)
{
    rig.set (partModSlotId (0, PartModField::source), 1.5f / 71.9f); // slot 0: "Constant" ...
    rig.set (partModSlotId (0, PartModField::destination), 6.5f / 15.9f); // ... to pan
    rig.set (partModSlotId (0, PartModField::depth), 1.0f);
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_FALSE (rig.voice.refreshModulationSlot (rig.link));
    EXPECT_EQ (rig.voice.slots[0].destination, &rig.voice.pan);
    rig.set (partModSlotId (0, PartModField::destination), 3.5f / 15.9f); // now to the cutoff
    EXPECT_TRUE (rig.voice.refreshModulationSlot (rig.link));
    EXPECT_EQ (rig.voice.slots[0].destination, &rig.voice.cutoff);
    EXPECT_EQ (rig.voice.modSlotVersion, rig.part.modSlotVersion());
}

// One edit may compile two slots (a knob whose two destinations are parameters of two slots) while the part's
// version names only the last: a held voice takes both, and a slot the edit left alone keeps its running state.
TEST_F (VoiceControl, EverySlotOneEditCompiledIsReboundAndTheOthersKeepTheirState)
{
    const float constant = 1.5f / 71.9f;
    const auto knobDestination = [] (int id) { return (static_cast<float> (id - 16) + 0.5f) / 235.9f; };
    for (const int slot : { 0, 1 })
    {
        rig.set (partModSlotId (slot, PartModField::source), constant);
        rig.set (partModSlotId (slot, PartModField::destination), 6.5f / 15.9f); // pan
    }
    // Slot 2: a linear ramp of the constant onto the cutoff, whose state climbs at every update.
    rig.set (partModSlotId (2, PartModField::source), constant);
    rig.set (partModSlotId (2, PartModField::modifier), 47.5f / 71.9f); // "Lin Ramp"
    rig.set (partModSlotId (2, PartModField::parameter), 0.75f);
    rig.set (partModSlotId (2, PartModField::destination), 3.5f / 15.9f);
    rig.set (partModSlotId (2, PartModField::depth), 1.0f);
    // Knob 2 ("Positive") bends the depths of slots 0 and 1.
    rig.set (PartParameterId::knob2Destination1, knobDestination (partModSlotId (0, PartModField::depth)));
    rig.set (PartParameterId::knob2Depth1, 1.0f);
    rig.set (PartParameterId::knob2Destination2, knobDestination (partModSlotId (1, PartModField::depth)));
    rig.set (PartParameterId::knob2Depth2, 1.0f);
    rig.set (PartParameterId::knob2, 0.0f);
    ASSERT_TRUE (rig.play (60, 127));
    for (int i = 0; i < 5; ++i)
        rig.voice.updateControl();
    const float rampState = rig.voice.slots[2].state;
    ASSERT_GT (rampState, 0.0f);

    rig.set (PartParameterId::knob2, 0.3f);
    ASSERT_EQ (rig.part.modSlotVersion() & 0xFF, 1) << "the version names the slot compiled last";
    EXPECT_TRUE (rig.voice.refreshModulationSlot (rig.link));
    for (const int slot : { 0, 1 })
    {
        const auto compiled = rig.part.modSlotCompiled (slot);
        EXPECT_NE (compiled.amount, 0.0f) << slot;
        EXPECT_EQ (rig.voice.slots[slot].amount, compiled.amount) << slot;
        EXPECT_EQ (rig.voice.slots[slot].depth, compiled.depthFactor) << slot;
    }
    EXPECT_EQ (rig.voice.slots[2].state, rampState) << "the ramp the edit left alone";
}

// While no slot reads the voice's sine LFO its value is not worked out, but its phase moves on as ever: a slot
// that binds to it later reads, at the next update, the value of a voice whose slot read it all along.
TEST_F (VoiceControl, AnUnreadSineLfoKeepsItsPhaseForTheSlotThatReadsItLater)
{
    const float sine = 2.5f / 15.9f, constant = 1.5f / 71.9f, lfo3 = 25.5f / 71.9f;
    VoiceRig reading (44100.0f);
    reading.setZones (
        { zone (reading.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5))), 60, 44100, 44100) });
    for (auto* r : { &rig, &reading })
    {
        r->set (PartParameterId::lfo3Wave, sine);
        r->set (partModSlotId (0, PartModField::source), r == &rig ? constant : lfo3);
        r->set (partModSlotId (0, PartModField::destination), 6.5f / 15.9f); // pan
        r->set (partModSlotId (0, PartModField::depth), 0.75f);
        seedRandom (99); // the same random start phase
        ASSERT_TRUE (r->play (60, 127));
        r->voice.lfos.lfoRate = 0.07f;
    }
    ASSERT_EQ (rig.voice.lfos.lfo.shape, MorrowLfo::sine);
    EXPECT_FALSE (rig.voice.lfoOutputRead);
    EXPECT_TRUE (reading.voice.lfoOutputRead);

    for (int i = 0; i < 45; ++i) // past several half cycles
    {
        rig.voice.updateControl();
        reading.voice.updateControl();
        ASSERT_EQ (rig.voice.lfos.lfo.phase, reading.voice.lfos.lfo.phase) << "update " << i;
        ASSERT_EQ (rig.voice.lfos.lfo.half, reading.voice.lfos.lfo.half) << "update " << i;
    }
    EXPECT_NE (reading.voice.lfos.lfoOutput, 0.0f);

    rig.set (partModSlotId (0, PartModField::source), lfo3);
    ASSERT_TRUE (rig.voice.refreshModulationSlot (rig.link));
    EXPECT_TRUE (rig.voice.lfoOutputRead);
    rig.voice.updateControl();
    reading.voice.updateControl();
    EXPECT_EQ (rig.voice.lfos.lfoOutput, reading.voice.lfos.lfoOutput);
    EXPECT_EQ (rig.voice.slots[0].output, reading.voice.slots[0].output);
    EXPECT_NE (rig.voice.slots[0].output, 0.0f);
}

TEST_F (VoiceControl, UnisonVoicesSpreadPitchAndPanAndShareTheLevel)
{
    rig.set (PartParameterId::monoUnisonVoices, 3.5f / 7.9f); // three unison voices
    rig.set (PartParameterId::unisonDetune, 1.0f); // detune: one semitone per unit
    rig.set (PartParameterId::unisonPan, 0.25f); // pan spread 0.5
    rig.unisonIndex = 2;
    ASSERT_TRUE (rig.play (60, 127));
    const float u = 1.0f / 3.0f - 0.5f;
    EXPECT_NEAR (rig.voice.pitchGlide.targetPitch, u * semitone * 3.0f, 1e-6f);
    EXPECT_NEAR (rig.voice.offsets.panOffset, u * 0.5f, 1e-6f);
    const float panLaw = 1.0f - std::fabs (u * 0.5f) * 0.5858f;
    EXPECT_NEAR (rig.voice.offsets.levelFactor, (16.0f * 0.0067f + 0.6f) * panLaw, 1e-5f);

    rig.unisonIndex = 0; // outside the stack
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_NEAR (rig.voice.pitchGlide.targetPitch, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ (rig.voice.offsets.levelFactor, 1.0f);
}

TEST_F (VoiceControl, ClipperHookFollowsModeAndLayout)
{
    rig.set (PartParameterId::clipOn, 1.0f); // "Vc Clip On"
    rig.set (PartParameterId::clipDrive, 0.5f); // drive 0.5: gains 13.5
    rig.set (PartParameterId::clipSymmetry, 1.0f); // symmetric
    rig.set (PartParameterId::clipKnee, 0.2f); // knee
    rig.set (PartParameterId::clipMode, 2.5f / 3.9f); // "Post Filter (OS)"
    ASSERT_TRUE (rig.play (60, 127));
    MorrowVoice& v = rig.voice;
    ASSERT_NE (v.inserts.clipHook, &voice_detail::doNothing);
    EXPECT_EQ (v.inserts.eq1Hook, &voice_detail::doNothing);
    EXPECT_FALSE (v.clipBeforeFilter);
    EXPECT_FLOAT_EQ (v.inserts.clipper.gainPositive, 13.5f);
    EXPECT_FLOAT_EQ (v.inserts.clipper.gainNegative, 13.5f);

    // Oversampled: the curve at the midpoint to the previous input and at the input, averaged.
    const VoiceClipper c = v.inserts.clipper;
    float frame[2] = { 0.05f, 0.9f };
    v.inserts.clipHook (v, frame);
    EXPECT_FLOAT_EQ (frame[0], (voice_dsp::clipCurve (c, 0.025f) + voice_dsp::clipCurve (c, 0.05f)) * 0.5f);
    EXPECT_FLOAT_EQ (frame[1], 0.9f); // a mono kind leaves the second value alone
    frame[0] = 0.02f;
    v.inserts.clipHook (v, frame);
    EXPECT_FLOAT_EQ (frame[0], (voice_dsp::clipCurve (c, 0.035f) + voice_dsp::clipCurve (c, 0.02f)) * 0.5f);

    rig.set (PartParameterId::clipMode, 1.5f / 3.9f); // "Pre Filter"
    ASSERT_TRUE (rig.play (60, 127));
    EXPECT_TRUE (v.clipBeforeFilter);
    frame[0] = 0.05f;
    v.inserts.clipHook (v, frame);
    EXPECT_FLOAT_EQ (frame[0], voice_dsp::clipCurve (v.inserts.clipper, 0.05f));
}

TEST_F (VoiceControl, EqHooksFilterEachChannelWithItsOwnSection)
{
    VoiceRig stereo (44100.0f);
    stereo.setZones ({ zone (stereo.addSample (makeSampleInt16 (2, 44100, sineInt16 (1000, 0.01, 0.5, 2))), 60, 1000) });
    stereo.set (PartParameterId::eq2On, 1.0f); // "Vc EQ2 On" only
    stereo.set (PartParameterId::eq2Frequency, 0.4f);
    stereo.set (PartParameterId::eq2Gain, 0.75f); // +24 dB
    ASSERT_TRUE (stereo.play (60, 127));
    MorrowVoice& v = stereo.voice;
    EXPECT_EQ (v.inserts.eq1Hook, &voice_detail::doNothing);
    ASSERT_NE (v.inserts.eq2Hook, &voice_detail::doNothing);
    VoiceBiquad left = v.inserts.eqFilter[1][0], right = v.inserts.eqFilter[1][1];
    for (float x : { 1.0f, 0.0f, -0.5f, 0.25f })
    {
        float frame[2] = { x, -x };
        v.inserts.eq2Hook (v, frame);
        EXPECT_FLOAT_EQ (frame[0], voice_dsp::processBiquad (left, x));
        EXPECT_FLOAT_EQ (frame[1], voice_dsp::processBiquad (right, -x));
    }
}

// Without a clipper the control update leaves the "Voice Clip" destination alone (nothing reads it), so a slot
// keeps adding into it; the next note that clips must start from the part's drive all the same, and sound as
// the same note does on a voice that never played before.
TEST_F (VoiceControl, ClipDestinationFedWhileTheClipperWasOffDoesNotCarryIntoTheNextClippingNote)
{
    VoiceRig fresh (44100.0f);
    fresh.setZones (
        { zone (fresh.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5))), 60, 44100, 44100) });
    for (auto* r : { &rig, &fresh })
    {
        r->set (PartParameterId::velocityToDecay, 0.5f);
        r->set (partModSlotId (0, PartModField::source), 1.5f / 71.9f); // "Constant" ...
        r->set (partModSlotId (0, PartModField::destination), 13.5f / 15.9f); // ... into "Voice Clip"
        r->set (partModSlotId (0, PartModField::depth), 0.75f);
        r->set (PartParameterId::clipDrive, 0.4f);
    }
    ASSERT_TRUE (rig.play (60, 127)); // clipper off: the slot feeds an unread destination for a while
    ASSERT_FALSE (rig.voice.hooksActive);
    rig.render (8192);

    std::vector<float> outputs[2];
    for (auto* r : { &rig, &fresh })
    {
        r->set (PartParameterId::clipOn, 1.0f);
        seedRandom (77);
        ASSERT_TRUE (r->play (60, 127));
        ASSERT_TRUE (r->voice.hooksActive);
        outputs[r == &rig ? 0 : 1] = r->render (4096);
    }
    EXPECT_EQ (rig.voice.inserts.clipper.driveTarget, fresh.voice.inserts.clipper.driveTarget);
    EXPECT_EQ (rig.voice.inserts.clipper.drive, fresh.voice.inserts.clipper.drive);
    EXPECT_EQ (outputs[0], outputs[1]);
}
