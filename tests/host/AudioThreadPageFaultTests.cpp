// The thread that runs `process` takes no page fault once the plug-in is prepared: every page of code, tables
// and state the render path touches is resident before the first block. A page fault on the audio thread can
// wait on the kernel's memory-map lock behind another thread of the host. Counted with getrusage
// (RUSAGE_THREAD) around each process call while a wide chord with the five effect sections plays at
// real-time pace, as a host's audio callback calls.

#include "tests/host/HostedPluginFixture.h"
#include "tools/vantor-host/InstrumentBenchScenarios.h"
#include "tools/vantor-host/PacedBench.h"

#include <chrono>
#include <thread>

namespace vantor::test
{
namespace
{
struct FaultCase
{
    BuiltFormat format;
    double waitAfterPrepareSeconds; // what the host gives the plug-in before its first block
    bool firstBlockCounts; // whether the block right after preparing must be free of faults too
};

const FaultCase faultCases[] = {
    { BuiltFormat::vst3, 1.0, true },
    { BuiltFormat::vst2, 1.0, true },
    // A host that plays at once: the first block, which also registers the audio thread and may reach deeper
    // into its stack than the host did before, is not counted.
    { BuiltFormat::vst3, 0.0, false },
    { BuiltFormat::vst2, 0.0, false },
};

host::BenchScenario widestChord()
{
    for (const auto& scenario : host::instrumentBenchScenarios())
        if (scenario.voices == 50 && scenario.effects)
            return scenario;
    return {};
}

class AudioThreadPageFaults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P (AudioThreadPageFaults, APacedChordTakesNoPageFault)
{
    const auto& c = GetParam();
    const auto chord = widestChord();
    ASSERT_FALSE (chord.notes.empty());
    auto plugin = loadBuiltPlugin (c.format);
    ASSERT_NE (plugin, nullptr);
    for (const auto& [name, value] : chord.settings)
    {
        const int index = plugin->findParameter (name);
        ASSERT_GE (index, 0) << name;
        plugin->setParameterValue (index, value);
    }

    host::RenderOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 128;
    options.seconds = 2.0;
    plugin->prepare (options.sampleRate, options.blockSize, false);
    // The host's own pause between preparing and playing (a project opening), not a wait for the plug-in.
    std::this_thread::sleep_for (std::chrono::duration<double> (c.waitAfterPrepareSeconds));
    const auto stats = host::runPaced (*plugin, chord.notes, options, {});
    plugin->release();

    EXPECT_GT (stats.blocks, 700);
    EXPECT_EQ (stats.laterPageFaults, 0) << "in " << stats.blocks - 1 << " blocks after the first";
    if (c.firstBlockCounts)
    {
        EXPECT_EQ (stats.firstBlockPageFaults, 0) << "in the first block";
    }
}

// A host that forks while it plays (to start a helper program, a scanner) shares every page of the process with
// the child until one of them writes it; the audio side's lines, voices, buses and queues are left out of the
// child, so the blocks after the fork take only the few faults of the pages they share with the host's own data
// (the host's buffers, the thread's stack, small objects on shared heap pages).
constexpr long pageFaultsAfterForkBound = 60;

class AudioThreadPageFaultsAfterFork : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (AudioThreadPageFaultsAfterFork, AreFewAfterTheHostForks)
{
    const auto chord = widestChord();
    ASSERT_FALSE (chord.notes.empty());
    auto plugin = loadBuiltPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);
    for (const auto& [name, value] : chord.settings)
    {
        const int index = plugin->findParameter (name);
        ASSERT_GE (index, 0) << name;
        plugin->setParameterValue (index, value);
    }

    host::RenderOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 128;
    options.seconds = 2.0;
    plugin->prepare (options.sampleRate, options.blockSize, false);
    std::this_thread::sleep_for (std::chrono::seconds (1));
    host::PacedOptions paced;
    paced.forkHalfWay = true;
    const auto stats = host::runPaced (*plugin, chord.notes, options, paced);
    plugin->release();

    EXPECT_GT (stats.blocksAfterFork, 300);
    EXPECT_GT (stats.rmsDecibels(), -60.0) << "the chord did not sound";
    EXPECT_LE (stats.pageFaultsAfterFork, pageFaultsAfterForkBound) << "in " << stats.blocksAfterFork << " blocks";
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (AudioThreadPageFaultsAfterFork);

INSTANTIATE_TEST_SUITE_P (Hosts, AudioThreadPageFaults, ::testing::ValuesIn (faultCases),
                          [] (const ::testing::TestParamInfo<FaultCase>& testCase)
                          {
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3" : "VST2")
                                     + (testCase.param.waitAfterPrepareSeconds > 0.0 ? "_AfterAPause" : "_AtOnce");
                          });
} // namespace
} // namespace vantor::test
