// Voices rendered as a group (shared loops, filters in vector lanes) add to the bus exactly what they add
// when they render one after the other, and draw the same random numbers.
#include "dsp/common/Random.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace voice_test;

namespace
{
enum class Format
{
    int16,
    compressed
};

struct VoiceSetup
{
    int key = 60;
    int filterType = 2; // "Low 12"
    int startDelay = 0;
    int lfoWave = -1; // the voice LFO's waveform setting, or untouched
    int repitchAt = -1; // a pending legato re-pitch after this many frames
};

struct GroupCase
{
    const char* name;
    Format format;
    std::vector<VoiceSetup> voices;
    int block;
};

std::unique_ptr<VoiceRig> makeRig (const Bytes& sample, int frames, const VoiceSetup& setup, int seed)
{
    auto rig = std::make_unique<VoiceRig> (48000.0f);
    rig->setZones ({ zone (rig->addSample (sample), 60, frames, frames) });
    rig->set (103, (static_cast<float> (setup.filterType) + 0.5f) / 15.9f);
    rig->set (104, 0.6f); // resonance: the filter recursion shapes the sound
    rig->set (106, 0.45f); // cutoff
    if (setup.lfoWave >= 0)
        rig->set (85, (static_cast<float> (setup.lfoWave) + 0.5f) / 15.9f);
    seedRandom (static_cast<std::uint32_t> (seed));
    if (! rig->play (setup.key, 100, setup.startDelay))
        return nullptr;
    if (setup.lfoWave >= 0)
        rig->voice.lfoRate = 0.3f; // a new random value every few control ticks (until the settings change)
    if (setup.repitchAt >= 0)
    {
        rig->voice.pending.countdown = setup.repitchAt;
        rig->voice.pending.note = static_cast<float> (setup.key + 2);
        rig->voice.pending.cents = 0;
        rig->voice.pending.velocity = 90;
        rig->voice.pending.mode = 0;
    }
    return rig;
}

// Renders `frames` frames of every rig's voice, one by one or as one group, with a cutoff change midway.
std::vector<float> renderVoices (std::vector<std::unique_ptr<VoiceRig>>& rigs, bool asGroup, int frames, int block)
{
    std::vector<float> bus (static_cast<std::size_t> (2 * frames), 0.0f);
    std::vector<MorrowVoice*> voices;
    for (auto& rig : rigs)
        voices.push_back (&rig->voice);
    seedRandom (1234);
    for (int at = 0; at < frames; at += block)
    {
        if (at >= frames / 2 && at < frames / 2 + block)
            for (auto& rig : rigs)
                rig->set (106, 0.6f);
        const int n = std::min (block, frames - at);
        float* out = bus.data() + 2 * at;
        if (asGroup)
            MorrowVoice::renderGroup (voices.data(), static_cast<int> (voices.size()), out, n);
        else
            for (MorrowVoice* v : voices)
                v->render (out, n);
    }
    return bus;
}
} // namespace

