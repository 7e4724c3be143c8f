// The instrument's threads meeting: host automation of the model switch on the audio thread against the
// message thread's tick, state restores while the audio thread renders, a restore on the audio thread, and
// work that another thread hands to a resting tick.
#include "engine/core/Morrow.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using vantor::harness::InstrumentHarness;
using vantor::harness::rmsOf;

namespace
{
constexpr int kEnsembleRow = 0;
constexpr int kChorusToneRow = 40;

juce::MemoryBlock stateWith (VantorProcessor& p, float ensemble, float probe)
{
    const float oldEnsemble = p.getInstrument().getParameterValue (kEnsembleRow);
    const float oldProbe = p.getInstrument().getParameterValue (kChorusToneRow);
    p.getInstrument().setParameterValue (kEnsembleRow, ensemble);
    p.getInstrument().setParameterValue (kChorusToneRow, probe);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.getInstrument().setParameterValue (kEnsembleRow, oldEnsemble);
    p.getInstrument().setParameterValue (kChorusToneRow, oldProbe);
    return state;
}

// Renders host blocks on a thread of its own (the host's audio thread) until stopped.
class AudioThreadDriver
{
public:
    explicit AudioThreadDriver (VantorProcessor& p) : processor (p)
    {
        thread = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                juce::MidiBuffer midi;
                int block = 0;
                started.count_down();
                while (! stop.load())
                {
                    midi.clear();
                    if (block % 40 == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
                    if (block % 40 == 20)
                        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                    processor.processBlock (buffer, midi);
                    if (block % 7 == 0)
                        processor.getParameters()[kEnsembleRow]->setValue (
                            (block / 7) % 2 == 0 ? 0.0f : 1.0f); // host automation
                    ++block;
                    blocks.store (block);
                }
            });
        started.wait();
    }

    ~AudioThreadDriver() { join(); }

    void join()
    {
        stop.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    VantorProcessor& processor;
    std::latch started { 1 };
    std::atomic<bool> stop { false };
    std::thread thread;
};
} // namespace

TEST (ProcessorThreads, ModelAutomationOnTheAudioThreadAgainstTheTick)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();

    {
        AudioThreadDriver audio (p);
        for (int tick = 0; tick < 60 || audio.blocks.load() < 200; ++tick)
            h.tick();
        audio.join();
    }

    // Whatever the automation left, the next ticks bring the matching model.
    h.tick (3);
    const auto& instrument = p.getInstrument();
    EXPECT_EQ (instrument.getModelPatchName(), instrument.getModelState() == 1 ? "EN00" : "EN01");
    for (int section = 0; section < 6; ++section)
        EXPECT_GE (instrument.getSectionPart (section), 1) << section;
}

TEST (ProcessorThreads, StateRestoresWhileTheAudioThreadRenders)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    const auto solo = stateWith (p, 0.0f, 0.25f);
    const auto ensemble = stateWith (p, 1.0f, 0.75f);

    AudioThreadDriver audio (p);
    std::thread restorer (
        [&]
        {
            // A host thread restoring states, neither the message thread nor the audio thread.
            for (int i = 0; i < 8; ++i)
            {
                const auto& state = i % 2 == 0 ? solo : ensemble;
                p.setStateInformation (state.getData(), (int) state.getSize());
            }
        });
    for (int tick = 0; tick < 20; ++tick)
        h.tick();
    restorer.join();
    audio.join();

    // The last restore holds (the driver's automation may have moved the switch since).
    EXPECT_EQ (p.getLastLoadStatus(), 0);
    EXPECT_EQ (p.getInstrument().getParameterValue (kChorusToneRow), 0.75f);
    h.tick (3);
    for (int section = 0; section < 6; ++section)
        EXPECT_GE (p.getInstrument().getSectionPart (section), 1) << section;
}

