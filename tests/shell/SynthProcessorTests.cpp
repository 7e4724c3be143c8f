// The synth processor around the engine, driven as a host drives it: content archive and model patches,
// MIDI packing, tempo and song position, the block information, silence before the content is loaded,
// loading progress.
#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"
#include "shell/AudioCallbackEntry.h"
#include "shell/HostTransport.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/AudioMeasures.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vantor::harness::InstrumentHarness;
using vantor::harness::peakOf;
using vantor::harness::rmsOf;
using vantor::harness::TimedMidi;

namespace
{
constexpr int kEnsembleRow = 0;

// Records what the processor hands to the engine and to the audio side.
class RecordingProcessor final : public VantorProcessor
{
public:
    using VantorProcessor::VantorProcessor;

    struct Tempo
    {
        double bpm, beatsPerSample, barLength, position;
        int flags;
    };

    void sendMidiToEngine (const std::uint8_t* bytes, int length) override
    {
        packets.emplace_back (bytes, bytes + length);
        VantorProcessor::sendMidiToEngine (bytes, length);
    }

    void sendTempoToEngine (double bpm, double beatsPerSample, double barLength, double position, int flags) override
    {
        tempos.push_back ({ bpm, beatsPerSample, barLength, position, flags });
        VantorProcessor::sendTempoToEngine (bpm, beatsPerSample, barLength, position, flags);
    }

    void runAudioSide (const AudioBlockInfo& block, juce::AudioBuffer<float>& buffer) override
    {
        blocks.push_back (block);
        VantorProcessor::runAudioSide (block, buffer);
    }

    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<Tempo> tempos;
    std::vector<AudioBlockInfo> blocks;
};

// A play head the test sets.
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

InstrumentHarness::Settings recording()
{
    InstrumentHarness::Settings settings;
    settings.factory = [] (const MorrowDSP::Services& services,
                           ConstructorTaskList& tasks) -> std::unique_ptr<VantorProcessor>
    {
        return std::make_unique<RecordingProcessor> (
            true, makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor"), services, tasks);
    };
    return settings;
}

RecordingProcessor& recorder (InstrumentHarness& h)
{
    return dynamic_cast<RecordingProcessor&> (h.processor());
}

std::vector<TimedMidi> chordAt (int sample, std::initializer_list<int> notes, int releaseSample = -1)
{
    std::vector<TimedMidi> events;
    for (int note : notes)
    {
        events.push_back ({ sample, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
        if (releaseSample >= 0)
            events.push_back ({ releaseSample, juce::MidiMessage::noteOff (1, note) });
    }
    return events;
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

TEST (SynthProcessor, LoadsTheArchiveAndItsModelPatchWhenConstructed)
{
    InstrumentHarness h;
    auto& p = h.processor();
    EXPECT_EQ (p.getPatchCount(), 2);
    EXPECT_TRUE (p.getArchivePath().endsWith ("Synths/Vantor/Vantor.big"));
    EXPECT_EQ (p.getLoaderThreadName(), "Plugin support: Vantor");

    // No tick has run: the model's parts are found when the instance is built.
    auto& instrument = p.getInstrument();
    EXPECT_EQ (instrument.getModelPatchName(), "EN00");
    for (int section = 0; section < 6; ++section)
        EXPECT_GE (instrument.getSectionPart (section), 1) << section;
    for (int effect = 0; effect < 5; ++effect)
        EXPECT_GE (instrument.getEffectPart (effect), 1) << effect;
    EXPECT_GT (instrument.getLevelScale(), 0.0f);
    EXPECT_EQ (MorrowProbe (p.getEngine()).programType(), 102);
}

TEST (SynthProcessor, WithoutContentEverythingIsStoredAndNothingSounds)
{
    InstrumentHarness::Settings settings;
    settings.withContent = false;
    InstrumentHarness h (settings);
    EXPECT_EQ (h.processor().getPatchCount(), 0);
    EXPECT_EQ (h.processor().getArchivePath(), "");
    h.tick (5);
    h.setParameter (2, 0.25f);
    EXPECT_FLOAT_EQ (h.processor().getInstrument().getParameterValue (2), 0.25f);
    EXPECT_EQ (h.processor().getInstrument().getParameterTextForValue (2, 0.5f), "");

    const auto out = h.render (4800, chordAt (0, { 60, 64, 67 }));
    EXPECT_EQ (peakOf (out), 0.0f);
}

TEST (SynthProcessor, TheChordSoundsFromTheFirstBlockAfterPrepare)
{
    // No tick and no background loading pass has run: prepare loaded the samples of the current patch.
    InstrumentHarness h;
    ASSERT_GT (h.processor().getPeakLoadedMemory(), 0) << "prepare loaded the content";
    EXPECT_FALSE (h.processor().getContent().hasPendingRequests());

    const auto first = h.render (24000, chordAt (0, { 48, 60, 64, 67 }));
    EXPECT_TRUE (allFinite (first));
    EXPECT_GT (rmsOf (first, 12000), 0.02);
    EXPECT_LT (peakOf (first), 1.0f);
}

TEST (SynthProcessor, MidiReachesTheEngineWithItsOffsetPacked)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 300);
    const std::uint8_t sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 310);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 320);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);
    h.processBlock (buffer, midi);

