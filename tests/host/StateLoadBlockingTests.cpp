// A state load while the host plays keeps the calling thread waiting no longer than the audio side needs to fade
// its output out (one block, or the fade's few milliseconds when blocks are shorter) and a small allowance, after
// any previous state, bypassed ones included, and when the host's audio stops delivering blocks meanwhile. The
// wait is the load's time off the processor (wall time less the calling thread's CPU time), so the work of the
// load itself, however slow the machine, is not counted.

#include "tests/host/SoundingInstance.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <thread>
#include <time.h>

namespace vantor::test
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256; // 5.3 ms
constexpr double fadeSeconds = 0.005; // the engine's fade out before a patch load
// Scheduling of the two threads on a machine that runs other tests.
constexpr double allowanceSeconds = 0.010;

double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// What the host's audio thread does while the state loads.
enum class AudioDuring
{
    playing, // blocks keep coming at real-time pace
    stalled // the host's audio stops just before the load and resumes after it
};

struct LoadCase
{
    const char* name;
    BuiltFormat format;
    bool bypassedBefore; // the state loaded before the measured one has the client's bypass on (VST3)
    AudioDuring audio;
};

const LoadCase loadCases[] = {
    { "VST3_AfterPlainState", BuiltFormat::vst3, false, AudioDuring::playing },
    { "VST3_AfterBypassedState", BuiltFormat::vst3, true, AudioDuring::playing },
    { "VST3_AfterBypassedState_AudioStalled", BuiltFormat::vst3, true, AudioDuring::stalled },
    { "VST3_AudioStalled", BuiltFormat::vst3, false, AudioDuring::stalled },
    { "VST2_AfterPlainState", BuiltFormat::vst2, false, AudioDuring::playing },
    { "VST2_AudioStalled", BuiltFormat::vst2, false, AudioDuring::stalled },
};

int bypassParameter (host::HostedPlugin& plugin)
{
    for (int i = plugin.numOwnParameters(); i < plugin.numParameters(); ++i)
        if (plugin.parameterName (i) == "Bypass")
            return i;
    return -1;
}

class StateLoadBlocking : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P (StateLoadBlocking, WaitsNoLongerThanTheFadeOfOneBlock)
{
    const auto& c = GetParam();
    SoundingInstance p (c.format, sampleRate, blockSize);
    ASSERT_TRUE (p.isReady());

    const auto plain = p->stateChunk();
    juce::MemoryBlock before = plain;
    if (c.bypassedBefore)
    {
        const int bypass = bypassParameter (*p);
        ASSERT_GE (bypass, 0) << "the VST3 client shows no bypass parameter";
        p->setParameterValue (bypass, 1.0f);
        p.render (0.05); // the processor takes the value with a block
        before = p->stateChunk();
        p->setParameterValue (bypass, 0.0f);
        p.render (0.05);
    }

    std::atomic<bool> stop { false }, hold { false };
    std::atomic<int> blocksPlayed { 0 };
    std::latch holding (1);
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const auto period = std::chrono::duration<double> (blockSize / sampleRate);
            auto next = std::chrono::steady_clock::now();
            bool held = false;
            for (int block = 0; ! stop.load(); ++block)
            {
                if (hold.load())
                {
                    if (! std::exchange (held, true))
                        holding.count_down();
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    next = std::chrono::steady_clock::now();
                    continue;
                }
                midi.clear();
                if (block == 0)
                    for (const int note : { 48, 60, 64, 67 })
                        midi.addEvent (noteOn (note), 0);
                buffer.clear();
                p->process (buffer, midi);
                blocksPlayed.fetch_add (1);
                blocksPlayed.notify_all();
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
                std::this_thread::sleep_until (next);
            }
        });

    // Counted in the audio the host's thread has played, not on the clock: a loaded machine may deliver the
    // blocks late, and the load must meet the state the test means all the same.
    const auto playFor = [&] (double seconds)
    {
        const int target = blocksPlayed.load() + (int) std::ceil (seconds * sampleRate / blockSize);
        for (int played = blocksPlayed.load(); played < target; played = blocksPlayed.load())
            blocksPlayed.wait (played);
    };
    // The chord sounds and the previous state is in place (VST3: with the client's bypass on).
    playFor (0.3);
    p->setStateChunk (before.getData(), before.getSize());
    playFor (0.1);
    if (c.audio == AudioDuring::stalled)
    {
        hold.store (true);
        holding.wait();
    }

    const double cpuBefore = threadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const auto taken = p->setStateChunk (plain.getData(), plain.getSize());
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
    const double offProcessor = wall - (threadCpuSeconds() - cpuBefore);

    stop.store (true);
    audio.join();

    EXPECT_NE (taken, std::optional<bool> (false));
    // JUCE's VST3 hosting hands the plug-in the state twice (the component, then the edit controller's restore
    // through the hosting), and each is a patch load.
    const int loads = c.format == BuiltFormat::vst3 ? 2 : 1;
    const double bound = loads * (blockSize / sampleRate + fadeSeconds) + allowanceSeconds;
    EXPECT_LE (offProcessor, bound) << "the load waited " << offProcessor * 1000.0 << " ms of its " << wall * 1000.0
                                    << " ms (bound " << bound * 1000.0 << " ms)";
}

INSTANTIATE_TEST_SUITE_P (Hosts, StateLoadBlocking, ::testing::ValuesIn (loadCases),
                          [] (const ::testing::TestParamInfo<LoadCase>& testCase)
                          { return std::string (testCase.param.name); });
} // namespace
} // namespace vantor::test
