// The "Ensemble" switch on the host's timeline, where a host can count on it: the value in force when the host
// prepares the instance plays from the first block, however it was set and however the host paces its blocks
// (offline, at the pace of real time, or faster without the offline flag); and a switch that arrives at a block of
// an offline render lands at the same place in every render: the requesting block plays the new model, the held
// chord carries on in it while the old model's voices ring out, with no stretch of digital silence and no click.
// Two bounces of the same automation are bit for bit the same.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double timelineRate = 48000.0;
constexpr int ensembleRowIndex = 0;
// How long the old model's release overlaps the new model's onset, at least, in frames at `timelineRate`.
constexpr int switchOverlapFrames = 240;

const std::vector<TimedEvent>& timelineChord()
{
    static const std::vector<TimedEvent> chord {
        { 0, noteOn (48) }, { 0, noteOn (55) }, { 0, noteOn (64) }, { 0, noteOn (72) }
    };
    return chord;
}

juce::MemoryBlock programStateChunk (BuiltFormat format, int program)
{
    auto p = loadBuiltPlugin (format);
    if (p == nullptr)
        return {};
    p->selectProgram (program);
    return p->stateChunk();
}

using BeforePrepareSetup = std::function<void (host::HostedPlugin&)>;

// How the host hands over blocks: offline, at the pace of real time, or as fast as it can without the
// offline flag.
enum class RenderPace
{
    offline,
    paced,
    unpaced
};

// A fresh instance set up by `setUp` before the host prepares it, then a held chord from the first block on.
StereoRender chordFromTheFirstBlock (BuiltFormat format, RenderPace pace, int block, double seconds,
                                     const BeforePrepareSetup& setUp)
{
    auto p = loadBuiltPlugin (format);
    if (p == nullptr)
        return {};
    if (setUp)
        setUp (*p);
    p->prepare (timelineRate, block, pace == RenderPace::offline);
    auto due = std::chrono::steady_clock::now();
    const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
        std::chrono::duration<double> (block / timelineRate));
    auto out = renderBlocks (*p, (int) (seconds * timelineRate), fixedBlocks (block), timelineChord(),
                             [&] (int, int)
                             {
                                 if (pace != RenderPace::paced)
                                     return;
                                 std::this_thread::sleep_until (due); // a real-time host's audio clock
                                 due += blockTime;
                             });
    p->release();
    return out;
}

bool sameFramesIn (const StereoRender& a, const StereoRender& b, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (a.left[(size_t) i] != b.left[(size_t) i] || a.right[(size_t) i] != b.right[(size_t) i])
            return false;
    return true;
}

// --- Before prepare ---------------------------------------------------------------------------------------

enum class BeforePrepare
{
    parameter,
    state,
    program
};

struct PrepareCase
{
    BuiltFormat format;
    RenderPace pace;
    BeforePrepare how;
};

std::string prepareCaseName (const ::testing::TestParamInfo<PrepareCase>& info)
{
    const auto& c = info.param;
    static const char* const paces[] = { "Offline_", "Paced_", "Unpaced_" };
    static const char* const ways[] = { "Parameter", "State", "Program" };
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + paces[(int) c.pace] + ways[(int) c.how];
}

// What a case compares with: the chord from an instance restored to the other model's state (or to the state of the
// program that plays it) before prepare, and the chord with the default model. Each is a fresh instance's render,
// which draws the same random numbers in every render, so one render per format and pace serves every case that
// compares with it.
enum class Reference
{
    restored,
    restoredProgram,
    defaultModel
};

const StereoRender& referenceRender (BuiltFormat format, RenderPace pace, Reference which,
                                     const juce::MemoryBlock& state, int block, double seconds)
{
    static std::map<std::tuple<BuiltFormat, RenderPace, Reference>, StereoRender> renders;
    const auto key = std::tuple (format, pace, which);
    if (const auto found = renders.find (key); found != renders.end())
        return found->second;
    BeforePrepareSetup restore;
    if (which != Reference::defaultModel)
        restore = [&state] (host::HostedPlugin& p) { p.setStateChunk (state.getData(), state.getSize()); };
    return renders.emplace (key, chordFromTheFirstBlock (format, pace, block, seconds, restore)).first->second;
}

class ModelBeforePrepare : public ::testing::TestWithParam<PrepareCase>
{
};

TEST_P (ModelBeforePrepare, TheFirstBlockPlaysTheModelInForce)
{
    const auto& c = GetParam();
    constexpr int block = 512;
    constexpr double seconds = 1.0;

    // What the other model sounds like from the first block: an instance restored to it before prepare. The
    // program case compares with the restored state of that program (its other rows differ too).
    juce::MemoryBlock reference;
    int program = -1;
    if (c.how == BeforePrepare::program)
    {
        program = otherModelProgram (c.format);
        ASSERT_GE (program, 0) << "no program plays the other model";
        reference = programStateChunk (c.format, program);
    }
    else
        reference = otherModelState (c.format);
    ASSERT_GT (reference.getSize(), 0u);

    const auto& expected = referenceRender (
        c.format, c.pace, c.how == BeforePrepare::program ? Reference::restoredProgram : Reference::restored, reference,
        block, seconds);
    const auto& defaultModel = referenceRender (c.format, c.pace, Reference::defaultModel, {}, block, seconds);
    const auto out = chordFromTheFirstBlock (c.format, c.pace, block, seconds,
                                             [&] (host::HostedPlugin& p)
                                             {
                                                 if (c.how == BeforePrepare::parameter)
                                                     p.setParameterValue (ensembleRowIndex, 0.0f);
                                                 else if (c.how == BeforePrepare::state)
                                                     p.setStateChunk (reference.getData(), reference.getSize());
                                                 else
                                                     p.selectProgram (program);
                                             });
    ASSERT_EQ (out.size(), expected.size());
    ASSERT_GT (decibels (rmsOf (out.left.data(), out.size())), -40.0) << "the chord sounds";

    // The renders draw the same random numbers from the first block on: the model in force plays from the
    // first frame to the last, and the default model is another sound.
    const int differs = firstDifferingFrame (out, expected);
    EXPECT_EQ (differs, out.size()) << "the render leaves the other model's sound at "
                                    << 1000.0 * differs / timelineRate << " ms";
    EXPECT_LT (firstDifferingFrame (out, defaultModel), block) << "the render plays the default model";
}