    // The system-exclusive message is dropped; the others arrive in buffer order.
    ASSERT_EQ (p.packets.size(), 3u);
    EXPECT_EQ (p.packets[0], (std::vector<std::uint8_t> { 0x70, 0, 0, 0xe0, 0x00, 0x40 }));
    EXPECT_EQ (p.packets[1], (std::vector<std::uint8_t> { 0x70, 2, 44, 0x90, 60, 100 }));
    EXPECT_EQ (p.packets[2], (std::vector<std::uint8_t> { 0x70, 2, 64, 0xb0, 1, 64 }));
}

// A long host block (an offline bounce) renders in pieces of 1024 frames, each with the events that fall in it,
// at offsets from the piece's start.
TEST (SynthProcessor, BlocksLongerThanAPieceRenderInPiecesEachWithItsOwnEvents)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    h.prepare (48000.0, 20000);

    juce::AudioBuffer<float> buffer (2, 20000);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1023);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 2100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 19999);
    h.processBlock (buffer, midi);

    ASSERT_EQ (p.packets.size(), 3u);
    EXPECT_EQ (p.packets[0], (std::vector<std::uint8_t> { 0x70, 7, 127, 0x90, 60, 100 }));
    // 2100 lies in the third piece, which starts at 2048; 19999 in the last, which starts at 19456.
    EXPECT_EQ (p.packets[1], (std::vector<std::uint8_t> { 0x70, 0, 52, 0x80, 60, 0 }));
    EXPECT_EQ (p.packets[2], (std::vector<std::uint8_t> { 0x70, 4, 31, 0x90, 62, 90 }));
}

TEST (SynthProcessor, TempoGoesToTheEngineOnlyWhenTheBpmChanges)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    TestPlayHead head;
    p.setPlayHead (&head);

    const auto block = [&] (double bpm, int numerator, int denominator)
    {
        head.info.setBpm (bpm);
        head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        h.processBlock (buffer, midi);
    };

    // The first block after preparing sends the host's tempo even when it equals the initial 100 bpm.
    block (100.0, 4, 4);
    ASSERT_EQ (p.tempos.size(), 1u);
    EXPECT_EQ (p.tempos[0].bpm, 100.0);
    EXPECT_DOUBLE_EQ (MorrowProbe (p.getEngine()).tempo(), 100.0);

    block (100.0, 3, 4); // the time signature alone changed
    EXPECT_EQ (p.tempos.size(), 1u);

    block (90.0, 3, 4);
    ASSERT_EQ (p.tempos.size(), 2u);
    EXPECT_EQ (p.tempos[1].bpm, 90.0);
    EXPECT_DOUBLE_EQ (p.tempos[1].beatsPerSample, 90.0 / (48000.0 * 60.0));
    EXPECT_DOUBLE_EQ (p.tempos[1].barLength, 3.0);
    EXPECT_EQ (p.tempos[1].flags, 0);

    block (80.0, 6, 8);
    ASSERT_EQ (p.tempos.size(), 3u);
    EXPECT_DOUBLE_EQ (p.tempos[2].barLength, 3.0); // 6/8 is as long as 3/4
    EXPECT_EQ (p.tempos[2].flags, 0);
    block (70.0, 4, 4);
    EXPECT_EQ (p.tempos[3].flags, 0x40);
    p.setPlayHead (nullptr);
}

