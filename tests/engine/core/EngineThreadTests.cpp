#include "engine/MidiMessageNames.h"
#include "engine/MorrowBank.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"
#include "engine/core/PendingParameterWrites.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <latch>
#include <thread>

using namespace engine_test;
using vantor::harness::EngineHarness;
using vantor::harness::PatchImageBuilder;

namespace
{
// Parts whose sample reference names item 0 of the sample bank: each holds one use of it.
int partsUsingTheSample (const Morrow& engine)
{
    int n = 0;
    for (int i = 0; i < Morrow::partCount; ++i)
        n += (engine.element (i).sampleReference() & 0xFFFF) == sampleBank * 256 ? 1 : 0;
    return n;
}

// The audio side of a host: tempo, MIDI and blocks until told to stop.
void renderUntil (Morrow& engine, const std::atomic<bool>& stop, std::latch& started, std::atomic<int>& blocks)
{
    std::vector<float> left (256), right (256);
    float* channels[2] = { left.data(), right.data() };
    started.count_down();
    double position = 0.0;
    int block = 0;
    while (! stop.load())
    {
        if (block % 7 == 0)
            engine.setTempo (100.0 + block % 50, (100.0 + block % 50) / (48000.0 * 60.0), 4.0, position, 0.0,
                             block % 3 == 0 ? 0x40 : 0);
        const std::uint8_t volume[] = { 0x70,
                                        0,
                                        static_cast<std::uint8_t> (block % 100),
                                        midi_status::controlChange,
                                        7,
                                        static_cast<std::uint8_t> (block % 128) };
        engine.handleMidiEvent (volume, 6, false);
        const std::uint8_t knob[] = { midi_status::controlChange, 16,
                                      static_cast<std::uint8_t> ((block * 5) % 128) }; // assignable 1
        engine.handleMidiEvent (knob, 3, false);
        // Notes on the sample parts: one starts, an older one ends.
        const std::uint8_t on[] = { 0x70,
                                    0,
                                    static_cast<std::uint8_t> (block % 50),
                                    midi_status::noteOn,
                                    static_cast<std::uint8_t> (48 + block % 24),
                                    100 };
        const std::uint8_t off[] = { midi_status::noteOff, static_cast<std::uint8_t> (48 + (block + 20) % 24), 0 };
        engine.handleMidiEvent (on, 6, false);
        engine.handleMidiEvent (off, 3, false);
        // Host automation on the audio thread: an effect change and a sample item change.
        engine.setParameter (2, PartParameterId::kindItem, valueFor (1 + block % 3, 128.9f));
        engine.setParameter (9, PartParameterId::kindItem, valueFor (block % 2, 128.9f));
        // Plain values whose meaning follows the kind the other thread keeps changing.
        engine.setParameter (4, 20, static_cast<float> (block % 16) / 16.0f);
        engine.setParameter (4, 25, static_cast<float> (block % 8) / 8.0f);
        engine.processPendingNotes();
        engine.render (channels, 256, position);
        position += 0.01;
        ++block;
        blocks.fetch_add (1);
    }
}
} // namespace

