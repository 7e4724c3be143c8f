// The records a note start and the envelope stages leave behind, pinned over tables of part settings and
// requests: every value they compute (pitches, offsets, envelope segments, gains, slots) is folded into
// one digest per case, so a slip in the order of the steps (the shared random sequence is drawn in a
// fixed order) or a step left out shows. A change meant to alter them re-records the digests below.
#include "dsp/common/Random.h"
#include "engine/PartParameterId.h"
#include "engine/parts/NoteDelayMode.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace voice_test;

namespace
{
using P = PartParameterId;

// The id is a plain int so that a sweep can count through a range of ids with the same call that
// applies a single setting.
struct Setting
{
    int id;
    float value;
};

// A sweep: every id in [first, last] set to a value from a small generator of its own.
struct Sweep
{
    // Both ends are included, and the defaults of 0 and -1 make an empty range: the loop over it
    // does not run.
    int first = 0;
    int last = -1;
    std::uint32_t seed = 1;
};

// Everything a start depends on in one row. The digest stands last and has no default, so the rows
// spell out the fields before it by position, even those that keep their default.
struct Case
{
    const char* name;
    std::vector<Setting> settings;
    std::vector<Sweep> sweeps;
    VoiceStartRequest request;
    int partKind = MorrowElement::sampleKind;
    int transpose = 0;
    int programType = 0;
    // Copied to the rig's context like transpose and programType, while otherKeyHeld goes to the
    // link.
    int engineGlideMode = 1;
    bool otherKeyHeld = false;
    std::uint64_t digest;
};

// Maps MIDI velocity 1 to 127 onto -1 to 1, as 0.015873 is about 1/63: velocity 1 gives -1, 64
// gives about 0, 100 gives 99 * 0.015873 - 1 = 0.571, and 127 about 1. The request carries both
// forms, so they have to be filled in together.
VoiceStartRequest note (int key, int velocity)
{
    VoiceStartRequest r;
    r.key = key;
    r.midiVelocity = velocity;
    r.velocity = static_cast<float> (velocity - 1) * 0.015873f - 1.0f;
    return r;
}

// Takes the request by value and returns the changed copy, so that it can be wrapped around note()
// inside the table.
VoiceStartRequest withLegato (VoiceStartRequest r)
{
    r.legato = true;
    r.legatoVelocity = 90;
    r.legatoStartNote = 57.0f;
    return r;
}

// Sets five unrelated fields in a single case. A changed digest does not say which of them is
// behind it; the printed values do.
VoiceStartRequest withFastAttackAndFineCents (VoiceStartRequest r)
{
    r.fastAttack = true;
    r.fineCents = 150;
    r.tuningCents = 7.5f;
    r.gain = 0.7f;
    r.unisonIndex = 2;
    return r;
}

// A linear congruential step on 32 bits, where the unsigned overflow is intended. The low 8 bits
// are dropped and the remaining 24 divided by 2^24, which a float holds exactly, so the result
// lies in [0, 1). State 1 becomes 1015568748, then 3967065 after the shift, and yields about
// 0.236. It does not touch the shared random sequence that the voice draws from.
float sweepValue (std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float> (state >> 8) / 16777216.0f;
}

// What the start leaves in the record, in a fixed order.
std::vector<float> startRecord (const MorrowVoice& v, bool started)
{
    // The order is part of the digest: moving, adding or removing an entry changes every digest of
    // the start test. The first entry tells whether the note started, so a refused start has a
    // digest of its own. Flags and enums are turned into floats to share one list, and the index
    // printed by describe is the position in it.
    return { started ? 1.0f : 0.0f,
             static_cast<float> (v.renderKind),
             static_cast<float> (v.state),
             v.notePitch.note,
             v.noteValues.keyPitch,
             v.notePitch.glideStartNote,
             v.pitchGlide.targetPitch,
             v.pitchGlide.glidedPitch,
             v.pitchGlide.lastPitch,
             v.pitchGlide.bendOffset,
             v.tone.rootPitch,
             v.lfos.lfoOutput,
             v.lfos.lfoRate,
             v.noteValues.random,
             v.fade.narrowing,
             v.offsets.timbreOffset,
             v.offsets.cutoffOffset,
             v.offsets.resonanceOffset,
             v.offsets.panOffset,
             v.offsets.levelFactor,
             v.tone.level,
             v.tone.panBase,
             v.tone.timbreBase,
             v.tone.resonanceSetting,
             v.tone.cutoffSetting,
             v.tone.filterEnvAmount,
             v.pitchGlide.glideCoefficient,
             v.outputGains.gainLeft,
             v.outputGains.gainRight,
             v.filter[0].band,
             v.filter[0].low,
             v.envelopes.ampEnv.level,
             v.envelopeStages.amplitudePeak,
             v.envelopes.ampEnv.coefficient,
             v.envelopes.ampEnv.target,
             v.envelopes.ampEnv.upper,
             v.envelopes.ampEnv.lower,
             static_cast<float> (v.envelopeStages.amplitude),
             v.envelopeStages.filterPeak,
             v.envelopes.filterEnv.coefficient,
             v.envelopes.filterEnv.target,
             static_cast<float> (v.envelopeStages.filter),
             v.envelopes.modEnv.level,
             v.envelopes.modEnv.slope,
             v.envelopes.modEnv.length,
             static_cast<float> (v.envelopeStages.modulation),
             static_cast<float> (v.slotCount),
             v.fade.fadeLevel,
             v.fade.fadeRate,
             v.fade.glideRate,
             v.inserts.clipper.driveSetting,
             static_cast<float> (v.mirror),
             static_cast<float> (v.hooksActive ? 1 : 0) };
}

std::uint64_t digestOf (const std::vector<float>& values)
{
    // Starts from a fixed constant, so an empty list has a defined digest as well.
    std::uint64_t h = 1469598103934665603ull;
    for (const float x : values)
    {
        // Mixes in the bit pattern and not the number, so the last bit of a float counts, and 0.0
        // differs from -0.0.
        h ^= std::bit_cast<std::uint32_t> (x);
        // Wraps modulo 2^64, as unsigned arithmetic does. The multiplication between two values
        // makes the order matter: the same values in another order give another digest.
        h *= 1099511628211ull;
    }
    return h;
}

// Nine significant digits are enough to tell any two floats apart, so two printed records can be
// compared to find the value that moved, even if it moved by one bit.
std::string describe (const std::vector<float>& values)
{
    std::string text;
    char buffer[48];
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        std::snprintf (buffer, sizeof (buffer), "%s[%zu]=%.9g", i == 0 ? "" : " ", i, static_cast<double> (values[i]));
        text += buffer;
    }
    return text;
}