std::vector<PrepareCase> prepareCases()
{
    std::vector<PrepareCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto pace : { RenderPace::offline, RenderPace::paced, RenderPace::unpaced })
            for (const auto how : { BeforePrepare::parameter, BeforePrepare::state, BeforePrepare::program })
                cases.push_back ({ format, pace, how });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Arrivals, ModelBeforePrepare, ::testing::ValuesIn (prepareCases()), prepareCaseName);

// --- At a block of an offline render ----------------------------------------------------------------------

enum class BounceRequest
{
    parameter,
    program
};

struct BounceSwitchCase
{
    BuiltFormat format;
    BounceRequest how;
    int block;
};

std::string bounceSwitchCaseName (const ::testing::TestParamInfo<BounceSwitchCase>& info)
{
    const auto& c = info.param;
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
           + (c.how == BounceRequest::parameter ? "EnsembleRow_" : "Program_") + std::to_string (c.block) + "frames";
}

class ModelSwitchInABounce : public ::testing::TestWithParam<BounceSwitchCase>
{
};

TEST_P (ModelSwitchInABounce, LandsAtTheSameBlockInEveryBounce)
{
    const auto& c = GetParam();
    constexpr double seconds = 1.5;
    const int requestBlock = (int) (0.5 * timelineRate) / c.block;
    const int request = requestBlock * c.block;
    int program = -1;
    if (c.how == BounceRequest::program)
    {
        program = otherModelProgram (c.format);
        ASSERT_GE (program, 0) << "no program plays the other model";
    }

    // The host's requests between blocks go to the instance being rendered.
    auto render = [&] (bool withSwitch)
    {
        auto p = loadBuiltPlugin (c.format);
        if (p == nullptr)
            return StereoRender {};
        p->prepare (timelineRate, c.block, true);
        auto out = renderBlocks (*p, (int) (seconds * timelineRate), fixedBlocks (c.block), timelineChord(),
                                 [&] (int start, int)
                                 {
                                     if (! withSwitch || start != request)
                                         return;
                                     if (c.how == BounceRequest::parameter)
                                         p->setParameterValue (ensembleRowIndex, 0.0f);
                                     else
                                         p->selectProgram (program);
                                 });
        p->release();
        return out;
    };

    // The bounce without a switch depends on the format and the block size alone: one render serves the cases
    // of both requests.
    static std::map<std::pair<BuiltFormat, int>, StereoRender> unswitchedRenders;
    const auto first = render (true);
    const auto second = render (true);
    auto unswitchedRender = unswitchedRenders.find ({ c.format, c.block });
    if (unswitchedRender == unswitchedRenders.end())
        unswitchedRender = unswitchedRenders.emplace (std::pair (c.format, c.block), render (false)).first;
    const auto& unswitched = unswitchedRender->second;
    ASSERT_GT (first.size(), request + c.block);

    EXPECT_EQ (firstDifferingFrame (first, second), first.size()) << "two bounces of the same switch differ";

    // Up to the requesting block the bounce is the one without a switch; the new model is heard from the
    // requesting block on.
    const int landing = request;
    EXPECT_TRUE (sameFramesIn (first, unswitched, 0, request)) << "the bounce changed before the requesting block";
    EXPECT_EQ (firstDifferingFrame (first, unswitched), request) << "the switch does not land at the requesting block";
    for (const auto* channel : { &first.left, &first.right })
    {
        const float* x = channel->data();
        const float steadyPeak = peakOf (x + request - (int) (0.2 * timelineRate), (int) (0.2 * timelineRate));
        EXPECT_GT (peakOf (x + landing, switchOverlapFrames), 0.1f * steadyPeak) << "the chord is not heard";

        // No click: the largest step and the peak around the switch stay those of the steady sound around it.
        const int steady = (int) (0.2 * timelineRate);
        const int after = landing + 2 * switchOverlapFrames;
        const float steadyStep = std::max (largestStep (x, request - steady, request),
                                           largestStep (x, after, after + steady));
        EXPECT_LE (largestStep (x, request, after), 1.5f * steadyStep);
        EXPECT_LE (peakOf (x + request, after - request), 1.5f * std::max (steadyPeak, peakOf (x + after, steady)));
        EXPECT_GT (decibels (rmsOf (x + after, steady)), -40.0) << "the chord plays on after the switch";
    }
    EXPECT_LT (longestDigitalSilence (first, request, first.size()), 8) << "digital silence at the switch";
}

std::vector<BounceSwitchCase> bounceSwitchCases()
{
    std::vector<BounceSwitchCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto how : { BounceRequest::parameter, BounceRequest::program })
            for (const int block : { 64, 512 })
                cases.push_back ({ format, how, block });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Bounces, ModelSwitchInABounce, ::testing::ValuesIn (bounceSwitchCases()), bounceSwitchCaseName);
} // namespace
} // namespace vantor::test
