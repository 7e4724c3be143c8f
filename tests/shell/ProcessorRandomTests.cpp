// The random numbers of a render belong to the instance that renders: the same notes sound the same whichever
// host threads run its blocks (hosts hand process calls to whichever of their threads is free), and another
// instance rendering on the same thread in between changes nothing. Offline bounces of one project repeat
// bit for bit.
#include "dsp/common/Random.h"
#include "engine/core/Morrow.h"
#include "tests/shell/harness/InstrumentHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using vantor::harness::InstrumentHarness;
using vantor::harness::rmsOf;
using vantor::harness::TimedMidi;

namespace
{
constexpr int kBlockSize = 512; // the harness's
constexpr int kLength = 48000 * 3 / 2; // 1.5 s at 48 kHz
constexpr std::uint32_t kOtherSeed = 0x1234567u;
constexpr std::uint32_t kMakingThreadSeed = 0x2545f491u;

// An instrument setting, as a user dials it in: host parameters by name.
struct RandomSetting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

const RandomSetting randomSettings[] = {
    { "vinyl noise", { { "Tinctor", 1.0f }, { "Tinctor Vinyl Noise", 1.0f } } },
    { "flutter", { { "Tinctor", 1.0f }, { "Tinctor Flutter", 1.0f } } },
    { "vinyl noise, flutter and distortion",
      { { "Tinctor", 1.0f }, { "Tinctor Vinyl Noise", 0.7f }, { "Tinctor Flutter", 0.6f }, { "Tinctor Vinyl Dist", 0.8f } } },
};

int rowNamed (VantorProcessor& p, const juce::String& name)
{
    const auto& parameters = p.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getName (64) == name)
            return i;
    return -1;
}

// A held chord and a melody over it.
std::vector<TimedMidi> notes (int transpose)
{
    std::vector<TimedMidi> events;
    for (int key : { 48, 55, 64 })
    {
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, key + transpose, (juce::uint8) 100) });
        events.push_back ({ 60000, juce::MidiMessage::noteOff (1, key + transpose) });
    }
    for (int i = 0; i < 4; ++i)
    {
        const int key = 67 + 2 * i + transpose;
        events.push_back ({ 6000 + i * 12000, juce::MidiMessage::noteOn (1, key, (juce::uint8) 90) });
        events.push_back ({ 6000 + i * 12000 + 9000, juce::MidiMessage::noteOff (1, key) });
    }
    return events;
}

// One instance with a setting applied and its content loaded; it plays its notes one host block at a time.
class Player
{
public:
    Player (const RandomSetting& setting, int transpose, std::uint32_t reseed = 0) : events (notes (transpose))
    {
        ready = harness.settle();
        // An effect made off the audio thread (here, as the setting switches it on) draws its starting state
        // from the making thread's own generator: the same for every instance of these comparisons.
        seedRandom (kMakingThreadSeed);
        for (const auto& [name, value] : setting.values)
        {
            const int row = rowNamed (harness.processor(), name);
            ready = ready && row >= 0;
            harness.setParameter (row, value);
            ready = ready && harness.settle();
        }
        out.setSize (2, kLength);
        out.clear();
        if (reseed != 0)
        {
            // The first block seeds the instance as usual; a seed asked for after it replaces that one.
            playBlock();
            harness.processor().getEngine().seedRandom (reseed);
        }
    }

    bool isReady() const noexcept { return ready; }
    bool finished() const noexcept { return position >= kLength; }

    // The next host block, on the calling thread.
    void playBlock()
    {
        if (finished())
            return;
        const int n = std::min (kBlockSize, kLength - position);
        juce::AudioBuffer<float> block (2, n);
        block.clear();
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.sample >= position && e.sample < position + n)
                midi.addEvent (e.message, e.sample - position);
        harness.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, position, block, ch, 0, n);
        position += n;
    }

    const juce::AudioBuffer<float>& output() const noexcept { return out; }

private:
    InstrumentHarness harness; // 48 kHz, blocks of kBlockSize
    std::vector<TimedMidi> events;
    juce::AudioBuffer<float> out;
    int position = 0;
    bool ready = false;
};

// A host's process thread: it runs the jobs it is handed, one at a time, and lives on between them.
class ProcessThread
{
public:
    ProcessThread()
        : thread (
            [this]
            {
                std::unique_lock<std::mutex> lock (mutex);
                for (;;)
                {
                    changed.wait (lock, [this] { return job != nullptr || stopping; });
                    if (job == nullptr)
                        return;
                    job();
                    job = nullptr;
                    changed.notify_all();
                }
            })
    {
    }

    ~ProcessThread()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    // Runs the job on this thread and waits for it.
    void run (std::function<void()> work)
    {
        std::unique_lock<std::mutex> lock (mutex);
        job = std::move (work);
        changed.notify_all();
        changed.wait (lock, [this] { return job == nullptr; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> job;
    bool stopping = false;
    std::thread thread; // last: started once the rest is made
};

// The largest sample difference between two renders, 0 when they are identical.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kLength; ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}

// The level of the difference between two renders relative to the first, in dB.
double differenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> difference (a);
    for (int ch = 0; ch < 2; ++ch)
        difference.addFrom (ch, 0, b, ch, 0, kLength, -1.0f);
    return 20.0 * std::log10 (std::max (rmsOf (difference), 1e-12) / std::max (rmsOf (a), 1e-12));
}

juce::AudioBuffer<float> soloOnThisThread (const RandomSetting& setting, int transpose, std::uint32_t reseed = 0)
{
    Player player (setting, transpose, reseed);
    EXPECT_TRUE (player.isReady());
    while (! player.finished())
        player.playBlock();
    return player.output();
}

struct RandomRenderTest : ::testing::TestWithParam<RandomSetting>
{
};
} // namespace

TEST_P (RandomRenderTest, TheSettingDrawsRandomNumbers)
{
    // Another seed is clearly heard: the comparisons below would prove nothing otherwise.
    const auto seeded = soloOnThisThread (GetParam(), 0);
    const auto reseeded = soloOnThisThread (GetParam(), 0, kOtherSeed);
    EXPECT_GT (rmsOf (seeded), 1e-3);
    EXPECT_GT (differenceDb (seeded, reseeded), -60.0);
}

TEST_P (RandomRenderTest, BlocksOnAlternatingHostThreadsSoundAsOnOne)
{
    const auto reference = soloOnThisThread (GetParam(), 0);

    Player player (GetParam(), 0);
    ASSERT_TRUE (player.isReady());
    {
        ProcessThread first, second;
        for (int block = 0; ! player.finished(); ++block)
            (block % 2 == 0 ? first : second).run ([&player] { player.playBlock(); });
    }
    EXPECT_EQ (largestDifference (reference, player.output()), 0.0f);
}

TEST_P (RandomRenderTest, TwoInstancesInterleavedOnOneThreadEachSoundAsAlone)
{
    const auto aloneLow = soloOnThisThread (GetParam(), 0);
    const auto aloneHigh = soloOnThisThread (GetParam(), 5);

    Player low (GetParam(), 0), high (GetParam(), 5);
    ASSERT_TRUE (low.isReady());
    ASSERT_TRUE (high.isReady());
    while (! low.finished() || ! high.finished())
    {
        low.playBlock();
        high.playBlock();
    }
    EXPECT_EQ (largestDifference (aloneLow, low.output()), 0.0f);
    EXPECT_EQ (largestDifference (aloneHigh, high.output()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Settings, RandomRenderTest, ::testing::ValuesIn (randomSettings),
                          [] (const auto& param)
                          {
                              std::string name;
                              for (const char* c = param.param.name; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });
