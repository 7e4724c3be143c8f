// The thread that runs `process` allocates, frees, locks and touches files or sockets not at all: in steady
// playing, under parameter automation and across program changes. The counting replacements of
// tests/support/AudioThreadCalls are linked into this executable; a plug-in made to misbehave proves
// they see what a plug-in does.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioThreadCalls.h"

#include <cmath>
#include <thread>

namespace vantor::test
{
namespace
{
// The host's work around the plug-in's process call is prepared outside the counted scope: the buffer is
// sized and the MIDI buffer holds room for every event before the block runs.
class CountedHost
{
public:
    explicit CountedHost (host::HostedPlugin& p, int block) : plugin (p), buffer (2, block) { midi.ensureSize (4096); }

    // Processes one block with the given events (each at the sample its time stamp names), counting the calls
    // made on this thread inside it.
    void block (const std::vector<juce::MidiMessage>& events = {})
    {
        midi.clear();
        for (const auto& e : events)
            midi.addEvent (e, (int) e.getTimeStamp());
        buffer.clear();
        {
            CountedScope scope (total);
            plugin.process (buffer, midi);
        }
        ++blocks;
    }

    // Hands one parameter value to the plug-in on this thread, counted, as a host's audio thread does right
    // before a block (VST3 clients take it in with the next process call, VST2 ones at once).
    void setValue (int index, float value)
    {
        {
            CountedScope scope (total);
            plugin.setParameterValue (index, value);
        }
        ++parameterChanges;
    }