TEST (VoiceGroup, RendersBitForBitWhatTheVoicesRenderOneByOne)
{
    constexpr int sampleFrames = 9600;
    const Bytes int16Sample = makeSampleInt16 (1, 48000, sineInt16 (sampleFrames, 0.0125, 0.5));
    std::vector<float> wave (sampleFrames);
    for (int i = 0; i < sampleFrames; ++i)
        wave[static_cast<std::size_t> (i)] = 0.5f * static_cast<float> (std::sin (0.0785 * i));
    const Bytes compressedSample = encodeCompressed ({ wave }, 12000, 0).bytes;

    const VoiceSetup low12 {}, low24 { 64, 1 }, mirrored { 55, 6 }, delayed { 67, 2, 45 };
    const GroupCase cases[] = {
        { "four low-pass voices in lanes", Format::int16, { low12, { 62 }, { 65 }, { 69 } }, 128 },
        { "four two-stage low-pass voices", Format::int16, { low24, { 59, 1 }, { 71, 1 }, { 48, 1 } }, 128 },
        { "mixed taps fall back to pairs", Format::int16, { low12, low24, { 50 }, { 72, 1 } }, 128 },
        { "a mirrored output", Format::int16, { low12, mirrored, { 62 }, { 66 } }, 100 },
        { "a start delay", Format::int16, { low12, delayed, { 62 }, { 66 } }, 128 },
        { "tick phases apart", Format::int16, { { 60, 2, 5 }, { 62, 2, 17 }, { 64, 2, 30 }, { 67, 2, 3 } }, 77 },
        { "three voices", Format::int16, { low12, { 62 }, { 65 } }, 128 },
        { "compressed voices", Format::compressed, { low12, { 62 }, { 65 }, { 69 } }, 128 },
        { "random LFOs", Format::int16, { { 60, 2, 0, 8 }, { 62 }, { 64, 2, 0, 9 }, { 65, 2, 0, 7 } }, 128 },
        { "a pending re-pitch", Format::int16, { low12, { 62, 2, 0, -1, 300 }, { 64 }, { 65 } }, 128 },
    };
    constexpr int frames = 24000;
    for (const GroupCase& c : cases)
    {
        const Bytes& sample = c.format == Format::int16 ? int16Sample : compressedSample;
        std::vector<std::unique_ptr<VoiceRig>> oneByOne, group;
        for (std::size_t k = 0; k < c.voices.size(); ++k)
        {
            oneByOne.push_back (makeRig (sample, sampleFrames, c.voices[k], static_cast<int> (k) + 1));
            group.push_back (makeRig (sample, sampleFrames, c.voices[k], static_cast<int> (k) + 1));
            ASSERT_NE (oneByOne.back(), nullptr) << c.name;
            ASSERT_NE (group.back(), nullptr) << c.name;
        }
        const auto expected = renderVoices (oneByOne, false, frames, c.block);
        const auto actual = renderVoices (group, true, frames, c.block);

        EXPECT_GT (peak (channel (expected, 0), frames / 2, frames), 0.05f) << c.name; // the voices sound
        float largest = 0.0f;
        for (std::size_t i = 0; i < expected.size(); ++i)
            largest = std::max (largest, std::abs (expected[i] - actual[i]));
        EXPECT_EQ (std::memcmp (expected.data(), actual.data(), expected.size() * sizeof (float)), 0)
            << c.name << ": differs by up to " << largest;
        for (std::size_t k = 0; k < c.voices.size(); ++k)
        {
            EXPECT_EQ (oneByOne[k]->voice.lfo.value, group[k]->voice.lfo.value) << c.name << ", voice " << k;
            EXPECT_EQ (oneByOne[k]->voice.filter[0].high, group[k]->voice.filter[0].high) << c.name << ", voice " << k;
            EXPECT_EQ (oneByOne[k]->voice.filter[0].low2, group[k]->voice.filter[0].low2) << c.name << ", voice " << k;
        }
    }
}

TEST (VoiceGroup, RandomLfoShapesAndPendingRepitchesKeepAVoiceOnItsOwn)
{
    const Bytes sample = makeSampleInt16 (1, 48000, sineInt16 (4800, 0.0125, 0.5));
    auto plain = makeRig (sample, 4800, {}, 1);
    auto random = makeRig (sample, 4800, { 60, 2, 0, 8 }, 1);
    auto repitch = makeRig (sample, 4800, { 60, 2, 0, -1, 10 }, 1);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (random, nullptr);
    ASSERT_NE (repitch, nullptr);
    EXPECT_FALSE (plain->voice.drawsRandomWhileRendering());
    EXPECT_GE (random->voice.lfo.shape, MorrowLfo::randomSteps);
    EXPECT_TRUE (random->voice.drawsRandomWhileRendering());
    EXPECT_TRUE (repitch->voice.drawsRandomWhileRendering());
}
