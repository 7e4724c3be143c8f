// How the built plug-in behaves under the sample rates, block sizes and automation hosts use: clean output at
// every rate and block size, the same music whatever the block size, bounded output under automation of
// every parameter, and notes and voices that end when they are told to.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr int changingBlockSizes = -1;

struct ProcessingCase
{
    BuiltFormat format;
    double rate;
    int block; // frames per block, or changingBlockSizes
};

std::string processingCaseName (const ::testing::TestParamInfo<ProcessingCase>& info)
{
    const auto& c = info.param;
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + std::to_string ((int) c.rate) + "Hz_"
           + (c.block == changingBlockSizes ? std::string ("changing") : std::to_string (c.block) + "frames");
}

std::vector<ProcessingCase> processingCases()
{
    std::vector<ProcessingCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (const int block : { 1, 64, 250, 512, 1024, changingBlockSizes })
                cases.push_back ({ format, rate, block });
    return cases;
}

// A chord with a late note, all released, then the release tail; effect tails included.
std::vector<TimedEvent> phrase (const SoundingInstance& p)
{
    return { { p.samples (0.05), noteOn (48) },  { p.samples (0.05), noteOn (60) },
             { p.samples (0.05), noteOn (64) },  { p.samples (0.05), noteOn (67, 70) },
             { p.samples (0.30), noteOn (72) },  { p.samples (0.60), noteOff (48) },
             { p.samples (0.60), noteOff (60) }, { p.samples (0.60), noteOff (64) },
             { p.samples (0.60), noteOff (67) }, { p.samples (0.70), noteOff (72) } };
}

constexpr double phraseSeconds = 1.2;
constexpr int referenceBlock = 512;

// The level of the left channel in windows of 10 ms (or the length given), in dB.
std::vector<double> levelEnvelope (const std::vector<float>& x, double rate, double windowSeconds = 0.01)
{
    const int window = (int) (windowSeconds * rate);
    std::vector<double> levels;
    for (int start = 0; start + window <= (int) x.size(); start += window)
        levels.push_back (decibels (rmsOf (x.data() + start, window)));
    return levels;
}

class ProcessingTable : public ::testing::TestWithParam<ProcessingCase>
{
};

// The phrase rendered in blocks of 512 frames by an instance of its own, once per format and rate. A fresh
// reference can be asked for: on a loaded machine the plug-in's own stand-in audio thread may run a pass
// while the host thread is held up, which moves the instance's modulation on, as it would in a host.
const StereoRender& referenceRender (BuiltFormat format, double rate, bool fresh = false)
{
    static std::map<std::pair<BuiltFormat, double>, StereoRender> renders;
    auto& render = renders[{ format, rate }];
    if (render.size() == 0 || fresh)
    {
        SoundingInstance reference (format, rate, referenceBlock);
        EXPECT_TRUE (reference.isReady());
        render = renderBlocks (*reference, reference.samples (phraseSeconds), fixedBlocks (referenceBlock),
                               phrase (reference));
    }
    return render;
}

// The 10 ms windows (of those where the reference sounds) whose levels differ by more than 1 dB.
std::vector<std::string> differingWindows (const std::vector<double>& a, const std::vector<double>& b, int& compared)
{
    std::vector<std::string> differing;
    compared = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > -50.0)
        {
            ++compared;
            if (std::abs (a[i] - b[i]) > 1.0)
                differing.push_back ("window " + std::to_string (i) + ": " + std::to_string (a[i]) + " dB against "
                                     + std::to_string (b[i]) + " dB");
        }
    return differing;
}