// A plug-in client's own play head hands over the host's transport fields directly; the instrument takes those
// and follows a play head that is replaced by another (of either kind).
class DirectPlayHead final : public juce::AudioPlayHead, public HostTransportSource
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo wrong; // what the direct reading must win over
        wrong.setBpm (200.0);
        return wrong;
    }

    bool readHostTransport (HostTransport& transport) const noexcept override
    {
        transport = fields;
        return answers;
    }

    HostTransport fields;
    bool answers = true;
};

TEST (SynthProcessor, APlayHeadThatHandsOverTheHostsFieldsIsReadDirectly)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    DirectPlayHead direct;
    TestPlayHead plain;
    plain.info.setBpm (110.0);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    struct Step
    {
        const char* what;
        juce::AudioPlayHead* head;
        HostTransport fields;
        bool answers;
        double bpm;
        double barLength;
        bool playing;
    };
    const HostTransport ninety { true, 90.0, true, 3, 4, true, true, 4.0 };
    const HostTransport noTempoNoSignature { false, 75.0, false, 5, 4, false, false, 0.0 };
    const Step steps[] = {
        { "direct, every field", &direct, ninety, true, 90.0, 3.0, true },
        { "a plain play head in its place", &plain, {}, true, 110.0, 3.0, false },
        { "direct again", &direct, ninety, true, 90.0, 3.0, true },
        { "direct without tempo or signature: both hold", &direct, noTempoNoSignature, true, 90.0, 3.0, false },
        { "direct with no position: the tempo holds, stopped", &direct, ninety, false, 90.0, 3.0, false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        direct.fields = step.fields;
        direct.answers = step.answers;
        p.setPlayHead (step.head);
        p.tempos.clear();
        h.processBlock (buffer, midi);
        EXPECT_DOUBLE_EQ (p.getHostBpm(), step.bpm);
        if (! p.tempos.empty())
        {
            EXPECT_DOUBLE_EQ (p.tempos.back().bpm, step.bpm);
            EXPECT_DOUBLE_EQ (p.tempos.back().barLength, step.barLength);
            EXPECT_EQ ((p.tempos.back().flags & 1) != 0, step.playing);
        }
        if (step.playing)
        {
            ASSERT_FALSE (p.tempos.empty()) << "a transport that starts is sent";
            EXPECT_DOUBLE_EQ (p.tempos.back().position, 4.0);
        }
    }
    p.setPlayHead (nullptr);
}

