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

INSTANTIATE_TEST_SUITE_P (Hosts, AudioThreadPageFaults, ::testing::ValuesIn (faultCases),
                          [] (const ::testing::TestParamInfo<FaultCase>& testCase)
                          {
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3" : "VST2")
                                     + (testCase.param.waitAfterPrepareSeconds > 0.0 ? "_AfterAPause" : "_AtOnce");
                          });
} // namespace
} // namespace vantor::test
