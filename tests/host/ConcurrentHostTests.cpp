// A host's two threads at once: one processes blocks without pause while the message thread sets parameters,
// switches programs and restores states, or (VST2) suspends and resumes the instance. Run under
// ThreadSanitizer in CI.

#include "tests/host/SoundingInstance.h"
#include "tools/vantor-host/Vst2CarelessCalls.h"

#include <atomic>
#include <cmath>
#include <latch>
#include <thread>

namespace vantor::test
{
namespace
{
// What the message thread does while the audio thread processes.
struct MessageThreadWork
{
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    void (*run) (host::HostedPlugin& plugin, const juce::MemoryBlock& otherState, int round);
};

// The test cases keep pointers to these rows, so the table has to outlive them; at namespace scope
// it does.
const MessageThreadWork messageThreadWork[] = {
    { "Parameters",
      [] (host::HostedPlugin& p, const juce::MemoryBlock&, int round)
      {
          // Spreads the values over 0..1 and moves each one every round: row 2 in round 3 gives
          // (74 + 33) % 100 = 7, so 7 / 99, about 0.07. The largest remainder, 99, gives exactly
          // 1.
          for (int i = 0; i < instrumentParameterCount; ++i)
              p.setParameterValue (i, (float) ((i * 37 + round * 11) % 100) / 99.0f);
      } },
    { "States",
      [] (host::HostedPlugin& p, const juce::MemoryBlock& other, int)
      {
          // Reads the state while blocks are processed, loads the other one and puts the first
          // back, so one round exercises a read and two full loads.
          const auto mine = p.stateChunk();
          p.setStateChunk (other.getData(), other.getSize());
          p.setStateChunk (mine.getData(), mine.getSize());
      } },
    { "Programs",
      [] (host::HostedPlugin& p, const juce::MemoryBlock&, int round)
      {
          // Guards the remainder below: with no programs it would divide by zero.
          if (p.numPrograms() > 0)
              p.selectProgram (round % p.numPrograms());
      } },
};

// One run of the table test: a format paired with one kind of work.
struct ConcurrentCase
{
    BuiltFormat format;
    // Not owned: points into messageThreadWork.
    const MessageThreadWork* work;
};

class ConcurrentHostTable : public ::testing::TestWithParam<ConcurrentCase>
{
};

// The test's own thread plays the message thread and a second one the audio thread. The audio
// thread only counts what it finds; the checks follow once it has been joined.
TEST_P (ConcurrentHostTable, MessageThreadChangesWhileAnotherThreadProcesses)
{
    const auto& c = GetParam();
    SoundingInstance p (c.format, 48000.0, 128);
    ASSERT_TRUE (p.isReady());

    // A second state to switch to: every parameter changed.
    const auto mine = p->stateChunk();
    // Moves each row at least 0.2 from its default: a default of 0.5 becomes 0.7, one of 0.6
    // becomes 0.3.
    for (int i = 0; i < instrumentParameterCount; ++i)
        p->setParameterValue (i, expectedParameters[(size_t) i].defaultValue > 0.5f ? 0.3f : 0.7f);
    const auto other = p->stateChunk();
    // Starts the run from the first state, so that loading the other one is a real change.
    p->setStateChunk (mine.getData(), mine.getSize());

    // Both threads wait here for each other. Without it the message thread could finish its rounds
    // before the first block is processed, and nothing would overlap.
    std::latch started (2);
    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 };
    std::atomic<int> blocks { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            started.arrive_and_wait();
            // Goes on until told to stop, but for at least 200 blocks, so the count checked below
            // is reached even when the other thread finishes early.
            for (int block = 0; ! stop.load() || block < 200; ++block)
            {
                midi.clear();
                // A new note every 50 blocks, on keys 48 to 83: block 50 plays 48 + 14 = 62. All
                // notes go off 40 blocks after each start, leaving ten blocks of release before
                // the next.
                if (block % 50 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 36, (juce::uint8) 100), 0);
                if (block % 50 == 40)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                buffer.clear();
                p->process (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i)
                        if (! std::isfinite (buffer.getSample (ch, i)))
                            nonFinite.fetch_add (1);
                blocks.fetch_add (1);
            }
        });

    started.arrive_and_wait();
    for (int round = 0; round < 40; ++round)
        c.work->run (*p, other, round);
    // Must come before the join, or the audio loop would never end. No ASSERT may return between
    // the thread's start and the join: destroying a thread that is still joinable terminates the
    // process.
    stop.store (true);
    audio.join();

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GE (blocks.load(), 200);

    // Afterwards the instance holds a state it was given and still plays.
    const auto held = p->stateChunk();
    EXPECT_FALSE (held.isEmpty());
    const auto after = p.render (0.5, { { 0, noteOn (60) }, { p.samples (0.4), noteOff (60) } });
    EXPECT_EQ (censusOf (after).nonFinite, 0);
}

