// A model switch while a chord plays, as a host makes it: one thread processes blocks while the message thread
// switches "Ensemble", restores a state of the other model or selects a program of it. The blocks come offline,
// at the pace of real time, or as fast as they can without the offline flag (a host's fast bounce or freeze).
// Both models are resident, so the switch is only a choice the next block reads: the new sound starts in the
// block the request arrived in or the next one, whatever the pace and however busy the machine, the held chord
// carries on without a click, and not a frame of it goes to digital silence.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr int block = 256;

enum class Switch
{
    ensembleRow,
    stateRestore,
    programChange
};

enum class Pace
{
    offline,
    realTime,
    unpaced // as fast as the host can, without the offline flag
};

struct SwitchCase
{
    BuiltFormat format;
    Pace pace;
    Switch how;
};

std::string switchCaseName (const ::testing::TestParamInfo<SwitchCase>& info)
{
    const auto& c = info.param;
    static const char* const paces[] = { "Offline_", "Realtime_", "Unpaced_" };
    static const char* const ways[] = { "EnsembleRow", "StateRestore", "ProgramChange" };
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + paces[(int) c.pace] + ways[(int) c.how];
}

class ModelSwitchTable : public ::testing::TestWithParam<SwitchCase>
{
};

const std::vector<TimedEvent>& heldChord()
{
    static const std::vector<TimedEvent> chord {
        { 0, noteOn (48) }, { 0, noteOn (55) }, { 0, noteOn (64) }, { 0, noteOn (72) }
    };
    return chord;
}

// The chord without a switch, prepared as the switched render is: what that render plays until its switch lands.
// One render per format and flag serves every case, rendered again only when a case needs more of it.
const StereoRender& unswitchedRender (BuiltFormat format, bool offline, int total)
{
    static std::map<std::pair<BuiltFormat, bool>, StereoRender> renders;
    auto& render = renders[{ format, offline }];
    if (render.size() < total)
    {
        SoundingInstance p (format, 48000.0, block);
        if (! p.isReady())
            return render;
        p->prepare (p.sampleRate(), block, offline);
        render = renderBlocks (*p, total + p.samples (1.0), fixedBlocks (block), heldChord());
    }
    return render;
}

TEST_P (ModelSwitchTable, TheNewModelSoundsFromTheRequestsBlockWithoutSilenceOrClick)
{
    const auto& c = GetParam();
    const bool offline = c.pace == Pace::offline, paced = c.pace == Pace::realTime;
    const auto otherState = otherModelState (c.format);
    ASSERT_GT (otherState.getSize(), 0u);
    const int otherProgram = c.how == Switch::programChange ? otherModelProgram (c.format) : -1;
    if (c.how == Switch::programChange)
    {
        ASSERT_GE (otherProgram, 0) << "no program plays the other model";
    }
    SoundingInstance p (c.format, 48000.0, block);
    ASSERT_TRUE (p.isReady());
    p->prepare (p.sampleRate(), block, offline);

    // The audio thread: the chord from the first block, blocks without pause (offline, unpaced) or at the pace
    // of real time, until the message thread's request has returned and 1 s of audio has followed. It notes the
    // end of the block after which it first saw the request begun, and of the one after which it saw it done.
    const int settled = p.samples (0.5);
    std::latch playing (1);
    std::atomic<bool> requestBegun { false }, requestDone { false };
    int begunBy = -1, doneBy = -1;
    StereoRender out;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            auto due = std::chrono::steady_clock::now();
            for (int start = 0;; start += block)
            {
                buffer.clear();
                midi.clear();
                for (const auto& e : heldChord())
                    if (e.sample >= start && e.sample < start + block)
                        midi.addEvent (e.message, e.sample - start);
                p->process (buffer, midi);
                out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
                out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);

                if (start + block >= settled && start < settled)
                    playing.count_down();
                if (begunBy < 0 && requestBegun.load())
                    begunBy = start + block;
                if (doneBy < 0 && requestDone.load())
                    doneBy = start + block;
                if (doneBy >= 0 && start + block - doneBy > p.samples (1.0))
                    break;
                if (paced)
                {
                    due += std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate()));
                    std::this_thread::sleep_until (due); // a real-time host's audio clock
                }
            }
        });

    playing.wait();
    requestBegun.store (true);
    if (c.how == Switch::ensembleRow)
        p->setParameterValue (0, 0.0f);
    else if (c.how == Switch::stateRestore)
        p->setStateChunk (otherState.getData(), otherState.getSize());
    else
        p->selectProgram (otherProgram);
    requestDone.store (true);
    audio.join();

    const int end = out.size();
    const int steady = p.samples (0.3);
    ASSERT_GT (begunBy, steady);
    ASSERT_GE (doneBy, begunBy);

    // Where the switch lands: the first frame that leaves the same chord rendered without it. The request began
    // during the block that ends at `begunBy` at the earliest; every block that started after it returned reads
    // the new choice, so the new sound starts by `doneBy`, the start of the first such block.
    const auto& unswitched = unswitchedRender (c.format, offline, end);
    ASSERT_GE (unswitched.size(), end);
    const int landing = firstDifferingFrame (out, unswitched);
    std::cout << "[ MEASURE  ] the request began in the block ending at " << begunBy << " and returned by " << doneBy
              << "; the sound leaves the unswitched chord at " << landing << " ("
              << 1000.0 * (landing - (begunBy - block)) / p.sampleRate() << " ms after that block began)\n";
    ASSERT_LT (landing, end) << "the switch never changes the sound";
    EXPECT_GE (landing, begunBy - block) << "the sound changes before the request";
    EXPECT_LT (landing, doneBy + block) << "the switch lands after the first block that began once it was made";

    // The steady sound of each model: a stretch before the switch and one after its cross-fade. Around the
    // switch no step or peak goes beyond them.
    const int margin = p.samples (0.02);
    ASSERT_GT (end - landing, margin + steady);
    for (const auto* channel : { &out.left, &out.right })
    {
        const float* x = channel->data();
        const int before = landing - margin, after = landing + margin;
        const float steadyStep = std::max (largestStep (x, before - steady, before),
                                           largestStep (x, after, after + steady));
        const float steadyPeak = std::max (peakOf (x + before - steady, steady), peakOf (x + after, steady));
        // The two models' own sounds step from sample to sample by different amounts: a click is a step well
        // beyond what either does.
        EXPECT_LE (largestStep (x, before, after), 1.5f * steadyStep)
            << "steady steps " << largestStep (x, before - steady, before) << " before and "
            << largestStep (x, after, after + steady) << " after";
        EXPECT_LE (peakOf (x + before, after - before), 1.5f * steadyPeak);
        EXPECT_GT (decibels (rmsOf (x + after, steady)), -40.0) << "the chord plays on after the switch";
    }

    // Nothing waits for a reload at any pace: not a frame of digital silence while the chord is held.
    const int gap = longestDigitalSilence (out, p.samples (0.1));
    std::cout << "[ MEASURE  ] longest digital silence " << gap << " frames\n";
    EXPECT_LE (gap, 1) << "frames of digital silence in a row while the chord is held";
}

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto pace : { Pace::offline, Pace::realTime, Pace::unpaced })
            for (const auto how : { Switch::ensembleRow, Switch::stateRestore, Switch::programChange })
                cases.push_back ({ format, pace, how });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Switches, ModelSwitchTable, ::testing::ValuesIn (switchCases()), switchCaseName);
} // namespace
} // namespace vantor::test