// Sweeps over the note, pitch, LFO, filter, envelope and pan settings (the ids that choose the content,
// the key and velocity ranges and the voice count stay at the rig's values).
const std::vector<Sweep> voiceSweep (std::uint32_t seed)
{
    // Walks through ids by number, so the value an id gets depends on its place in the range: a
    // parameter inserted in the middle shifts the values of those after it and with them the
    // digests. The second range starts from seed + 7 so that it does not repeat the values of the
    // first.
    return { { toInt (P::monoUnisonVoices), toInt (P::alternatingPan), seed },
             { toInt (P::attackCurve), toInt (P::glitchMode), seed + 7 } };
}
} // namespace

// Each case takes a new rig through settings, context and random seed, starts one note and folds
// what the start left behind into a digest. No audio is rendered, so the values are those from
// before the first frame.
TEST (NoteStartRecord, EachStepLeavesItsValuesInOrder)
{
    // The columns follow the fields of Case: settings, sweeps, request, part kind, transpose,
    // program type, engine glide mode, other key held, digest.
    const Case cases[] = {
        { "the rig's neutral part", {}, {}, note (60, 100), MorrowElement::sampleKind, 0, 0, 1, false, 0xb977b2cd9b7dd604ull },
        { "swept settings A", {}, voiceSweep (11), note (64, 90), MorrowElement::sampleKind, 0, 0, 1, false, 0xb4ed0afb80222818ull },
        { "swept settings B", {}, voiceSweep (23), note (48, 30), MorrowElement::sampleKind, 3, 0, 1, true, 0x09e88269967c33e9ull },
        { "swept settings C", {}, voiceSweep (37), note (72, 127), MorrowElement::sampleKind, -5, 0, 3, false, 0xdb9cc7075c653a88ull },
        { "swept settings and slots",
          {},
          { { toInt (P::monoUnisonVoices), toInt (P::alternatingPan), 41 },
            { toInt (P::modSlotFirst), toInt (P::modSlotLast), 43 } },
          note (62, 80),
          MorrowElement::sampleKind,
          0,
          0,
          1,
          false,
          0x8e7d0c3d74777c98ull },
        { "glitch click at a zero attack",
          { { toInt (P::attack), 0.0f },
            { toInt (P::noteOnClick), 1.0f },
            { toInt (P::glitchMode), 0.0f },
            { toInt (P::outputPan), 0.8f } },
          {},
          note (60, 110),
          MorrowElement::sampleKind,
          0,
          0,
          1,
          false,
          0x94f9662995567d8cull },
        { "spike click at a zero attack",
          { { toInt (P::attack), 0.0f }, { toInt (P::noteOnClick), 0.9f }, { toInt (P::glitchMode), 1.0f } },
          {},
          note (60, 110),
          MorrowElement::sampleKind,
          0,
          0,
          1,
          false,
          0x80e09edcfb975306ull },
        { "glide from a held key under the engine's legato rule",
          { { toInt (P::glide), 0.5f }, { toInt (P::receiveControllers), 1.0f }, { toInt (P::attackBend), 0.7f } },
          {},
          note (67, 100),
          MorrowElement::sampleKind,
          2,
          0,
          2,
          true,
          0x4360760303c0d5d0ull },
        { "legato crossfade",
          {},
          voiceSweep (53),
          withLegato (note (65, 100)),
          MorrowElement::sampleKind,
          0,
          14,
          1,
          true,
          0x75d1ec70623e25abull },
        { "fast attack, fine cents and a unison voice",
          { { toInt (P::monoUnisonVoices), 0.6f }, { toInt (P::patchPitchBend), 1.0f }, { toInt (P::unisonPan), 0.9f } },
          {},
          withFastAttackAndFineCents (note (59, 70)),
          MorrowElement::sampleKind,
          1,
          0,
          1,
          false,
          0x2a13bf43dd658b37ull },
        { "phase modulation", {}, voiceSweep (61), note (60, 100), MorrowElement::fmKind, 0, 0, 1, false, 0xabde09fb94f07b72ull },
        { "analog with a glitch click",
          { { toInt (P::attack), 0.0f },
            { toInt (P::noteOnClick), 1.0f },
            { toInt (P::glitchMode), 0.0f },
            { toInt (P::filterMode), 0.2f } },
          {},
          note (60, 100),
          MorrowElement::analogKind,
          0,
          0,
          1,
          false,
          0x903d2cfb40837890ull },
    };

    for (const auto& c : cases)
    {
        // A new rig for each case, so that settings and glide state cannot carry over and a case
        // can be moved or removed without changing the others.
        VoiceRig rig;
        const int s = rig.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5)));
        rig.setZones ({ zone (s, 60, 44100, 44100) });
        // The other kinds are chosen before the sweeps and settings below, which leave the kind
        // alone.
        if (c.partKind != MorrowElement::sampleKind)
            rig.set (toInt (P::elementType), kindValue (c.partKind));
        // Sweeps come before the single settings, so in a case that has both, a named setting
        // overrides the swept value.
        for (const auto& sweep : c.sweeps)
        {
            // Each range begins again from its own seed, so making one longer does not change the
            // values of the next.
            std::uint32_t state = sweep.seed;
            for (int id = sweep.first; id <= sweep.last; ++id)
                rig.set (id, sweepValue (state));
        }
        for (const auto& setting : c.settings)
            rig.set (setting.id, setting.value);
        // Runs after the kind and the settings are in place, because they decide what there is to
        // load. The result is not checked: cases without such an item go through here as well.
        rig.loadWaveItem();
        rig.context.transpose = c.transpose;
        rig.context.programType = c.programType;
        rig.context.engineGlideMode = c.engineGlideMode;
        // Makes the rig's own part the first one of the engine as the start sees it.
        rig.context.firstPart = &rig.part;
        rig.link.otherKeyHeld = c.otherKeyHeld;
        // A fixed pitch to glide from, other than zero, so that a start that ignores it or reads
        // it at the wrong moment shows in the glide values.
        rig.part.setGlideStartPitch (0.3f);

        // Comes after all the preparation, so that random numbers drawn by the setup, now or
        // later, do not shift those the start receives.
        seedRandom (2024);
        // Claims the voice and then starts it directly, because the request must arrive whole,
        // with its legato, tuning and unison fields.
        rig.voice.claim (rig.part, c.request.midiVelocity, 1, 1);
        // Not asserted: the outcome goes into the record, where a change of it alters the digest.
        const bool started = rig.voice.start (rig.part, rig.context, c.request);
        const auto record = startRecord (rig.voice, started);
        char digest[24];
        // Printed as the literal the table uses, so that a re-recorded digest can be copied over
        // as it stands.
        std::snprintf (digest, sizeof (digest), "0x%016llxull", static_cast<unsigned long long> (digestOf (record)));
        EXPECT_EQ (digestOf (record), c.digest) << c.name << ": " << digest << "\n" << describe (record);
    }
}