// A block that finds the transport as the last one left it (same tempo, metre and rate, running on or stopped)
// sends nothing; each way out of that state is still heard: a new metre is carried by the next call, a jump, a
// new tempo, a stop or a new sample rate each send one.
TEST (SynthProcessor, ATransportThatCarriesOnSendsNothingAndEveryChangeIsHeard)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    DirectPlayHead direct;
    p.setPlayHead (&direct);
    constexpr int frames = 480;
    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;
    const double at120 = frames * 120.0 / (48000.0 * 60.0);
    const double at90 = frames * 90.0 / (48000.0 * 60.0);

    struct Step
    {
        const char* what;
        double bpm;
        int numerator;
        bool playing;
        double ppq;
        double sampleRate; // 0: as before
        bool sent;
        double barLength; // of the call sent
        bool moved;
        double songAfter; // where the song stands after the block
    };
    const Step steps[] = {
        { "starts", 120.0, 4, true, 0.0, 0.0, true, 4.0, true, at120 },
        { "runs on", 120.0, 4, true, at120, 0.0, false, 0.0, false, 2 * at120 },
        { "new metre alone", 120.0, 3, true, 2 * at120, 0.0, false, 0.0, false, 3 * at120 },
        { "runs on in the new metre", 120.0, 3, true, 3 * at120, 0.0, false, 0.0, false, 4 * at120 },
        { "jumps: the call carries the new metre", 120.0, 3, true, 8.0, 0.0, true, 3.0, true, 8.0 + at120 },
        { "new tempo", 90.0, 3, true, 8.0 + at120, 0.0, true, 3.0, false, 8.0 + at120 + at90 },
        { "runs on at the new tempo", 90.0, 3, true, 8.0 + at120 + at90, 0.0, false, 0.0, false, 8.0 + at120 + 2 * at90 },
        { "a small step back is a jump", 90.0, 3, true, 8.0, 0.0, true, 3.0, true, 8.0 + at90 },
        { "stops", 90.0, 3, false, 8.0, 0.0, true, 3.0, false, 8.0 + 2 * at90 },
        { "stays stopped", 90.0, 3, false, 8.0, 0.0, false, 0.0, false, 8.0 + 3 * at90 },
        // Preparing starts the song again from its beginning.
        { "a new sample rate", 90.0, 3, false, 8.0, 96000.0, true, 3.0, false, at90 / 2 },
        { "stays stopped at the new rate", 90.0, 3, false, 8.0, 0.0, false, 0.0, false, at90 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        if (step.sampleRate > 0.0)
            h.prepare (step.sampleRate, frames);
        direct.fields = { true, step.bpm, true, step.numerator, 4, step.playing, true, step.ppq };
        p.tempos.clear();
        h.processBlock (buffer, midi);
        ASSERT_EQ (p.tempos.size(), step.sent ? 1u : 0u);
        if (step.sent)
        {
            EXPECT_DOUBLE_EQ (p.tempos[0].bpm, step.bpm);
            EXPECT_DOUBLE_EQ (p.tempos[0].barLength, step.barLength);
            EXPECT_EQ ((p.tempos[0].flags & 1) != 0, step.playing);
            EXPECT_EQ ((p.tempos[0].flags & 8) != 0, step.moved);
        }
        EXPECT_NEAR (p.getSongPosition(), step.songAfter, 1e-12);
    }
    p.setPlayHead (nullptr);
}

TEST (SynthProcessor, SongPositionAdvancesWithTheTransportStopped)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    TestPlayHead head;
    head.info.setBpm (120.0);
    head.info.setIsPlaying (false);
    head.info.setPpqPosition (33.0);
    p.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 1; i <= 3; ++i)
    {
        h.processBlock (buffer, midi);
        EXPECT_NEAR (p.getSongPosition(), i * 512 * 120.0 / (48000.0 * 60.0), 1e-12) << i;
    }

    // Playing, the host's position is taken.
    head.info.setIsPlaying (true);
    h.processBlock (buffer, midi);
    EXPECT_NEAR (p.getSongPosition(), 33.0 + 512 * 120.0 / (48000.0 * 60.0), 1e-12);

    // Without a play head the last tempo holds and the transport counts as stopped.
    p.setPlayHead (nullptr);
    const double before = p.getSongPosition();
    h.processBlock (buffer, midi);
    EXPECT_NEAR (p.getSongPosition(), before + 512 * 120.0 / (48000.0 * 60.0), 1e-12);
}