TEST (ProcessorThreads, ARestoreOnTheAudioThreadChoosesTheModelThere)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    const auto solo = stateWith (p, 0.0f, 0.25f);

    // The host's audio thread renders a block and then restores the state, before the message thread ticks.
    bool wasAudioThread = false;
    juce::String chosen;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            wasAudioThread = p.getEngine().audioThreadMark().isCurrent();
            p.setStateInformation (solo.getData(), (int) solo.getSize());
            chosen = p.getInstrument().getModelPatchName();
        });
    audio.join();

    ASSERT_TRUE (wasAudioThread);
    EXPECT_EQ (p.getLastLoadStatus(), 0);
    EXPECT_EQ (p.getInstrument().getParameterValue (kChorusToneRow), 0.25f);
    EXPECT_EQ (p.getInstrument().getModelState(), 0);
    EXPECT_EQ (chosen, "EN01") << "the model is chosen on the audio thread, with no tick";
    ASSERT_TRUE (h.settle());
    const auto out = h.render (24000, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    EXPECT_GT (rmsOf (out, 12000), 0.01);
}

TEST (ProcessorThreads, ControlAutomationOnTheAudioThreadActsWithoutWaitingForATick)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    // Only the Viola sounds.
    for (int row : { 5, 9, 13, 17, 21 })
        h.setParameter (row, 0.0f);

    const auto note = [&p]
    {
        juce::AudioBuffer<float> all (2, 24 * 512);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < 24; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
            if (b == 20)
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                all.copyFrom (ch, b * 512, buffer, ch, 0, 512);
        }
        return rmsOf (all, 4096, 6144);
    };

    // No tick runs in between: the audio side applies the row itself.
    double before = 0.0, after = 1.0;
    std::thread audio (
        [&]
        {
            before = note();
            p.getParameters()[2]->setValue (0.0f); // Viola Vol, automated on the audio thread
            after = note();
        });
    audio.join();
    EXPECT_EQ (p.getInstrument().getParameterValue (2), 0.0f);
    EXPECT_GT (before, 0.01);
    EXPECT_LT (after, 1.0e-5) << "the control waited for a tick";
}

// With nothing to do the tick rests (the message thread is not woken for it); work handed over by another
// thread (a host thread flips "Ensemble": the model's patch and its content load at the tick) wakes it, the tick
// does that work as it always did, and it rests again. Nothing ticks by hand here.
TEST (RestingTick, WorkFromAnotherThreadWakesTheTickAndIsDone)
{
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    ASSERT_TRUE (vantor::test::pumpMessagesUntil ([&] { return p.isHousekeepingResting(); }));

    const float ensemble = p.getInstrument().getModelState() == 1 ? 0.0f : 1.0f;
    std::thread host ([&] { h.setParameter (kEnsembleRow, ensemble); });
    host.join();

    const auto done = [&]
    {
        const auto& instrument = p.getInstrument();
        return h.isSettled() && instrument.getModelPatchName() == (ensemble > 0.5f ? "EN00" : "EN01");
    };
    EXPECT_TRUE (vantor::test::pumpMessagesUntil (done, 10000));
    EXPECT_TRUE (vantor::test::pumpMessagesUntil ([&] { return p.isHousekeepingResting(); }));
}

// A section switched on inside a block marks the engine busy until the block's end, where it is idle again if
// the section has nothing to ring. Housekeeping that looks in between must not rest waiting for the end of a
// sound that the audio side, idle at both block ends, will never report: the new tail is still told.
TEST (TailNotice, ASectionThatOnlySeemsToSoundWhileABlockRunsLeavesTheNoticeTicking)
{
    constexpr int springReverbRow = 62;
    InstrumentHarness h;
    ASSERT_TRUE (h.settle());
    auto& p = h.processor();
    h.render (512);
    ASSERT_FALSE (p.soundsNow()) << "nothing sounds at the end of a silent block";

    h.setParameter (springReverbRow, 1.0f);
    ASSERT_TRUE (p.soundsNow()) << "a section switched on marks the engine busy until a block ends";
    EXPECT_FALSE (p.soundEndWillWakeHousekeeping()) << "the last block ended idle: no end of sound will be told";
    EXPECT_TRUE (p.hasHousekeeping()) << "the new tail waits for no wake";
}