namespace
{
// A row of settings for the envelope test. The note is the same in all rows, so differences
// between their digests come from the settings.
struct EnvelopeCase
{
    const char* name;
    std::vector<Setting> settings;
    std::uint32_t sweepSeed; // 0: no sweep
    std::uint64_t digest;
};

// Adds 23 values for each step: 5 for the modulation envelope, 8 for the filter, 8 for the
// amplitude, then the voice state and the re-pitch countdown. All three envelopes are written
// whichever one was advanced, so a stage that disturbs another envelope shows too.
void appendEnvelopes (const MorrowVoice& v, std::vector<float>& out)
{
    const auto& m = v.envelopes.modEnv;
    const auto& stages = v.envelopeStages;
    out.insert (out.end(), { m.level, m.slope, m.time, m.length, static_cast<float> (stages.modulation) });
    const auto& f = v.envelopes.filterEnv;
    // The closing zero fills the place where the amplitude envelope has its glitch flag, so that
    // both blocks are eight values long.
    out.insert (out.end(), { f.level, f.coefficient, f.target, f.upper, f.lower, stages.filterPeak,
                             static_cast<float> (stages.filter), 0.0f });
    const auto& a = v.envelopes.ampEnv;
    out.insert (out.end(), { a.level, a.coefficient, a.target, a.upper, a.lower, stages.amplitudePeak,
                             static_cast<float> (stages.amplitude), stages.amplitudeGlitch ? 1.0f : 0.0f });
    out.insert (out.end(), { static_cast<float> (v.state), static_cast<float> (v.repitchCountdown) });
}
} // namespace

