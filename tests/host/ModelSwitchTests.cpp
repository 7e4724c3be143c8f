// A model switch while a chord plays, as a host makes it: one thread processes blocks without pause while
// the message thread switches "Ensemble" or restores a state of the other model. The sound fades out and in
// around the reload: no click (the largest sample step and the peak stay those of the steady sound), and no
// block of digital silence, neither offline (a block may wait for the reload) nor at the pace of real time
// (the reload closes the engine for much less than a block).

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr int block = 256;

enum class Switch
{
    ensembleRow,
    stateRestore
};

struct SwitchCase
{
    BuiltFormat format;
    bool offline;
    Switch how;
};

std::string switchCaseName (const ::testing::TestParamInfo<SwitchCase>& info)
{
    const auto& c = info.param;
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + (c.offline ? "Offline_" : "Realtime_")
           + (c.how == Switch::ensembleRow ? "EnsembleRow" : "StateRestore");
}

// The state of an instance whose "Ensemble" row is off: the other model.
juce::MemoryBlock otherModelState (BuiltFormat format)
{
    auto other = loadBuiltPlugin (format);
    if (other == nullptr)
        return {};
    other->setParameterValue (0, 0.0f);
    return other->stateChunk();
}

// A sanitizer build runs many times slower than the plug-in's own: the reload cannot keep pace with real time.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizer = true;
#else
constexpr bool underSanitizer = false;
#endif