// The engine hears the host's transport: playing (bit 0) on every tempo call while it plays, and a call
// of its own when it starts, stops or its position jumps (bit 3), at the host's position, so that beat-synced
// patterns stand where the song stands. A song that runs on sends nothing.
TEST (SynthProcessor, TheHostsTransportReachesTheEngine)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    TestPlayHead head;
    head.info.setBpm (120.0);
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    p.setPlayHead (&head);
    constexpr double blockBeats = 512 * 120.0 / (48000.0 * 60.0);

    struct Step
    {
        const char* what;
        bool playing;
        double ppq;
        bool sent;
        int flags;
        double position;
    };
    const Step steps[] = {
        { "first block, stopped", false, 0.0, true, 0, 0.0 },
        { "still stopped", false, 0.0, false, 0, 0.0 },
        { "transport starts at bar 3", true, 8.0, true, 0x09, 8.0 },
        { "runs on", true, 8.0 + blockBeats, false, 0, 0.0 },
        { "runs on, drifting a little under a tempo ramp", true, 8.0 + 2.0 * blockBeats + 0.005, false, 0, 0.0 },
        { "loops back", true, 0.0, true, 0x09, 0.0 },
        { "runs on after the loop", true, blockBeats, false, 0, 0.0 },
        { "jumps a little ahead", true, 2.0 * blockBeats + 0.01, true, 0x09, 2.0 * blockBeats + 0.01 },
        { "transport stops", false, 5.0, true, 0, 3.0 * blockBeats + 0.01 },
        { "starts again where it stopped", true, 4.0 * blockBeats + 0.01, true, 0x09, 4.0 * blockBeats + 0.01 },
    };
    for (const auto& step : steps)
    {
        head.info.setIsPlaying (step.playing);
        head.info.setPpqPosition (step.ppq);
        const auto sentBefore = p.tempos.size();
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        h.processBlock (buffer, midi);

        ASSERT_EQ (p.tempos.size(), sentBefore + (step.sent ? 1u : 0u)) << step.what;
        if (step.sent)
        {
            EXPECT_EQ (p.tempos.back().flags, step.flags) << step.what;
            EXPECT_NEAR (p.tempos.back().position, step.position, 1e-12) << step.what;
        }
        EXPECT_EQ (MorrowProbe (p.getEngine()).arpeggiator().isTransportPlaying(), step.playing) << step.what;
    }

    // A tempo change while playing carries the playing bit without a jump.
    head.info.setBpm (90.0);
    head.info.setPpqPosition (5.0 * blockBeats + 0.01);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    h.processBlock (buffer, midi);
    EXPECT_EQ (p.tempos.back().bpm, 90.0);
    EXPECT_EQ (p.tempos.back().flags, 0x01);
    p.setPlayHead (nullptr);
}

TEST (SynthProcessor, TheFourthBlockInformationCarriesTheSamplesHandedBefore)
{
    InstrumentHarness h (recording());
    auto& p = recorder (h);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4; ++i)
        h.processBlock (buffer, midi);

    ASSERT_EQ (p.blocks.size(), 4u);
    EXPECT_EQ (p.blocks[3].samplePosition, 1536);
    EXPECT_EQ (p.blocks[3].numSamples, 512);
    EXPECT_EQ (p.getRunningSamplePosition(), 2048);
}

TEST (SynthProcessor, TheModelSwitchChangesTheSoundWithoutATick)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    const auto& instrument = h.processor().getInstrument();

    h.setParameter (kEnsembleRow, 0.0f);
    EXPECT_EQ (instrument.getModelPatchName(), "EN01");
    EXPECT_GE (instrument.getSectionPart (5), 1);
    ASSERT_TRUE (h.settle());

    const auto solo = h.render (48000, chordAt (0, { 57 }));
    h.setParameter (kEnsembleRow, 1.0f);
    ASSERT_TRUE (h.settle());
    h.render (24000); // the first note's release
    const auto ensemble = h.render (48000, chordAt (0, { 57 }));

    // Both sound, and differently.
    EXPECT_GT (rmsOf (solo, 24000), 0.01);
    EXPECT_GT (rmsOf (ensemble, 24000), 0.01);
    double difference = 0.0;
    for (int i = 24000; i < 48000; ++i)
        difference += std::abs (solo.getSample (0, i) - ensemble.getSample (0, i));
    EXPECT_GT (difference / 24000.0, 0.005);
}

