// Programs switched between blocks while notes play, and several instances of both formats in one process,
// created and destroyed in crossed orders.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <array>
#include <cmath>

namespace vantor::test
{
namespace
{
class ProgramSwitchTest : public BuiltPluginTest
{
};

TEST_P (ProgramSwitchTest, ProgramsSwitchedBetweenBlocksWhileNotesPlay)
{
    SoundingInstance p (GetParam(), 48000.0, 256);
    ASSERT_TRUE (p.isReady());
    // Every program in turn, one every 40 blocks, then an index past the last one (which a careless host
    // may send), with MIDI program changes, a held chord and notes that come and go. A build without
    // preset files has one program or none.
    const int programs = p->numPrograms();
    const int cycle = std::max (programs, 1) + 1;
    std::vector<TimedEvent> events { { 0, noteOn (48) }, { 0, noteOn (64) } };
    const int blocksPerProgram = 40;
    const int total = 256 * blocksPerProgram * (cycle + 1);
    for (int at = 1000; at < total; at += 7000)
    {
        events.push_back ({ at, noteOn (60 + at % 24) });
        events.push_back ({ at + 5000, noteOff (60 + at % 24) });
        events.push_back ({ at + 3000, juce::MidiMessage::programChange (1, (at / 7000) % cycle) });
    }
    const auto switchPrograms = [&] (int start, int)
    {
        const int block = start / 256;
        if (block % blocksPerProgram == 0)
            p->selectProgram ((block / blocksPerProgram) % cycle);
    };
    const auto out = renderBlocks (*p, total, fixedBlocks (256), events, switchPrograms);
    const auto census = censusOf (out);
    EXPECT_EQ (census.nonFinite, 0);
    EXPECT_EQ (census.subnormal, 0);
    EXPECT_LT (census.peak, 1.0f);
    EXPECT_GE (p->currentProgram(), 0);
    EXPECT_LT (p->currentProgram(), std::max (programs, 1));

    // The last program chosen plays, once its samples have loaded.
    p.render (2.0, { { 0, juce::MidiMessage::allNotesOff (1) } });
    ASSERT_TRUE (p.waitUntilSounding());
    const auto after = p.render (0.5, { { 0, noteOn (60) }, { p.samples (0.4), noteOff (60) } });
    EXPECT_EQ (censusOf (after).nonFinite, 0);
    EXPECT_GT (censusOf (after).peak, 1.0e-3f);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (ProgramSwitchTest);

// Four instances, two of each format: created in one order, destroyed in another; each one still sounds
// after every destruction, and none is changed by another's settings.
struct CrossedOrder
{
    const char* name;
    std::array<int, 4> destroy; // indices into the creation order VST3, VST2, VST3, VST2
};

class CrossedInstances : public ::testing::TestWithParam<CrossedOrder>
{
};

constexpr std::array<BuiltFormat, 4> creationOrder { BuiltFormat::vst3, BuiltFormat::vst2, BuiltFormat::vst3,
                                                     BuiltFormat::vst2 };

TEST_P (CrossedInstances, EachInstancePlaysOnWhileTheOthersComeAndGo)
{
    std::array<std::unique_ptr<SoundingInstance>, 4> instances;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        instances[i] = std::make_unique<SoundingInstance> (creationOrder[i], 48000.0, 512);
        ASSERT_TRUE (instances[i]->isReady()) << "instance " << i;
    }

    // Each instance gets its own level, which no other instance may take over.
    const std::array<float, 4> levels { 1.0f, 0.8f, 0.6f, 0.4f };
    for (size_t i = 0; i < instances.size(); ++i)
        (*instances[i])->setParameterValue ((*instances[i])->findParameter ("Level"), levels[i]);

    const std::vector<TimedEvent> note { { 0, noteOn (60) }, { 9600, noteOff (60) } };
    for (const int gone : GetParam().destroy)
    {
        SCOPED_TRACE ("after destroying instance " + std::to_string (gone));
        instances[(size_t) gone].reset();
        for (size_t i = 0; i < instances.size(); ++i)
        {
            if (instances[i] == nullptr)
                continue;
            auto& p = *instances[i];
            const auto out = p.render (0.3, note);
            p.render (1.0);
            const auto census = censusOf (out);
            EXPECT_EQ (census.nonFinite, 0) << "instance " << i;
            EXPECT_GT (census.peak, 1.0e-3f) << "instance " << i;
            EXPECT_FLOAT_EQ (p->parameterValue (p->findParameter ("Level")), levels[i]) << "instance " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, CrossedInstances,
                          ::testing::Values (CrossedOrder { "CreationOrder", { 0, 1, 2, 3 } },
                                             CrossedOrder { "Reverse", { 3, 2, 1, 0 } },
                                             CrossedOrder { "Crossed", { 1, 2, 0, 3 } },
                                             CrossedOrder { "FormatsApart", { 0, 2, 3, 1 } }),
                          [] (const ::testing::TestParamInfo<CrossedOrder>& testCase) { return testCase.param.name; });
} // namespace
} // namespace vantor::test