// Some VST2 hosts suspend and resume (effMainsChanged 0, then 1) on one thread while another is inside
// processReplacing. Every block stays finite and below full scale, blocks keep coming, and the instance
// plays a note afterwards.
TEST (ConcurrentVst2Host, SuspendAndResumeFromAnotherThreadWhileOneProcesses)
{
    constexpr int blockSize = 128;
    SoundingInstance p (BuiltFormat::vst2, 48000.0, blockSize);
    ASSERT_TRUE (p.isReady());

    std::latch started (2);
    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 }, loud { 0 }, blocks { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            started.arrive_and_wait();
            for (int block = 0; ! stop.load() || block < 200; ++block)
            {
                midi.clear();
                // Two keys seven semitones apart every 20 blocks, released 15 blocks later, so
                // suspends can fall on starting, held and released notes.
                if (block % 20 == 0)
                {
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 110), 0);
                    midi.addEvent (juce::MidiMessage::noteOn (1, 55 + block % 24, (juce::uint8) 110), 0);
                }
                if (block % 20 == 15)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                buffer.clear();
                p->process (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const float x = buffer.getSample (ch, i);
                        // Tested first, so an infinity counts as non-finite only and not as loud
                        // too.
                        if (! std::isfinite (x))
                            nonFinite.fetch_add (1);
                        else if (std::abs (x) >= 1.0f)
                            loud.fetch_add (1);
                    }
                blocks.fetch_add (1);
            }
        });

    started.arrive_and_wait();
    int rounds = 0;
    // Leaves the loop at the first failed call instead of asserting, so the thread is still
    // stopped and joined; the number of rounds then shows where it failed.
    for (; rounds < 300; ++rounds)
        if (! host::suspendAndResumeVst2 (*p))
            break;
    stop.store (true);
    audio.join();

    EXPECT_EQ (rounds, 300);
    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_EQ (loud.load(), 0) << "samples at or above full scale";
    EXPECT_GE (blocks.load(), 200);

    // Lets a second pass with all notes off, so the peak measured next belongs to the new note and
    // not to what was still ringing.
    p.render (1.0, { { 0, juce::MidiMessage::allNotesOff (1) } });
    const auto after = censusOf (p.render (0.5, { { 0, noteOn (60) }, { p.samples (0.4), noteOff (60) } }));
    EXPECT_EQ (after.nonFinite, 0);
    EXPECT_GT (after.peak, 1.0e-3f) << "the instance still plays";
}

// Two formats by three kinds of work make six cases. The inner loop must take each row by
// reference: the address of a copy would dangle once the loop moves on.
std::vector<ConcurrentCase> concurrentCases()
{
    std::vector<ConcurrentCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto& work : messageThreadWork)
            cases.push_back ({ format, &work });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Work, ConcurrentHostTable, ::testing::ValuesIn (concurrentCases()),
                          [] (const ::testing::TestParamInfo<ConcurrentCase>& testCase) {
                              // Gives names such as VST3_Parameters. The format prefix keeps them
                              // unique, which GoogleTest requires.
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + testCase.param.work->name;
                          });
} // namespace
} // namespace vantor::test