// A key or the pedal held while the host prepares again (a restart, a new block size): the preparation ends every
// voice and the processor forgets what was held. Nothing the player does afterwards leaves a voice sounding once
// every key and the pedal are lifted, through a model switch (after which the old engine rings out and hears no
// more of the keys) and a change of what the sections cover.
TEST (SynthProcessor, AKeyOrThePedalHeldAcrossAPreparationLeavesNoVoiceOnceAllIsLifted)
{
    struct Case
    {
        const char* what;
        std::vector<TimedMidi> beforePreparing, afterPreparing;
    };
    const auto cc = [] (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); };
    const Case cases[] {
        { "a key held", { { 0, juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100) } }, {} },
        { "the pedal down, then a key played and lifted",
          { { 0, cc (64, 127) } },
          { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }, { 4800, juce::MidiMessage::noteOff (1, 60) } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        InstrumentHarness h;
        ASSERT_TRUE (h.settle());
        h.render (9600, c.beforePreparing);
        h.prepare (48000.0, 512);
        h.render (9600, c.afterPreparing);
        h.setParameter (24, 1.0f); // "Cello Octave": what the sections cover changes
        h.render (512);
        h.setParameter (kEnsembleRow, 0.0f); // another model: the one that sounded rings out
        ASSERT_TRUE (h.settle());
        h.render (9600);

        std::vector<TimedMidi> lift { { 0, cc (64, 0) } };
        for (int key = 0; key < 128; ++key)
            lift.push_back ({ 0, juce::MidiMessage::noteOff (1, key) });
        h.render (48000 * 10, lift);
        auto& p = h.processor();
        EXPECT_EQ (MorrowProbe (p.getEngine (0)).activeVoiceCount() + MorrowProbe (p.getEngine (1)).activeVoiceCount(),
                   0);
        EXPECT_LT (peakOf (h.render (4800)), 1.0e-5f);
    }
}