TEST (EngineThreads, ParameterAndStructureChangesWhileAnotherThreadRenders)
{
    PatchImageBuilder patch;
    patch.global (GlobalParameterId::volume, 0.5f).name ("Threads");
    for (int r = 0; r < 8; ++r)
    {
        const int record = patch.addPart ("P");
        patch.part (record, PartParameterId::mute, 0.0f);
    }
    const Bytes image = patch.build();

    auto harness = std::make_unique<EngineHarness> (vantor::harness::makeEngineArchive ({ image }),
                                                    EngineHarness::Settings { 48000.0f, 256 });
    Morrow& engine = harness->engine();
    ASSERT_TRUE (harness->loadPatch (image));
    for (int i = 0; i < Morrow::partCount; ++i)
        engine.element (i).setEffectFactory (&probeFactory);
    installProbe (engine, 1, probeSine);
    engine.setParameter (9, PartParameterId::elementType, valueFor (2, 15.9f)); // part 9: a sample part on bank 10
    engine.setParameter (9, PartParameterId::kindBank, valueFor (sampleBank, 128.9f));
    engine.setParameter (9, PartParameterId::mute, 0.0f);
    engine.setParameter (3, PartParameterId::assignSourceA, valueFor (1, 7.9f)); // part 3 follows assignable 1

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::latch started (3);
    std::thread audio ([&] { renderUntil (engine, stop, started, blocks); });
    // The background loader of the processor.
    std::thread loader (
        [&]
        {
            started.count_down();
            while (! stop.load())
            {
                bool more = false;
                int loaded = 0, pending = 0;
                harness->content().loadStep (more, loaded, pending);
                std::this_thread::yield();
            }
        });

    started.arrive_and_wait();
    for (int round = 0; round < 300; ++round)
    {
        // Kind changes, content references and effects from the message thread.
        const int part = 4 + round % 4;
        engine.setParameter (part, PartParameterId::elementType, valueFor (round % 2 == 0 ? 2 : 0, 15.9f));
        engine.setParameter (part, PartParameterId::kindBank, valueFor (sampleBank, 128.9f));
        engine.setParameter (part, PartParameterId::kindItem, valueFor (round % 3, 128.9f));
        engine.setParameter (part, PartParameterId::mute, 0.0f);
        engine.setParameter (3, PartParameterId::elementType, valueFor (round % 2 == 0 ? 0 : 2, 15.9f));
        // Plain values and globals.
        engine.setParameter (3, PartParameterId::outputLevel, static_cast<float> (round % 10) / 10.0f);
        engine.setParameter (GlobalParameterId::masterLevel, static_cast<float> (round % 5) / 5.0f);
        engine.setParameter (GlobalParameterId::lfo1Waveform, static_cast<float> (round % 16) / 16.0f);
        engine.setParameter (GlobalParameterId::lfo1Rate, static_cast<float> (round % 7) / 7.0f);
        engine.setParameter (GlobalParameterId::ensembleModel, round % 2 == 0 ? 0.0f : 1.0f);
        if (round % 50 == 25)
            harness->loadPatch (image);
        if (round % 10 == 0)
            engine.freeQuietestVoice (3, true, -1);
        harness->content().disposePending();
        engine.processPendingUnloads();
    }
    // Let the audio side run on a while after the last patch load, then stop it.
    const int target = blocks.load() + 20;
    while (blocks.load() < target)
        std::this_thread::yield();
    stop.store (true);
    audio.join();
    loader.join();

    // What the audio thread asked for is applied by the next tick, off the audio thread.
    harness->tick();
    const int effect = engine.element (1).effectId();
    EXPECT_EQ (effect, static_cast<int> (128.9f * engine.getParameter (2, PartParameterId::kindItem)));
    EXPECT_GE (effect, 1);
    EXPECT_LE (effect, 3);
    EXPECT_EQ (engine.element (8).sampleReference() & 0xFF,
               static_cast<int> (128.9f * engine.getParameter (9, PartParameterId::kindItem)));

    // No release was lost or doubled: every part that names the sample holds exactly one use of it.
    MorrowContent& content = harness->content();
    engine.setParameter (9, PartParameterId::elementType, valueFor (2, 15.9f));
    engine.setParameter (9, PartParameterId::kindBank, valueFor (sampleBank, 128.9f));
    engine.setParameter (9, PartParameterId::kindItem, valueFor (0, 128.9f));
    harness->tick();
    EXPECT_GT (partsUsingTheSample (engine), 0);

    // Notes that were sounding when the audio side stopped hold back the releases of the item they play:
    // a use is never given up early. Once all sound is off, the held-back releases go through.
    EXPECT_GE (sampleUses (content), partsUsingTheSample (engine));
    const std::uint8_t soundOff[] = { midi_status::controlChange, midi_controller::allSoundOff, 0 };
    engine.handleMidiEvent (soundOff, 3, false);
    std::vector<float> left (256), right (256);
    float* channels[2] = { left.data(), right.data() };
    engine.render (channels, 256, 0.0);
    EXPECT_EQ (MorrowProbe (engine).activeVoiceCount(), 0);
    harness->tick();
    EXPECT_EQ (sampleUses (content), partsUsingTheSample (engine));

    // Teardown releases everything exactly once: the use counts end at zero and every effect is deleted.
    harness->destroyEngine();
    EXPECT_EQ (sampleUses (content), 0);
    EXPECT_EQ (probesAlive().load(), 0);
}

// A host prepares again (a new block size) while its audio thread still renders: the engine's gate closes
// before the mix buses are sized anew, so no block renders into buses being reallocated.
TEST (EngineThreads, PrepareWithANewBlockSizeWhileAnotherThreadRenders)
{
    EngineHarness harness (EngineHarness::Settings { 48000.0f, 256 });
    Morrow& engine = harness.engine();

    std::atomic<bool> stop { false };
    std::latch started (2);
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            std::vector<float> left (1024), right (1024);
            float* channels[2] = { left.data(), right.data() };
            started.count_down();
            for (int block = 0; ! stop.load(); ++block)
            {
                const std::uint8_t on[] = { midi_status::noteOn, static_cast<std::uint8_t> (48 + block % 24), 100 };
                engine.handleMidiEvent (on, 3, false);
                engine.processPendingNotes();
                engine.render (channels, 1 + (block * 37) % 1024, 0.0);
                blocks.fetch_add (1);
            }
        });

    started.arrive_and_wait();
    for (int round = 0; round < 200; ++round)
    {
        const int target = blocks.load() + 1;
        engine.prepareToPlay (48000.0f, round % 2 == 0 ? 64 : 4096);
        while (blocks.load() < target)
            std::this_thread::yield();
    }
    stop.store (true);
    audio.join();
    EXPECT_EQ (MorrowProbe (engine).preparedBlockSize(), 4096);
}