TEST_P (ProcessingTable, CleanOutputAndTheSameMusicAtEveryBlockSize)
{
    const auto& c = GetParam();
    // Hosts prepare for their largest block and may hand over any smaller one.
    const int maxBlock = std::max (c.block == changingBlockSizes ? 1024 : c.block, referenceBlock);
    SoundingInstance p (c.format, c.rate, maxBlock);
    ASSERT_TRUE (p.isReady()) << "the content never sounded";
    const auto plan = c.block == changingBlockSizes ? changingBlocks (1024) : fixedBlocks (c.block);

    const auto out = renderBlocks (*p, p.samples (phraseSeconds), plan, phrase (p));
    const auto census = censusOf (out);
    EXPECT_EQ (census.nonFinite, 0);
    EXPECT_EQ (census.subnormal, 0);
    EXPECT_GT (census.peak, 1.0e-2f) << "the phrase sounds";
    EXPECT_LT (census.peak, 1.0f);

    const auto a = levelEnvelope (out.left, c.rate);
    int compared = 0;
    auto differing = differingWindows (a, levelEnvelope (referenceRender (c.format, c.rate).left, c.rate), compared);
    // Both renders can be moved on by a stand-in pass (see referenceRender); a real difference of block sizes
    // shows again against a fresh reference.
    if (! differing.empty())
        differing = differingWindows (a, levelEnvelope (referenceRender (c.format, c.rate, true).left, c.rate), compared);
    ASSERT_EQ (referenceRender (c.format, c.rate).size(), out.size());
    EXPECT_TRUE (differing.empty()) << differing.size() << " windows differ, first "
                                    << (differing.empty() ? std::string() : differing.front());
    EXPECT_GT (compared, 50);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, ProcessingTable, ::testing::ValuesIn (processingCases()), processingCaseName);

// A host that bounces in long blocks (here 4096 frames) hands the plug-in a chord that starts while the chord
// before it rings out inside one block: it sounds as in playback's 512-frame blocks, window by window.
class LongBlockBounce : public ::testing::TestWithParam<BuiltFormat>
{
};

TEST_P (LongBlockBounce, AChordStartingAsTheOneBeforeRingsOutSoundsAsInPlayback)
{
    constexpr double rate = 48000.0;
    std::vector<TimedEvent> events;
    const struct
    {
        int first, second, velocity, delay;
    } chord[] = { { 41, 43, 90, 0 }, { 60, 59, 80, 0 }, { 65, 62, 86, 686 }, { 68, 67, 92, 1371 }, { 72, 71, 98, 2114 } };
    for (const auto& n : chord)
    {
        // The keys of the first chord are lifted at frame 26000, those of the second go down from frame 30320,
        // 1648 frames into a 4096-frame block.
        events.push_back ({ 2000 + n.delay, noteOn (n.first, n.velocity) });
        events.push_back ({ 26000, noteOff (n.first) });
        events.push_back ({ 30320 + n.delay, noteOn (n.second, n.velocity) });
        events.push_back ({ 126320, noteOff (n.second) });
    }
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });

    const auto renderIn = [&] (int block)
    {
        SoundingInstance p (GetParam(), rate, block);
        EXPECT_TRUE (p.isReady());
        p->prepare (rate, block, true); // a bounce, and playback rendered alike
        return renderBlocks (*p, p.samples (3.0), fixedBlocks (block), events).left;
    };
    const auto playback = renderIn (512);
    const auto bounce = renderIn (4096);
    ASSERT_EQ (playback.size(), bounce.size());
    const auto heard = levelEnvelope (playback, rate, 0.05), bounced = levelEnvelope (bounce, rate, 0.05);
    int compared = 0;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] > -50.0)
        {
            ++compared;
            EXPECT_NEAR (bounced[i], heard[i], 0.25) << "at " << 0.05 * (double) i << " s";
        }
    EXPECT_GT (compared, 40);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (LongBlockBounce);