// A model switch the host places inside a block (a format that says where) sounds from that sample: the render
// leaves the same chord without the switch there, not at the block's start. A switch the host does not place,
// or places at the block's start, sounds from the start; a place told in a callback that rendered no block
// (bypassed) is forgotten with it.
TEST (SynthProcessor, AModelSwitchPlacedInsideABlockSoundsFromItsSample)
{
    constexpr int block = 512, blocksBefore = 40, blocksAfter = 4;
    struct Case
    {
        const char* name;
        bool switches;
        int placedAt; // -1: not placed
        bool staleCallbackFirst; // a bypassed callback placed a switch at sample 300 before
        int landsFrom, landsBefore; // the first differing frame of the switch's block lies in [from, before)
    };
    // The new engine's first keys rise from silence within a few frames of their start.
    constexpr int onset = 32;
    // The two engines of an instance draw from one random sequence, so the new engine's set-up moves the old one's
    // draws: the renders part by less than -120 dBFS before the switch. The new model sounds where they part by
    // more than -100 dBFS.
    constexpr float departure = 1.0e-5f;
    const Case cases[] = {
        { "placed at 300", true, 300, false, 300, 300 + onset },
        { "placed at the last sample", true, block - 1, false, block - 1, block + onset },
        { "placed at the start", true, 0, false, 0, onset },
        { "not placed", true, -1, false, 0, onset },
        { "a stale place from a bypassed callback", true, -1, true, 0, onset },
    };

    const auto renderAround = [&] (const Case* c)
    {
        InstrumentHarness::Settings settings;
        settings.blockSize = block;
        InstrumentHarness h (settings);
        EXPECT_TRUE (h.settle());
        h.render (blocksBefore * block, chordAt (0, { 48, 55, 64, 72 }));
        auto& entry = dynamic_cast<AudioCallbackEntry&> (h.processor());
        if (c != nullptr && c->staleCallbackFirst)
        {
            entry.audioCallbackStarting();
            entry.parameterChangeAt (kEnsembleRow, 300);
            entry.audioCallbackEnded();
        }
        juce::AudioBuffer<float> out (2, block);
        juce::MidiBuffer midi;
        out.clear();
        entry.audioCallbackStarting();
        if (c != nullptr && c->switches)
        {
            if (c->placedAt >= 0)
                entry.parameterChangeAt (kEnsembleRow, c->placedAt);
            h.setParameter (kEnsembleRow, 0.0f);
        }
        h.processBlock (out, midi);
        entry.audioCallbackEnded();
        const auto after = h.render (blocksAfter * block);
        juce::AudioBuffer<float> all (2, (1 + blocksAfter) * block);
        for (int ch = 0; ch < 2; ++ch)
        {
            all.copyFrom (ch, 0, out, ch, 0, block);
            all.copyFrom (ch, block, after, ch, 0, blocksAfter * block);
        }
        return all;
    };

    const auto unswitched = renderAround (nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto switched = renderAround (&c);
        int differs = switched.getNumSamples();
        for (int i = 0; i < switched.getNumSamples() && differs == switched.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                if (std::abs (switched.getSample (ch, i) - unswitched.getSample (ch, i)) > departure)
                    differs = i;

        EXPECT_GE (differs, c.landsFrom) << "the new model sounds before its sample";
        EXPECT_LT (differs, c.landsBefore) << "the new model sounds late";
    }
}

TEST (SynthProcessor, TheLoaderReportsUnderTheProgramNameTakenOnTheMessageThread)
{
    InstrumentHarness h;
    auto& p = h.processor();

    p.setCurrentPresetName ("Warm Strings");
    h.tick(); // the message thread takes the name
    p.setCurrentPresetName ("Renamed Meanwhile");
    EXPECT_EQ (p.getLoadingStatusName(), "Warm Strings") << "the loading thread reads the copy only";
    h.tick();
    EXPECT_EQ (p.getLoadingStatusName(), "Renamed Meanwhile");

    ASSERT_TRUE (h.settle());
    EXPECT_FALSE (p.isLoadingBusy());
    EXPECT_GT (p.getPeakLoadedMemory(), 0);
    EXPECT_EQ (p.getParameterGroupNameOfIndex (38), "Chorus");
    EXPECT_EQ (p.getParameterGroupNameOfIndex (71), "");
}

TEST (ContentLoadingProgress, StatusWhenBusyFractionsWhileBusyNothingWhenIdle)
{
    AudioPluginInstanceExtendedProgressFeedback feedback;
    struct Report
    {
        std::optional<float> fraction;
        juce::String status;
    };
    std::vector<Report> reports;
    feedback.setProgressCallback (
        [&] (std::optional<float> fraction, const juce::String& status) {
            reports.push_back ({ fraction, status });
        });

    ContentLoadingProgress progress (feedback);
    progress.report (false, 0, 0, "Program");
    EXPECT_TRUE (reports.empty()) << "idle stays quiet";

    progress.report (true, 1, 3, "Program");
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (reports[0].fraction, std::optional<float> (0.0f)); // the status first
    EXPECT_EQ (reports[0].status, "Program");
    EXPECT_EQ (reports[1].fraction, std::optional<float> (0.25f));

    progress.report (true, 0, 0, ""); // no counts: 0, and an empty text keeps the status
    ASSERT_EQ (reports.size(), 3u);
    EXPECT_EQ (reports[2].fraction, std::optional<float> (0.0f));
    EXPECT_EQ (reports[2].status, "Program");
    EXPECT_TRUE (progress.isBusy());

    progress.report (false, 4, 0, "Other");
    ASSERT_EQ (reports.size(), 4u);
    EXPECT_FALSE (reports[3].fraction.has_value());
    EXPECT_EQ (reports[3].status, "Program") << "idle reports the last status";
    EXPECT_FALSE (feedback.getProgress().has_value());
}

TEST (SynthProcessor, TheHostsVoiceListenerDecidesWhichVoicesStart)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();

    struct Listener final : VoiceManageableListener
    {
        bool mayStartVoice (VoiceManageable&, int) override { return allow; }
        void voiceStarted (VoiceManageable&, int) override { ++started; }
        void voiceEnded (VoiceManageable&, int) override { ++ended; }
        void allVoicesEnded (VoiceManageable&) override {}
        void voiceManageableGoingAway (VoiceManageable&) override { gone = true; }
        bool allow = false, gone = false;
        int started = 0, ended = 0;
    } listener;

    p.setVoiceListener (&listener);
    const auto refused = h.render (9600, chordAt (0, { 60 }));
    EXPECT_LT (peakOf (refused), 1.0e-6f) << "the host refused every voice";
    listener.allow = true;
    const auto allowed = h.render (9600, chordAt (0, { 62 }, 4800));
    EXPECT_GT (peakOf (allowed), 0.0f);
    EXPECT_GT (listener.started, 0);
    p.setVoiceListener (nullptr);
    EXPECT_FALSE (listener.gone);
}

