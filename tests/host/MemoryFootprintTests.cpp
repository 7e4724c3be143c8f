// What each further instance of the built plug-in adds to its host's resident memory, after loading and
// after playing. The content is shared by the process, the call rings take memory only as far as they are
// used, and the VST3 client's MIDI-controller parameters are no objects of their own, so an instance costs
// its own state only. The bounds sit a little above what is measured (the figures and their history are in
// `vantor-host memory`); they fail when something large becomes resident per instance again, as the rings'
// 7 MB or the MIDI-controller parameters' 1.7 MB once did.

#include "tests/host/HostedPluginFixture.h"
#include "tools/vantor-host/MemoryFootprint.h"

#include <gtest/gtest.h>

namespace vantor::test
{
namespace
{
// Measured per further instance (48 kHz, 128-frame blocks): VST2 2.9 MB resident, 1.16 MB of it allocations
// (0.16 MB of those the measuring host's own: its event lists); VST3 4.9 MB resident, 3.16 MB of it
// allocations, of which the measuring host's are 1.52 MB requested plus about 0.5 MB of the allocator's own
// headers for their tens of thousands of small blocks (JUCE's hosting keeps a parameter object and two change
// queues for each of the 2,153 parameters the plug-in shows it). tools/memory-owners tells the two apart. The
// plug-in's own share is thus about 2.8 MB in either format: 1.5 MB of it is the NuDelay's 4-second line,
// which every instance's default patch holds in its delay part and which is kept resident for the audio
// thread; about 1 MB its allocations (voices 0.32 MB, parts 0.21 MB, the spring reverb's lines 0.27 MB, the
// engine 0.12 MB). Before: VST2 3.0 MB, VST3 5.0 MB (the page every instance read, 4,096-key release rings);
// before that VST2 3.5 MB, VST3 7.3 MB. The resident figure of the format measured second in this process
// reads low (its allocations reuse the memory the first format's instances freed); the allocation bound holds
// in either order.
struct MemoryBounds
{
    double extraInstanceMegabytes; // resident
    double extraInstanceAllocationMegabytes; // the plug-in's and the host's heap together
};

MemoryBounds boundsFor (BuiltFormat format)
{
    // (Each instance holds both models resident, an engine each: the second engine takes 1.3 MB (VST2) to 2 MB (VST3).)
    return format == BuiltFormat::vst2 ? MemoryBounds { 4.8, 1.3 } : MemoryBounds { 8.0, 3.35 };
}

constexpr double maxPlayedGrowthPerInstanceMegabytes = 0.5;

class InstanceMemory : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (InstanceMemory, EachFurtherInstanceStaysLightAfterLoadingAndPlaying)
{
    host::RenderOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 128;
    options.seconds = 3.0;
    juce::String error;
    const auto footprint = host::measureMemoryFootprint (builtPluginPath (GetParam()), options, 3, error);
    ASSERT_TRUE (footprint.has_value()) << error;
    ASSERT_EQ (footprint->residentMegabytes.size(), 3u);

    ASSERT_EQ (footprint->heapMegabytes.size(), 3u);

    const auto bounds = boundsFor (GetParam());
    const double extra = (footprint->residentMegabytes[2] - footprint->residentMegabytes[0]) / 2.0;
    EXPECT_LE (extra, bounds.extraInstanceMegabytes) << host::memoryFootprintReport (*footprint);
    const double allocated = (footprint->heapMegabytes[2] - footprint->heapMegabytes[0]) / 2.0;
    EXPECT_LE (allocated, bounds.extraInstanceAllocationMegabytes) << host::memoryFootprintReport (*footprint);

    EXPECT_GT (footprint->playedPeak, 0.01f) << "the instances must sound for the figure to count";
    const double grown = (footprint->residentMegabytesPlayed - footprint->residentMegabytes[2]) / 3.0;
    EXPECT_LE (grown, maxPlayedGrowthPerInstanceMegabytes) << host::memoryFootprintReport (*footprint);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (InstanceMemory);
} // namespace
} // namespace vantor::test