// A patch load while the engine sounds fades the output out before the rebuild: the sound never steps to
// silence by more than the steady sound steps from frame to frame.
TEST (EngineThreads, APatchLoadWhileSoundingFadesInsteadOfCutting)
{
    PatchImageBuilder patch;
    patch.global (GlobalParameterId::volume, 0.5f).name ("Fade");
    for (int r = 0; r < 3; ++r)
        patch.part (patch.addPart ("P"), PartParameterId::mute, 0.0f);
    const Bytes image = patch.build();
    auto harness = std::make_unique<EngineHarness> (vantor::harness::makeEngineArchive ({ image }),
                                                    EngineHarness::Settings { 48000.0f, 256 });
    Morrow& engine = harness->engine();
    ASSERT_TRUE (harness->loadPatch (image));
    installProbe (engine, 1, probeSine);

    constexpr int block = 64;
    std::vector<float> out;
    out.reserve (1 << 22);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::latch started (2);
    std::thread audio (
        [&]
        {
            std::vector<float> left (block), right (block);
            float* channels[2] = { left.data(), right.data() };
            started.count_down();
            while (! stop.load() && out.size() + block <= out.capacity())
            {
                engine.render (channels, block, 0.0);
                out.insert (out.end(), left.begin(), left.end());
                blocks.fetch_add (1);
            }
        });

    started.arrive_and_wait();
    // Half a second: the master level has settled.
    while (blocks.load() < 400)
        std::this_thread::yield();
    ASSERT_TRUE (harness->loadPatch (image));
    // The blocks rendered once the reload is done and 20 more (the fade-in); the probe is not in the new
    // patch, so the sound fades out for good.
    const int target = blocks.load() + 20;
    while (blocks.load() < target)
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    const float steady = largestStep (out, 300 * block, 400 * block);
    ASSERT_GT (steady, 0.001f) << "the probe sounds";
    EXPECT_LE (largestStep (out, 300 * block, out.size()), 1.1f * steady) << "a step out of the sound at the reload";
    EXPECT_LT (std::fabs (out.back()), 1.0e-6f) << "the new patch holds no probe";
}

// Control moves the audio side could not apply wait for its next block start; one word tells it whether
// anything waits at all. A move recorded while the audio side keeps draining, and one recorded after the
// writer has taken everything, are each taken with their newest value; an empty store gives nothing.
TEST (EngineThreads, AControlMoveRecordedWhileTheAudioSideDrainsIsTaken)
{
    constexpr int slot = PendingParameterWrites::controlSlot;
    PendingParameterWrites writes;
    std::vector<std::pair<int, float>> taken;
    auto drainControls = [&] { writes.drainPart (slot, [&] (int id, float value) { taken.emplace_back (id, value); }); };

    drainControls();
    EXPECT_TRUE (taken.empty()) << "nothing recorded";

    writes.record (0, 3, 0.5f);
    writes.drain ([] (int, int, float) {});
    writes.record (slot, 200, 0.25f);
    drainControls();
    ASSERT_EQ (taken.size(), 1u) << "a move recorded after the writer's drain";
    EXPECT_EQ (taken[0], std::make_pair (200, 0.25f));

    // The writer records moves while the audio side drains: the last value of each is taken, in the end.
    taken.clear();
    constexpr int moves = 20000; // the newest move of control k is the largest i <= moves with i % 4 == k
    std::atomic<bool> done { false };
    std::thread writer (
        [&]
        {
            for (int i = 1; i <= moves; ++i)
                writes.record (slot, i % 4, static_cast<float> (i));
            done.store (true, std::memory_order_release);
        });
    std::array<float, 4> last {};
    while (! done.load (std::memory_order_acquire))
    {
        drainControls();
        for (const auto& [id, value] : taken)
            last[static_cast<std::size_t> (id)] = value;
        taken.clear();
    }
    writer.join();
    drainControls();
    for (const auto& [id, value] : taken)
        last[static_cast<std::size_t> (id)] = value;
    // The newest move of each control (i % 4 == control).
    const std::array<float, 4> newest { 20000.0f, 19997.0f, 19998.0f, 19999.0f };
    EXPECT_EQ (last, newest);
}
