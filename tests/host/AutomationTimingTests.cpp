// Host automation of the quick-edit rows (the sections' Vol, Pan and Octave, Split/Dual, the two volumes,
// Crescendo, Sustain Length, Formant, Filter, Age, Vel->Amp and the two vibrato depths) acts in the block it
// arrives with, or the next one at the latest, however much faster than real time the host renders. Each row
// is moved at one block of an offline render; the render is compared with one of the same music without the
// move, and must differ from it by the end of the next block.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <array>
#include <utility>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr std::array quickEditRows { 2,  3,  4,  6,  7,  8,  10, 11, 12, 14, 15, 16, 18, 19, 20,
                                     22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35 };
static_assert (quickEditRows.size() == 29);

constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int automatedBlock = 200; // past the vibrato's delay
constexpr int renderedBlocks = automatedBlock + 2;

// A wide chord with the mod wheel and aftertouch up; with the block after the move a note starts and one
// ends, so that rows that act on note starts and releases are heard there too.
std::vector<TimedEvent> music()
{
    std::vector<TimedEvent> events { { 0, juce::MidiMessage::controllerEvent (1, 1, 127) },
                                     { 0, juce::MidiMessage::channelPressureChange (1, 127) } };
    for (const int key : { 31, 43, 50, 55, 62, 67, 74, 79 })
        events.push_back ({ 0, noteOn (key, 90) });
    events.push_back ({ (automatedBlock + 1) * block, noteOn (60, 127) });
    events.push_back ({ (automatedBlock + 1) * block, noteOn (36, 20) });
    events.push_back ({ (automatedBlock + 1) * block, noteOff (74) });
    return events;
}

// The value a row is moved to: far from where it stands by default.
float movedValue (int row)
{
    return expectedParameters[(size_t) row].defaultValue >= 0.5f ? 0.0f : 1.0f;
}

// A fresh instance rendered offline on a thread of its own (each thread draws its own random numbers from
// the same start), the row moved before block `atBlock` as a host hands automation with a block.
StereoRender renderWithMove (BuiltFormat format, int row, int atBlock = automatedBlock, float value = -1.0f,
                             int blocks = renderedBlocks)
{
    auto plugin = loadBuiltPlugin (format);
    if (plugin == nullptr)
        return {};
    plugin->prepare (rate, block, true);
    StereoRender out;
    std::thread host (
        [&]
        {
            out = renderBlocks (*plugin, blocks * block, fixedBlocks (block), music(),
                                [&] (int start, int)
                                {
                                    if (row >= 0 && start == atBlock * block)
                                        plugin->setParameterValue (row, value >= 0.0f ? value : movedValue (row));
                                });
        });
    host.join();
    plugin->release();
    return out;
}

// The first block in which two renders differ by more than float rounding, or -1.
int firstDifferingBlock (const StereoRender& a, const StereoRender& b)
{
    for (int i = 0; i < std::min (a.size(), b.size()); ++i)
        if (std::abs (a.left[(size_t) i] - b.left[(size_t) i]) > 1.0e-6f
            || std::abs (a.right[(size_t) i] - b.right[(size_t) i]) > 1.0e-6f)
            return i / block;
    return -1;
}

class AutomationTiming : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (AutomationTiming, EveryQuickEditRowActsByTheNextBlock)
{
    const auto reference = renderWithMove (GetParam(), -1);
    ASSERT_EQ (reference.size(), renderedBlocks * block);
    ASSERT_GT (peakOf (reference.left.data(), reference.size()), 1.0e-2f) << "the chord sounds";
    ASSERT_EQ (firstDifferingBlock (reference, renderWithMove (GetParam(), -1)), -1)
        << "two renders of the same music differ: the comparison below means nothing";

    int audibleRows = 0;
    for (const int row : quickEditRows)
    {
        // A row whose move is not heard in this music even when made before the first block tells nothing
        // about its timing; every row is heard here (the vibrato depths through the mod wheel and pressure).
        if (firstDifferingBlock (reference, renderWithMove (GetParam(), row, 0)) < 0)
            continue;
        ++audibleRows;
        const int differing = firstDifferingBlock (reference, renderWithMove (GetParam(), row));
        EXPECT_TRUE (differing >= automatedBlock && differing <= automatedBlock + 1)
            << "row " << row << " (" << expectedParameters[(size_t) row].name << ") moved at block " << automatedBlock
            << (differing < 0 ? std::string (" never acted") : " acted at block " + std::to_string (differing));
    }
    EXPECT_EQ (audibleRows, (int) quickEditRows.size()) << "rows heard in this music";
}

// "Level" follows the host as the other rows do: a step glides to its new level, with no click, and stands
// there within 20 ms. The level law is square: half the value is a quarter of the gain.
TEST_P (AutomationTiming, LevelStandsAtItsNewValueWithin20msWithoutAClick)
{
    constexpr int levelRow = 70;
    constexpr int blocks = automatedBlock + 24; // 0.13 s after the step
    const auto reference = renderWithMove (GetParam(), -1, automatedBlock, -1.0f, blocks);
    ASSERT_EQ (reference.size(), blocks * block);
    const int step = automatedBlock * block;
    const int settled = step + (int) (0.02 * rate);
    const int steady = 20 * block;
    for (const float value : { 0.5f, 0.0f })
    {
        const auto moved = renderWithMove (GetParam(), levelRow, automatedBlock, value, blocks);
        ASSERT_EQ (moved.size(), reference.size());
        for (const auto& [x, r] : { std::pair (moved.left.data(), reference.left.data()),
                                    std::pair (moved.right.data(), reference.right.data()) })
        {
            // against the reference, which plays at the Level of a new instance (the first preset's)
            const double ratio = (double) value / freshInstanceValue (levelRow);
            const double gain = ratio * ratio;
            const int length = moved.size() - settled;
            if (value > 0.0f)
                EXPECT_NEAR (decibels (rmsOf (x + settled, length)) - decibels (rmsOf (r + settled, length)),
                             decibels (gain), 0.05)
                    << "Level " << value << " 20 ms after the step";
            else
                EXPECT_EQ (peakOf (x + settled, length), 0.0f) << "Level 0, 20 ms after the step";

            // The glide steps from sample to sample no more than the music does: no click at the step.
            const float steadyStep = largestStep (x, step - steady, step);
            EXPECT_LE (largestStep (x, step, settled), 1.5f * steadyStep) << "Level " << value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, AutomationTiming, ::testing::Values (BuiltFormat::vst3, BuiltFormat::vst2),
                          formatName);
} // namespace
} // namespace vantor::test
