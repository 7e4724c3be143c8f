// What each further instance of the built plug-in adds to its host's resident memory, after loading and
// after playing. The content is shared by the process and the call rings and the delay line take memory only
// as far as they are used, so an instance costs its own state only. The bound is generous (the figures and
// their history are in `vantor-host memory`); it fails when something large becomes resident per instance
// again, as the rings' 7 MB once did.

#include "tests/host/HostedPluginFixture.h"
#include "tools/vantor-host/MemoryFootprint.h"

#include <gtest/gtest.h>

namespace vantor::test
{
namespace
{
// Measured: VST2 1.7 MB, VST3 5.4 MB (about 1.7 MB of it the MIDI-controller parameters JUCE's VST3 client
// adds); both were 10 to 14 MB while the rings were resident in full.
constexpr double maxExtraInstanceMegabytes = 8.0;
constexpr double maxPlayedGrowthPerInstanceMegabytes = 3.0;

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

    const double extra = (footprint->residentMegabytes[2] - footprint->residentMegabytes[0]) / 2.0;
    EXPECT_LE (extra, maxExtraInstanceMegabytes) << host::memoryFootprintReport (*footprint);

    EXPECT_GT (footprint->playedPeak, 0.01f) << "the instances must sound for the figure to count";
    const double grown = (footprint->residentMegabytesPlayed - footprint->residentMegabytes[2]) / 3.0;
    EXPECT_LE (grown, maxPlayedGrowthPerInstanceMegabytes) << host::memoryFootprintReport (*footprint);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (InstanceMemory);
} // namespace
} // namespace vantor::test