    AudioThreadCallCounts total;
    int blocks = 0;
    int parameterChanges = 0; // values the host handed the plug-in

private:
    host::HostedPlugin& plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// A stretch of host activity, run after the instance has played for a while.
struct Activity
{
    const char* name;
    void (*run) (host::HostedPlugin& plugin, CountedHost& host);
};

const Activity activities[] = {
    { "SteadyPlaying",
      [] (host::HostedPlugin&, CountedHost& host)
      {
          host.block ({ noteOn (48), noteOn (60), noteOn (64), noteOn (67) });
          for (int i = 0; i < 400; ++i)
              host.block (i % 100 == 50 ? std::vector { noteOn (72 + i / 100) } : std::vector<juce::MidiMessage> {});
          host.block ({ noteOff (48), noteOff (60), noteOff (64), noteOff (67), juce::MidiMessage::allNotesOff (1) });
          for (int i = 0; i < 100; ++i)
              host.block();
      } },
    { "Automation",
      [] (host::HostedPlugin& plugin, CountedHost& host)
      {
          host.block ({ noteOn (48), noteOn (64) });
          for (int i = 0; i < 400; ++i)
          {
              // The host hands the values to the plug-in on the audio thread, between and with the blocks.
              for (int k = 0; k < 3; ++k)
              {
                  const int index = (i * 3 + k) % instrumentParameterCount;
                  plugin.setParameterValue (index, (float) ((i * 13 + k * 7) % 100) / 99.0f);
                  ++host.parameterChanges;
              }
              host.block();
          }
          host.block ({ juce::MidiMessage::controllerEvent (1, 1, 100), juce::MidiMessage::pitchWheel (1, 12000),
                        juce::MidiMessage::channelPressureChange (1, 90) });
          for (int i = 0; i < 50; ++i)
              host.block();
      } },
    { "DenseControllers",
      [] (host::HostedPlugin&, CountedHost& host)
      {
          // More timed events in a block than the instrument's event ring holds: the wheel, expression and the
          // bend at every sample, one after another.
          host.block ({ noteOn (48), noteOn (64) });
          for (int i = 0; i < 50; ++i)
          {
              std::vector<juce::MidiMessage> events;
              for (int at = 0; at < 128; ++at)
              {
                  const int step = (i * 128 + at) % 128;
                  auto e = at % 3 == 0   ? juce::MidiMessage::controllerEvent (1, 1, step)
                           : at % 3 == 1 ? juce::MidiMessage::controllerEvent (1, 11, 127 - step)
                                         : juce::MidiMessage::pitchWheel (1, 64 * step);
                  e.setTimeStamp (at);
                  events.push_back (e);
              }
              host.block (events);
          }
          host.block ({ noteOff (48), noteOff (64) });
          for (int i = 0; i < 20; ++i)
              host.block();
      } },
    { "ProgramChanges",
      [] (host::HostedPlugin& plugin, CountedHost& host)
      {
          host.block ({ noteOn (48), noteOn (64) });
          const int programs = std::max (1, plugin.numPrograms());
          for (int i = 0; i < 8 * programs; ++i)
          {
              if (i % 8 == 0)
              {
                  // VST3 hands a program change to process as a change of the client's Program
                  // parameter, which JUCE announces to its listeners like any other parameter change.
                  plugin.selectProgram ((i / 8) % programs);
                  ++host.parameterChanges;
              }
              host.block (i % 8 == 1 ? std::vector { noteOn (60 + i % 12) } : std::vector<juce::MidiMessage> {});
          }
          // MIDI program changes arrive on the audio thread.
          for (int i = 0; i < 4; ++i)
          {
              host.block ({ juce::MidiMessage::programChange (1, i % programs) });
              for (int k = 0; k < 20; ++k)
                  host.block();
          }
      } },
};

struct DisciplineCase
{
    BuiltFormat format;
    const Activity* activity;
};

// The locks JUCE's client takes for the values a host handed with the counted blocks: the VST3 client the
// changed parameter's listener lock for every value that arrives with a block. The VST2 values of the
// activities are set between the blocks, outside the count. The instrument itself takes none.
int clientParameterLocks (const DisciplineCase& c, const CountedHost& host)
{
    return c.format == BuiltFormat::vst3 ? host.parameterChanges : 0;
}

class AudioThreadDiscipline : public ::testing::TestWithParam<DisciplineCase>
{
};

TEST_P (AudioThreadDiscipline, ProcessMakesNoForbiddenCalls)
{
    ASSERT_TRUE (audioThreadCallsAreCounted());
    const auto& c = GetParam();
    SoundingInstance p (c.format, 48000.0, 128);
    ASSERT_TRUE (p.isReady());

    CountedHost host (*p, 128);
    // A first pass lets every lazily built structure of the host and the plug-in come into being.
    c.activity->run (*p, host);
    host.total = {};
    host.blocks = 0;
    host.parameterChanges = 0;
    c.activity->run (*p, host);

    const auto& counted = host.total;
    SCOPED_TRACE (counted.describe() + " in " + std::to_string (host.blocks) + " blocks");
    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_EQ (counted.fileCalls, 0);
    EXPECT_EQ (counted.socketCalls, 0);
    // The client takes no lock around a block; only its parameter locks (uncontended while the host plays)
    // remain. Nothing else may take a lock that waits.
    EXPECT_LE (counted.locks, clientParameterLocks (c, host));
    EXPECT_LE (counted.distinctMutexes, clientParameterLocks (c, host));
    // The instrument's audio gates are atomic words: not even a try-lock of a mutex.
    EXPECT_EQ (counted.tryLocks, 0);
}

std::vector<DisciplineCase> disciplineCases()
{
    std::vector<DisciplineCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto& activity : activities)
            cases.push_back ({ format, &activity });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Activities, AudioThreadDiscipline, ::testing::ValuesIn (disciplineCases()),
                          [] (const ::testing::TestParamInfo<DisciplineCase>& testCase)
                          {
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + testCase.param.activity->name;
                          });

// The first notes of an instance that has just loaded its content (each section, high and low, the
// effects running) are played without a first-use allocation, lock or file access on the audio thread.
TEST_P (AudioThreadDiscipline, FirstNotesAfterLoadingMakeNoForbiddenCalls)
{
    ASSERT_TRUE (audioThreadCallsAreCounted());
    const auto& c = GetParam();
    SoundingInstance p (c.format, 48000.0, 128);
    ASSERT_TRUE (p.isReady());

    CountedHost host (*p, 128);
    c.activity->run (*p, host);

    const auto& counted = host.total;
    SCOPED_TRACE (counted.describe() + " in " + std::to_string (host.blocks) + " blocks");
    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_EQ (counted.fileCalls, 0);
    EXPECT_EQ (counted.socketCalls, 0);
    EXPECT_LE (counted.locks, clientParameterLocks (c, host));
    EXPECT_EQ (counted.tryLocks, 0);
}

// The first values of an effect section that reach an instance with a host's block after the host prepared
// it again (before any block of the instance on that thread) take no lock of the engine's: the only locks are
// the client's own, the changed parameter's listener lock. A VST3 client
// hands the values with the block. A VST2 host calls with each value before the block, and nothing in the
// call says which thread makes it: here the host played its last block before on another thread, so the first
// value reaches the instance on a thread it does not take for its audio thread.
TEST_P (AudioThreadDiscipline, EffectValuesRightAfterPrepareTakeNoEngineLock)
{
    ASSERT_TRUE (audioThreadCallsAreCounted());
    const auto& c = GetParam();
    if (c.activity != &activities[0])
        GTEST_SKIP() << "once per format";
    SoundingInstance p (c.format, 48000.0, 128);
    ASSERT_TRUE (p.isReady());
    const int chorusRate = 38;
    p->setParameterValue (37, 1.0f); // Chorus on
    p.render (0.1);
    p->prepare (48000.0, 128, false);
    // The host's last block ran on another thread.
    std::thread (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            p->process (buffer, midi);
        })
        .join();

    CountedHost host (*p, 128);
    for (int i = 0; i < 20; ++i)
    {
        host.setValue (chorusRate, (float) (i % 10) / 9.0f);
        host.block (i == 0 ? std::vector { noteOn (60) } : std::vector<juce::MidiMessage> {});
    }

    const auto& counted = host.total;
    SCOPED_TRACE (counted.describe() + " in " + std::to_string (host.blocks) + " blocks");
    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    EXPECT_LE (counted.locks, host.parameterChanges);
    EXPECT_LE (counted.distinctMutexes, 1) << "a lock other than the client's listener lock";
}

// A plug-in that allocates, locks a mutex and opens a file in its process call is caught.
TEST (AudioThreadDisciplineCheck, CatchesAPluginThatAllocatesLocksAndOpensFiles)
{
    juce::String error;
    auto bad = host::loadHostedPlugin (juce::File (VANTOR_TEST_MISBEHAVING_ALLOCATES), error);
    ASSERT_NE (bad, nullptr) << error;
    bad->prepare (48000.0, 128, false);
    CountedHost host (*bad, 128);
    for (int i = 0; i < 10; ++i)
        host.block();
    bad->release();

    EXPECT_GE (host.total.allocations, 10) << host.total.describe();
    EXPECT_GE (host.total.frees, 10);
    EXPECT_GE (host.total.locks, 10);
    EXPECT_GE (host.total.fileCalls, 10);
}
} // namespace
} // namespace vantor::test