// Starts one note per case and then puts its envelopes through a fixed list of stages, calling
// advanceEnvelope directly. The whole list goes into one digest.
TEST (EnvelopeStageRecord, EveryStageOfEveryEnvelopeSetsItsSegment)
{
    // Again the middle of a step: mode n becomes (n + 0.5) / 7.9, which times 7.9 lies half a step
    // from either neighbour.
    const auto delayModeValue = [] (int mode) { return (static_cast<float> (mode) + 0.5f) / 7.9f; };
    const EnvelopeCase cases[] = {
        { "the rig's neutral part", {}, 0, 0xa4934b00d6432017ull },
        { "swept settings A", {}, 5, 0x1d9eeb9a1a311ffbull },
        { "swept settings B", {}, 17, 0xc5213591a9a12428ull },
        { "held sustain, rising fades",
          { { toInt (P::sustain), 1.0f },
            { toInt (P::filterSustain), 1.0f },
            { toInt (P::fade), 0.9f },
            { toInt (P::filterFade), 0.9f } },
          0,
          0xabde2ecdd8b5346full },
        { "quiet sustain, falling fades",
          { { toInt (P::sustain), 0.0f },
            { toInt (P::filterSustain), 0.2f },
            { toInt (P::fade), 0.1f },
            { toInt (P::filterFade), 0.1f } },
          0,
          0x17f8a87b336fc0ccull },
        { "sustain stage as a release",
          { { toInt (P::noteDelay), delayModeValue (toInt (NoteDelayMode::noteOff)) }, { toInt (P::sustain), 1.0f } },
          0,
          0x3649f0b87db011e5ull },
    };

    struct Step
    {
        int envelope;
        int stage;
        bool fast;
    };
    // The steps run on one voice without a reset in between, so each starts from the levels the
    // one before left. Changing their order changes the digests, even if no stage behaves
    // differently.
    std::vector<Step> steps;
    // 26 steps in normal mode and the same 26 in fast mode, with the one below 53 in total. The
    // ranges begin below zero so that negative stage numbers are pinned as well.
    for (const bool fast : { false, true })
    {
        for (int stage = -1; stage <= 6; ++stage)
            steps.push_back ({ 1, stage, fast });
        for (int stage = -1; stage <= 4; ++stage)
            steps.push_back ({ 3, stage, fast });
        for (int stage = -3; stage <= 8; ++stage)
            steps.push_back ({ 4, stage, fast });
    }
    steps.push_back ({ 2, 1, false }); // no such envelope: nothing moves

    for (const auto& c : cases)
    {
        VoiceRig rig;
        const int s = rig.addSample (makeSampleInt16 (1, 44100, sineInt16 (44100, 0.01, 0.5)));
        rig.setZones ({ zone (s, 60, 44100, 44100) });
        // voiceSweep gives the same two ranges as in the start test, and the named settings follow
        // after them here too.
        if (c.sweepSeed != 0)
            for (const auto& sweep : voiceSweep (c.sweepSeed))
            {
                std::uint32_t state = sweep.seed;
                for (int id = sweep.first; id <= sweep.last; ++id)
                    rig.set (id, sweepValue (state));
            }
        for (const auto& setting : c.settings)
            rig.set (setting.id, setting.value);
        // Seeded before play, so the random numbers of the start and those of the stages come from
        // one known run of the sequence.
        seedRandom (2024);
        // The stages would mean little on a voice that has not started, so this test stops here,
        // while the start test records a refused start.
        ASSERT_TRUE (rig.play (64, 96)) << c.name;

        std::vector<float> record;
        for (const auto& step : steps)
        {
            // Set to the same value before each step, so the recorded countdown tells whether this
            // very step changed it.
            rig.voice.repitchCountdown = 9;
            // No frames are rendered between the steps: the record holds the segment a stage sets
            // up, not where the envelope gets to in time.
            rig.voice.advanceEnvelope (step.envelope, step.stage, step.fast);
            appendEnvelopes (rig.voice, record);
        }
        char digest[24];
        std::snprintf (digest, sizeof (digest), "0x%016llxull", static_cast<unsigned long long> (digestOf (record)));
        // The printout has 53 * 23 = 1219 values, and an index divided by 23 leads to the step.
        // Index 50 is 2 * 23 + 4: step 2 counted from zero, which is envelope 1 at stage 1, and
        // the fifth value in its group, the modulation stage.
        EXPECT_EQ (digestOf (record), c.digest) << c.name << ": " << digest << "\n" << describe (record);
    }
}
