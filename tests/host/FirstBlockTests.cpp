// What a host meets at the very start of an instance: every value text is there as soon as the instance is
// created, and a chord in the first block after the host prepares it (VST2: resumes it) sounds, in real time
// and offline alike, with no time given to the plug-in in between.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <string>
#include <vector>

namespace vantor::test
{
namespace
{
struct StartCase
{
    BuiltFormat format;
    bool offline;
    int block;
};

std::string startCaseName (const ::testing::TestParamInfo<StartCase>& info)
{
    const auto& c = info.param;
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + (c.offline ? "Offline_" : "Realtime_")
           + std::to_string (c.block) + "frames";
}

std::vector<StartCase> startCases()
{
    std::vector<StartCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const bool offline : { false, true })
            for (const int block : { 64, 512 })
                cases.push_back ({ format, offline, block });
    return cases;
}

class FirstBlock : public ::testing::TestWithParam<StartCase>
{
};

TEST_P (FirstBlock, AChordInTheFirstBlockAfterPrepareSounds)
{
    const auto& c = GetParam();
    auto plugin = loadBuiltPlugin (c.format);
    ASSERT_NE (plugin, nullptr);
    constexpr double rate = 48000.0;
    plugin->prepare (rate, c.block, c.offline);

    // The chord starts at the first sample of the first block; the host renders on at once.
    const std::vector<TimedEvent> chord { { 0, noteOn (48) }, { 0, noteOn (60) }, { 0, noteOn (64) }, { 0, noteOn (67) } };
    const int total = (int) (0.3 * rate);
    const auto out = renderBlocks (*plugin, total, fixedBlocks (c.block), chord);
    plugin->release();

    const auto census = censusOf (out);
    EXPECT_EQ (census.nonFinite, 0);
    EXPECT_GT (peakOf (out.left.data(), c.block), 1.0e-4f) << "the first block is silent";
    EXPECT_GT (decibels (rmsOf (out.left.data(), total)), -40.0) << "the chord's first 0.3 s are (nearly) silent";
}

INSTANTIATE_TEST_SUITE_P (Starts, FirstBlock, ::testing::ValuesIn (startCases()), startCaseName);

class FreshInstance : public BuiltPluginTest
{
};

TEST_P (FreshInstance, EveryValueTextIsThereBeforeTheFirstPrepare)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    for (int i = 0; i < instrumentParameterCount; ++i)
    {
        const auto text = plugin->parameterText (i);
        EXPECT_TRUE (text.isNotEmpty() && text != "-")
            << "row " << i << " (" << expectedParameters[(size_t) i].name << ") shows \"" << text << "\"";
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (FreshInstance);
} // namespace
} // namespace vantor::test