// The longest run of frames from `from` on in which both channels are exactly 0.
int longestDigitalSilence (const StereoRender& r, int from)
{
    int longest = 0, run = 0;
    for (int i = from; i < r.size(); ++i)
    {
        run = (r.left[(size_t) i] == 0.0f && r.right[(size_t) i] == 0.0f) ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

// How long each thread of this process has waited for a CPU while ready to run, by thread id (Linux's
// scheduler statistics; empty where they cannot be read). A reload that waits its turn on a busy machine is
// late however quickly it would run.
std::map<std::string, std::chrono::nanoseconds> runQueueWaits()
{
    std::map<std::string, std::chrono::nanoseconds> waits;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
    {
        std::ifstream stats (task.path() / "schedstat");
        long long running = 0, waiting = 0;
        if (stats >> running >> waiting)
            waits[task.path().filename().string()] = std::chrono::nanoseconds (waiting);
    }
    return waits;
}

// The longest any one thread waited for a CPU since `before` was taken.
std::chrono::nanoseconds longestRunQueueWaitSince (const std::map<std::string, std::chrono::nanoseconds>& before)
{
    std::chrono::nanoseconds longest { 0 };
    for (const auto& [thread, waited] : runQueueWaits())
    {
        const auto earlier = before.find (thread);
        longest = std::max (longest, waited - (earlier == before.end() ? std::chrono::nanoseconds (0) : earlier->second));
    }
    return longest;
}

class ModelSwitchTable : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (ModelSwitchTable, NoSilentBlockAndNoClickWhileAChordPlays)
{
    const auto& c = GetParam();
    const auto otherState = otherModelState (c.format);
    ASSERT_GT (otherState.getSize(), 0u);
    SoundingInstance p (c.format, 48000.0, block);
    ASSERT_TRUE (p.isReady());
    p->prepare (p.sampleRate(), block, c.offline);

    // The audio thread: the chord from the first block, blocks without pause (offline) or at the pace of
    // real time, until the message thread's switch lies 0.5 s of wall time behind (the model's reload waits
    // for the processor's ticks) and 1 s of audio has followed it.
    const int settled = p.samples (0.5);
    std::latch playing (1);
    std::atomic<bool> switched { false };
    std::atomic<int> switchedAt { -1 };
    StereoRender out;
    std::vector<double> lateness; // real time: how late each block began, in blocks
    lateness.reserve (1 << 16);
    std::thread audio (
        [&]
        {
            const std::vector<TimedEvent> chord {
                { 0, noteOn (48) }, { 0, noteOn (55) }, { 0, noteOn (64) }, { 0, noteOn (72) }
            };
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            auto due = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point switchedWall {};
            for (int start = 0;; start += block)
            {
                if (! c.offline)
                    lateness.push_back ((double) (std::chrono::steady_clock::now() - due).count()
                                        / (double) std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                              std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate())))
                                              .count());
                buffer.clear();
                midi.clear();
                for (const auto& e : chord)
                    if (e.sample >= start && e.sample < start + block)
                        midi.addEvent (e.message, e.sample - start);
                p->process (buffer, midi);
                out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
                out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);

                if (start + block >= settled && start < settled)
                    playing.count_down();
                if (switched.load() && switchedAt.load() < 0)
                {
                    switchedAt.store (start + block);
                    switchedWall = std::chrono::steady_clock::now();
                }
                if (switchedAt.load() >= 0
                    && std::chrono::steady_clock::now() - switchedWall > std::chrono::milliseconds (500)
                    && start + block - switchedAt.load() > p.samples (1.0))
                    break;
                if (! c.offline)
                {
                    due += std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate()));
                    std::this_thread::sleep_until (due); // a real-time host's audio clock
                }
            }
        });

    playing.wait();
    const auto waitsBefore = runQueueWaits();
    if (c.how == Switch::ensembleRow)
        p->setParameterValue (0, 0.0f);
    else
        p->setStateChunk (otherState.getData(), otherState.getSize());
    switched.store (true);
    audio.join();
    const auto waitedAround = longestRunQueueWaitSince (waitsBefore);

    const int change = switchedAt.load();
    const int steady = p.samples (0.3);
    const int end = out.size();
    ASSERT_GT (change, steady);
    ASSERT_GT (end - change, 3 * steady);

    // The steady sound of each model: the stretch before the switch and the stretch after the reload's fades
    // (which end well within 0.6 s of the switch). An offline host renders many seconds more, in which the
    // chord's own sound moves on; only the switch and the stretches around it are compared.
    for (const auto* channel : { &out.left, &out.right })
    {
        const float* x = channel->data();
        const int changeEnd = change + 2 * steady;
        const float steadyStep = std::max (largestStep (x, change - steady, change),
                                           largestStep (x, changeEnd, changeEnd + steady));
        const float steadyPeak = std::max (peakOf (x + change - steady, steady), peakOf (x + changeEnd, steady));
        // The two models' own sounds step from sample to sample by different amounts: a click is a step well
        // beyond what either does.
        EXPECT_LE (largestStep (x, change - steady, changeEnd), 1.5f * steadyStep)
            << "steady steps " << largestStep (x, change - steady, change) << " before and "
            << largestStep (x, changeEnd, changeEnd + steady) << " after";
        EXPECT_LE (peakOf (x + change - steady, changeEnd - change + steady), 1.5f * steadyPeak);
        EXPECT_GT (decibels (rmsOf (x + changeEnd, steady)), -40.0) << "the chord plays on after the switch";
    }

    int silentBlocks = 0;
    for (int start = (p.samples (0.1) / block + 1) * block; start + block <= end; start += block)
        if (peakOf (out.left.data() + start, block) == 0.0f && peakOf (out.right.data() + start, block) == 0.0f)
            ++silentBlocks;
    const int gap = longestDigitalSilence (out, p.samples (0.1));
    std::cout << "[ MEASURE  ] silent blocks " << silentBlocks << ", longest digital silence " << gap << " frames ("
              << 1000.0 * gap / p.sampleRate() << " ms); a thread waited at most "
              << std::chrono::duration<double, std::milli> (waitedAround).count() << " ms for a CPU\n";
    // The sound fades out and in around the reload; only the end of the block in which the fade-out ended
    // may be digital silence, never a whole host block (a dropout). At the pace of real time that holds while
    // the machine keeps time: where a host's own blocks come late, or a thread waits for a CPU longer than a block
    // lasts (an overloaded machine), the reload may be late by that wait, never more.
    const auto blockTime = std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate()));
    bool keptTime = waitedAround < blockTime;
    for (int b = std::max (0, (change - p.samples (0.2)) / block); b < change / block && b < (int) lateness.size(); ++b)
        keptTime = keptTime && lateness[(size_t) b] < 1.0;
    if (! c.offline && underSanitizer)
        std::cout << "[ MEASURE  ] a sanitizer build does not keep real time: digital silence is not checked\n";
    else if (c.offline || keptTime)
    {
        EXPECT_EQ (silentBlocks, 0) << "blocks of digital silence";
        EXPECT_LT (gap, block) << "frames of digital silence in a row";
    }
    else
    {
        // The reload may be late by as many blocks as a thread waited for a CPU (at least one).
        const int lateBlocks = std::max (1,
                                         (int) ((waitedAround + blockTime - std::chrono::nanoseconds (1)) / blockTime));
        std::cout << "[ MEASURE  ] the machine did not keep time around the switch: up to " << lateBlocks
                  << " silent blocks allowed\n";
        EXPECT_LE (silentBlocks, lateBlocks) << "blocks of digital silence";
        EXPECT_LT (gap, (lateBlocks + 1) * block) << "frames of digital silence in a row";
    }
}

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const bool offline : { true, false })
            for (const auto how : { Switch::ensembleRow, Switch::stateRestore })
                cases.push_back ({ format, offline, how });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Switches, ModelSwitchTable, ::testing::ValuesIn (switchCases()), switchCaseName);
} // namespace
} // namespace vantor::test
