// A note sounds from its own sample position, wherever the host's blocks fall around it: a host may cut one
// cycle in two where a render starts (768 frames before the start, 256 after it), so that the render opens
// with a block of 256 frames and its whole blocks of the prepared size fall at 256 + k x 1024. Before the note nothing is heard; the
// engine's denormal guard (far below -120 dBFS) is all a block that wakes the engine may carry.

#include "tests/host/SoundingInstance.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double onsetRate = 48000.0;
constexpr int onsetPreparedBlock = 1024;
constexpr int onsetNoteSample = 24000; // 0.5 s

struct OnsetCase
{
    BuiltFormat format;
    const char* grid;
    BlockPlan plan;
};

// The last 256 frames of a cut cycle, then blocks of the prepared size: the note at 24000 lies 192 frames
// into the block from 23808.
BlockPlan cycleCutAtTheStart()
{
    return [] (int index) { return index == 0 ? 256 : onsetPreparedBlock; };
}

void PrintTo (const OnsetCase& c, std::ostream* os)
{
    *os << (c.format == BuiltFormat::vst3 ? "VST3 " : "VST2 ") << c.grid;
}

std::string onsetCaseName (const ::testing::TestParamInfo<OnsetCase>& info)
{
    return std::string (info.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + info.param.grid;
}

std::vector<OnsetCase> onsetCases()
{
    std::vector<OnsetCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
    {
        cases.push_back ({ format, "WholeBlocks", fixedBlocks (onsetPreparedBlock) });
        cases.push_back ({ format, "CycleCutAtTheStart", cycleCutAtTheStart() });
        cases.push_back ({ format, "ChangingBlocks", changingBlocks (onsetPreparedBlock) });
    }
    return cases;
}

// The first frame louder than `level` in either channel, or -1.
int firstFrameAbove (const StereoRender& r, float level)
{
    for (int i = 0; i < r.size(); ++i)
        if (std::fabs (r.left[(size_t) i]) > level || std::fabs (r.right[(size_t) i]) > level)
            return i;
    return -1;
}

float loudestBefore (const StereoRender& r, int end)
{
    float peak = 0.0f;
    for (int i = 0; i < end && i < r.size(); ++i)
        peak = std::max ({ peak, std::fabs (r.left[(size_t) i]), std::fabs (r.right[(size_t) i]) });
    return peak;
}

class NoteOnset : public ::testing::TestWithParam<OnsetCase>
{
};

TEST_P (NoteOnset, AChordSoundsFromItsSamplePositionWhereverTheBlocksFall)
{
    const auto& c = GetParam();
    SoundingInstance instance (c.format, onsetRate, onsetPreparedBlock);
    ASSERT_TRUE (instance.isReady());

    std::vector<TimedEvent> chord;
    for (const int key : { 48, 55, 60, 64, 67, 72 })
        chord.push_back ({ onsetNoteSample, noteOn (key) });
    const auto out = renderBlocks (*instance, onsetNoteSample + 4096, c.plan, chord);

    // Heard: -100 dBFS. The sample's own attack rises past it within a few milliseconds of the note.
    const int onset = firstFrameAbove (out, 1.0e-5f);
    EXPECT_GE (onset, onsetNoteSample);
    EXPECT_LT (onset, onsetNoteSample + 240);
    EXPECT_LT (loudestBefore (out, onsetNoteSample), 1.0e-6f) << "something is heard before the note";
}

INSTANTIATE_TEST_SUITE_P (Grids, NoteOnset, ::testing::ValuesIn (onsetCases()), onsetCaseName);
} // namespace
} // namespace vantor::test