// Hosts hand over output buffers that still hold whatever was in them: the plug-in writes every frame, so none
// of it sounds, neither in the silence before the first note nor under the phrase.
TEST (ProcessingOutputs, WhatTheHostLeftInTheOutputBuffersNeverSounds)
{
    constexpr int block = 64;
    constexpr float leftOver = 0.5f;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
    {
        SCOPED_TRACE (format == BuiltFormat::vst3 ? "VST3" : "VST2");
        const double rate = 48000.0;
        SoundingInstance p (format, rate, referenceBlock);
        ASSERT_TRUE (p.isReady()) << "the content never sounded";
        const int total = p.samples (phraseSeconds);
        const auto events = phrase (p);

        StereoRender out;
        out.left.resize ((size_t) total);
        out.right.resize ((size_t) total);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += block)
        {
            const int n = std::min (block, total - start);
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), leftOver, n);
            midi.clear();
            for (const auto& e : events)
                if (e.sample >= start && e.sample < start + n)
                    midi.addEvent (e.message, e.sample - start);
            p->process (buffer, midi);
            std::copy_n (buffer.getReadPointer (0), n, out.left.begin() + start);
            std::copy_n (buffer.getReadPointer (1), n, out.right.begin() + start);
        }

        float before = 0.0f;
        for (int i = 0; i < p.samples (0.05); ++i)
            before = std::max ({ before, std::abs (out.left[(size_t) i]), std::abs (out.right[(size_t) i]) });
        EXPECT_LT (before, 1.0e-3f) << "the frames before the first note";
        const auto census = censusOf (out);
        EXPECT_EQ (census.nonFinite, 0);
        EXPECT_LT (census.peak, 1.0f);

        int compared = 0;
        const auto a = levelEnvelope (out.left, rate);
        auto differing = differingWindows (a, levelEnvelope (referenceRender (format, rate).left, rate), compared);
        if (! differing.empty())
            differing = differingWindows (a, levelEnvelope (referenceRender (format, rate, true).left, rate), compared);
        EXPECT_TRUE (differing.empty()) << differing.size() << " windows differ, first "
                                        << (differing.empty() ? std::string() : differing.front());
        EXPECT_GT (compared, 50);
    }
}

// Host automation on every parameter in 32-frame sub-blocks while a chord plays.
struct AutomationCase
{
    BuiltFormat format;
    unsigned seed;
};

class AutomationTable : public ::testing::TestWithParam<AutomationCase>
{
};

std::string automationCaseName (const ::testing::TestParamInfo<AutomationCase>& info)
{
    return std::string (info.param.format == BuiltFormat::vst3 ? "VST3" : "VST2") + "_seed"
           + std::to_string (info.param.seed);
}

TEST_P (AutomationTable, RandomChangesOfEveryParameterKeepTheOutputFiniteAndBounded)
{
    const auto& c = GetParam();
    SoundingInstance p (c.format, 48000.0, 32);
    ASSERT_TRUE (p.isReady());
    const int count = p->numOwnParameters();
    ASSERT_GE (count, instrumentParameterCount);

    std::mt19937 random (c.seed);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    std::uniform_int_distribution<int> which (0, count - 1);

    // Every parameter changes once in the first blocks, then a few random ones in every block.
    int next = 0;
    const auto automate = [&] (int, int)
    {
        for (int k = 0; k < 4; ++k)
            p->setParameterValue (next < count ? next++ : which (random), value (random));
    };
    const std::vector<TimedEvent> chord { { 0, noteOn (41) },
                                          { 0, noteOn (57) },
                                          { 100, noteOn (69) },
                                          { 700, noteOn (76, 127) },
                                          { p.samples (1.5), noteOff (41) },
                                          { p.samples (1.5), noteOff (57) },
                                          { p.samples (1.5), noteOff (69) },
                                          { p.samples (1.5), noteOff (76) } };
    const auto out = renderBlocks (*p, p.samples (2.0), fixedBlocks (32), chord, automate);
    const auto census = censusOf (out);
    EXPECT_EQ (census.nonFinite, 0);
    EXPECT_EQ (census.subnormal, 0);
    EXPECT_LT (census.peak, 4.0f) << "+12 dBFS";

    // Back at the defaults the instrument plays again, once its ticks have applied a model change the
    // automation may have made.
    for (int i = 0; i < instrumentParameterCount; ++i)
        p->setParameterValue (i, expectedParameters[(size_t) i].defaultValue);
    p.render (2.0, { { 0, juce::MidiMessage::allNotesOff (1) } });
    SampleCensus recovered;
    // A deadline rather than a count of attempts: on a loaded machine the ticks can lag by seconds.
    const auto deadline = juce::Time::getMillisecondCounter() + 15000;
    while (! (recovered.peak > 1.0e-2f) && juce::Time::getMillisecondCounter() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        recovered = censusOf (p.render (0.5, { { 0, noteOn (60) }, { p.samples (0.4), noteOff (60) } }));
        EXPECT_EQ (recovered.nonFinite, 0);
        EXPECT_LT (recovered.peak, 1.0f);
    }
    EXPECT_GT (recovered.peak, 1.0e-2f) << "sounds again";
}