TEST (SynthProcessor, TheHostsBendRangeReplacesThePatchsWhenAsked)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    h.setParameter (kEnsembleRow, 0.0f); // one steady tone
    for (int row : { 5, 9, 13, 17, 21 })
        h.setParameter (row, 0.0f); // the Viola alone
    ASSERT_TRUE (h.settle());

    const auto bentPitch = [&] (int wheel)
    {
        const auto out = h.render (72000, { { 0, juce::MidiMessage::pitchWheel (1, wheel) },
                                            { 0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) },
                                            { 70000, juce::MidiMessage::noteOff (1, 69) } });
        h.render (48000, { { 0, juce::MidiMessage::pitchWheel (1, 8192) } });
        return out;
    };
    const auto centsOf = [] (const juce::AudioBuffer<float>& out, double expectedCents)
    {
        const double expected = 440.0 * std::pow (2.0, expectedCents / 1200.0);
        const double f = vantor::test::measureFundamental (out.getReadPointer (0) + 24000, 44000, 48000.0, expected);
        return vantor::test::centsBetween (f, 440.0);
    };

    p.setBendRangeUp (7);
    p.setBendRangeDown (5);
    p.setUseHostBendRange (true);
    EXPECT_NEAR (centsOf (bentPitch (16383), 700.0), 700.0 * 8191.0 / 8192.0, 1.0);
    EXPECT_NEAR (centsOf (bentPitch (0), -500.0), -500.0, 1.0);

    // Back to the patch's own range, which is not the host's.
    p.setUseHostBendRange (false);
    EXPECT_GT (std::abs (centsOf (bentPitch (0), -200.0) + 500.0), 50.0);
}

// The tail the host is told of follows the effect sections, and the host hears of each new length at the
// first tick once nothing sounds (JUCE passes a latency change on as the formats' own "the processing figures
// changed", which a VST3 host answers by deactivating and activating the plug-in).
TEST (SynthProcessor, TheTailFollowsTheEffectSectionsAndTheHostHearsOfIt)
{
    struct ChangeCounter final : juce::AudioProcessorListener
    {
        int latencyChanges = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            latencyChanges += details.latencyChanged ? 1 : 0;
        }
    };

    constexpr int reverbRow = 62, reverbTimeRow = 64;
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    EXPECT_EQ (p.getTailLengthSeconds(), 0.5) << "no effect section is on by default: the voices' release alone";

    // Silent blocks for as long as a switched-on or changed reverb may ring, then the tick.
    const auto ringOutThenTick = [&h] (double seconds)
    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < (int) (seconds * 48000.0 / 512.0) + 1; ++i)
        {
            block.clear();
            h.processBlock (block, midi);
        }
        h.tick();
    };

    ChangeCounter counter;
    p.addListener (&counter);
    h.setParameter (reverbRow, 1.0f);
    h.tick();
    EXPECT_EQ (counter.latencyChanges, 0) << "the reverb switched on may ring: the host hears once it cannot";
    ringOutThenTick (4.5);
    // The reverb's decay to -90 dBFS at its default settings, for what the voices hand it (over 4 s by its law),
    // told in steps of 0.5 s.
    EXPECT_EQ (p.getTailLengthSeconds(), 4.5);
    EXPECT_EQ (counter.latencyChanges, 1);

    h.setParameter (reverbTimeRow, 1.0f);
    ringOutThenTick (12.5);
    EXPECT_EQ (p.getTailLengthSeconds(), 12.5);
    EXPECT_EQ (counter.latencyChanges, 2);

    // A move within a step, and a row that leaves the tail as it was, tell the host nothing.
    h.setParameter (reverbTimeRow, 0.9995f);
    h.setParameter (2, 0.3f);
    ringOutThenTick (12.5);
    EXPECT_EQ (p.getTailLengthSeconds(), 12.5);
    EXPECT_EQ (counter.latencyChanges, 2);
    p.removeListener (&counter);
}
