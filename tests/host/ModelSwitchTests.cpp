// A model switch while a chord plays, as a host makes it: one thread processes blocks while the message thread
// switches "Ensemble", restores a state of the other model or selects a program of it. The blocks come offline,
// at the pace of real time, or as fast as they can without the offline flag (a host's fast bounce or freeze).
// The old model plays on until the new one is ready; the sound fades out to the end of a block and in from the
// next: no click (the largest sample step and the peak stay those of the steady sound), and not a millisecond
// of digital silence: offline and ahead of real time a block may wait for the reload, and at the pace of real
// time the reload falls between two blocks.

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

// Where the sound dips through the switch's fades: the frame at the middle of the quietest window of 5 ms
// (stepped by 1 ms) from `from` to `to`. The fades take a held chord's level down to nothing and up again
// within about 10 ms; the chord's own level moves far less in that time.
int quietestWindow (const StereoRender& r, int from, int to, double sampleRate)
{
    const int window = (int) (0.005 * sampleRate), hop = (int) (0.001 * sampleRate);
    int quietest = from;
    double lowest = 1.0e30;
    for (int i = from; i + window <= to && i + window <= r.size(); i += hop)
    {
        const double level = rmsOf (r.left.data() + i, window) + rmsOf (r.right.data() + i, window);
        if (level < lowest)
        {
            lowest = level;
            quietest = i + window / 2;
        }
    }
    return quietest;
}

// A sanitizer build runs many times slower than the plug-in's own: the reload cannot keep pace with real time.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizer = true;
#else
constexpr bool underSanitizer = false;
#endif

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

    // The audio thread: the chord from the first block, blocks without pause (offline, unpaced) or at the
    // pace of real time, until the message thread's switch lies 0.5 s of wall time behind (the model's reload
    // waits for the processor's tick) and 1 s of audio has followed it. Each block's wall time is kept: the
    // switch lands within the audio rendered in the first 0.3 s after the request.
    const int settled = p.samples (0.5);
    std::latch playing (1);
    std::atomic<bool> switched { false };
    std::atomic<int> switchedAt { -1 };
    StereoRender out;
    std::vector<double> lateness; // real time: how late each block began, in blocks
    lateness.reserve (1 << 16);
    int landingSearchEnd = -1; // the end of the audio rendered within 0.3 s of wall time after the request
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
                if (paced)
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
                if (switchedAt.load() >= 0 && landingSearchEnd < 0
                    && std::chrono::steady_clock::now() - switchedWall > std::chrono::milliseconds (300))
                    landingSearchEnd = start + block;
                if (switchedAt.load() >= 0
                    && std::chrono::steady_clock::now() - switchedWall > std::chrono::milliseconds (500)
                    && start + block - switchedAt.load() > p.samples (1.0))
                    break;
                if (paced)
                {
                    due += std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate()));
                    std::this_thread::sleep_until (due); // a real-time host's audio clock
                }
            }
        });

    playing.wait();
    const auto waitsBefore = runQueueWaits();
    // The audio thread notes the block at which the request begins: a state restore or program change applies
    // the model within the host's call.
    switched.store (true);
    if (c.how == Switch::ensembleRow)
        p->setParameterValue (0, 0.0f);
    else if (c.how == Switch::stateRestore)
        p->setStateChunk (otherState.getData(), otherState.getSize());
    else
        p->selectProgram (otherProgram);
    audio.join();
    const auto waitedAround = longestRunQueueWaitSince (waitsBefore);

    const int change = switchedAt.load();
    const int steady = p.samples (0.3);
    const int end = out.size();
    ASSERT_GT (change, steady);
    ASSERT_GT (end - change, 3 * steady);
    ASSERT_GT (landingSearchEnd, change);

    // The switch lands where the sound dips through its fades, within the audio of the first 0.3 s of wall
    // time after the request (a host that renders ahead of real time has rendered much more audio by then).
    const int landing = quietestWindow (out, change - block, std::min (end - 2 * steady, landingSearchEnd + block),
                                        p.sampleRate());
    std::cout << "[ MEASURE  ] the switch lands " << 1000.0 * (landing - change) / p.sampleRate()
              << " ms of audio after the block that requested it\n";

    // The steady sound of each model: a stretch before the switch and one after its fades (5 ms each, plus
    // the block the fade-out is stretched over). Around the switch no step or peak goes beyond them.
    const int margin = p.samples (0.02);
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

    int silentBlocks = 0;
    for (int start = (p.samples (0.1) / block + 1) * block; start + block <= end; start += block)
        if (peakOf (out.left.data() + start, block) == 0.0f && peakOf (out.right.data() + start, block) == 0.0f)
            ++silentBlocks;
    const int gap = longestDigitalSilence (out, p.samples (0.1));
    std::cout << "[ MEASURE  ] silent blocks " << silentBlocks << ", longest digital silence " << gap << " frames ("
              << 1000.0 * gap / p.sampleRate() << " ms); a thread waited at most "
              << std::chrono::duration<double, std::milli> (waitedAround).count() << " ms for a CPU\n";
    // The sound fades out to the end of a block and in from the next: not a millisecond of digital silence,
    // let alone a whole host block (a dropout). Offline that always holds; at the pace of real time and faster
    // it holds while the machine keeps time: where a host's own blocks come late, or a thread waits for a CPU
    // longer than a block lasts (an overloaded machine), the reload may be late by that wait, never more.
    const auto blockTime = std::chrono::microseconds ((int) (1.0e6 * block / p.sampleRate()));
    bool keptTime = waitedAround < blockTime;
    for (int b = std::max (0, (change - p.samples (0.2)) / block); b < landing / block && b < (int) lateness.size(); ++b)
        keptTime = keptTime && lateness[(size_t) b] < 1.0;
    // Faster than real time, the instance waits for the reload only while the host is ahead of the clock: a
    // sanitizer build may render no faster than real time, and on an overloaded machine it may fall behind.
    if (underSanitizer && ! offline)
        std::cout << "[ MEASURE  ] a sanitizer build does not keep real time: digital silence is not checked\n";
    else if (offline || keptTime)
    {
        EXPECT_EQ (silentBlocks, 0) << "blocks of digital silence";
        EXPECT_LT (gap, p.samples (0.001)) << "frames of digital silence in a row";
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
        for (const auto pace : { Pace::offline, Pace::realTime, Pace::unpaced })
            for (const auto how : { Switch::ensembleRow, Switch::stateRestore, Switch::programChange })
                cases.push_back ({ format, pace, how });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Switches, ModelSwitchTable, ::testing::ValuesIn (switchCases()), switchCaseName);
} // namespace
} // namespace vantor::test