INSTANTIATE_TEST_SUITE_P (Seeds, AutomationTable,
                          ::testing::Values (AutomationCase { BuiltFormat::vst3, 1 },
                                             AutomationCase { BuiltFormat::vst3, 2 },
                                             AutomationCase { BuiltFormat::vst2, 1 },
                                             AutomationCase { BuiltFormat::vst2, 3 }),
                          automationCaseName);

// How quickly every voice ends: at a note-off within the release, at controller 120 (all sound off) at
// once (within the block that carries it), at controller 123 (all notes off) within the voices' kill fade
// of a few milliseconds. The effect sections are off, so nothing but voices sounds.
struct EndingCase
{
    const char* name;
    std::vector<juce::MidiMessage> (*ending)();
    double withinSeconds;
};

const EndingCase endingCases[] = {
    { "NoteOffs",
      []
      {
          return std::vector<juce::MidiMessage> { noteOff (36), noteOff (48), noteOff (60), noteOff (64),
                                                  noteOff (67), noteOff (72), noteOff (84), noteOff (96) };
      },
      1.5 },
    { "AllSoundOff", [] { return std::vector<juce::MidiMessage> { juce::MidiMessage::allSoundOff (1) }; }, 0.011 },
    { "AllNotesOff", [] { return std::vector<juce::MidiMessage> { juce::MidiMessage::allNotesOff (1) }; }, 0.02 },
};

struct EndingParam
{
    BuiltFormat format;
    const EndingCase* ending;
};

class EndingTable : public ::testing::TestWithParam<EndingParam>
{
};

TEST_P (EndingTable, EveryVoiceFallsSilentInTime)
{
    const auto& c = GetParam();
    SoundingInstance p (c.format, 48000.0, 512);
    ASSERT_TRUE (p.isReady());
    for (const char* effect : { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" })
        p->setParameterValue (p->findParameter (effect), 0.0f);
    p.render (3.0);

    std::vector<TimedEvent> events;
    for (int note : { 36, 48, 60, 64, 67, 72, 84, 96 })
        events.push_back ({ 0, noteOn (note, 110) });
    const int end = p.samples (1.0);
    for (const auto& message : c.ending->ending())
        events.push_back ({ end, message });

    const auto out = p.render (1.0 + c.ending->withinSeconds + 0.5, events);
    const float held = peakOf (out.left.data() + p.samples (0.5), p.samples (0.5));
    EXPECT_GT (held, 1.0e-2f) << "the chord sounds before it is ended";

    const int silentFrom = end + p.samples (c.ending->withinSeconds);
    const int rest = out.size() - silentFrom;
    EXPECT_LT (peakOf (out.left.data() + silentFrom, rest), 1.0e-4f) << "left, after " << c.ending->withinSeconds << " s";
    EXPECT_LT (peakOf (out.right.data() + silentFrom, rest), 1.0e-4f) << "right";
}

std::vector<EndingParam> endingParams()
{
    std::vector<EndingParam> params;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto& e : endingCases)
            params.push_back ({ format, &e });
    return params;
}

INSTANTIATE_TEST_SUITE_P (Endings, EndingTable, ::testing::ValuesIn (endingParams()),
                          [] (const ::testing::TestParamInfo<EndingParam>& testCase) {
                              return std::string (testCase.param.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
                                     + testCase.param.ending->name;
                          });
} // namespace
} // namespace vantor::test
