// The effects whose loops run on the shared family cores still render what they rendered on their own loops: a
// fixed signal through each, parameters stepped on the way and blocks of varying size, compared with digests of
// the earlier render stored in RenderDigests.cpp, within -90 dB of the output's peak.
//
// VANTOR_WRITE_RENDER_DIGESTS=<file> writes the digests of the current renders to <file> as the source of the
// stored table (for an effect whose sound changes on purpose).
#include "tests/dsp/effects/EffectRows.h"
#include "tests/dsp/effects/RenderDigests.h"

#include "dsp/common/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace effect_test;

namespace
{
constexpr int pickedFrames = 40;
constexpr int levelSegments = 16;
constexpr float renderSeconds = 1.5f;
// -90 dB of the output's peak.
constexpr float tolerance = 3.1623e-5f;

const std::vector<unsigned int>& reworkedIds()
{
    // Every effect but the instrument's five sections (pinned by their own reference test).
    static const std::vector<unsigned int> ids = { 0,  1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,
                                                   14, 15, 16, 19, 20, 22, 23,  30,  31,  40,  41,  42,  50,  51,
                                                   52, 53, 54, 55, 56, 57, 60,  61,  70,  71,  72,  80,  82,  85,
                                                   90, 91, 92, 93, 94, 95, 100, 101, 102, 103, 104, 105, 107, 108 };
    return ids;
}

const EffectRow& rowOf (unsigned int id)
{
    for (const auto& row : builtEffectRows())
        if (row.id == id)
            return row;
    throw std::runtime_error ("no row for the effect");
}

// Two tones, a little noise and louder bursts, different on each side; the last third is silence.
Frames fixedSignal (int count, float rate)
{
    Frames frames = noise (count, 1.0f);
    const int burstFrames = (int) (0.1f * rate);
    for (int i = 0; i < count; ++i)
    {
        float& left = frames[2 * (std::size_t) i];
        float& right = frames[2 * (std::size_t) i + 1];
        if (i >= 2 * count / 3)
        {
            left = right = 0.0f;
            continue;
        }
        const double t = i / (double) rate;
        const float burst = (i / burstFrames) % 3 == 0 ? 0.3f : 0.02f;
        left = (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t)) + burst * left;
        right = (float) (0.2 * std::sin (2.0 * M_PI * 3300.0 * t)) + burst * right;
    }
    return frames;
}

// The row's settings, each stepped a long way at a third of the render, in blocks of varying size; the song
// position runs at the measures' tempo.
Frames render (unsigned int id, float rate)
{
    const auto& row = rowOf (id);
    seedRandom (0x2545f491u);
    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
    configure (*effect, rate, row.settings);
    const int count = (int) (renderSeconds * rate);
    const int stepAt = count / 3;
    Frames frames = fixedSignal (count, rate);
    const int blocks[] = { 1, 37, 256, 1000, 64 };
    const double framesPerBeat = 60.0 * rate / measureBpm;
    bool stepped = false;
    std::size_t b = 0;
    for (int start = 0; start < count;)
    {
        const int block = std::min (blocks[b++ % std::size (blocks)], count - start);
        if (! stepped && start >= stepAt)
        {
            stepped = true;
            for (const auto& s : row.settings)
                effect->setParameter (s.index, s.value < 0.5f ? s.value + 0.4f : s.value - 0.4f);
        }
        bool silent = false;
        effect->process (frames.data() + 2 * (std::size_t) start, block, start / framesPerBeat, &silent);
        start += block;
    }
    return frames;
}

RenderDigest digestOf (unsigned int id, float rate, const Frames& frames)
{
    const int count = (int) (frames.size() / 2);
    RenderDigest digest { id, rate, peak (frames, 0, count), {}, {} };
    for (int k = 0; k < pickedFrames; ++k)
    {
        const auto frame = 2 * (std::size_t) (((std::int64_t) k * 7919 + 101) % count);
        digest.samples.push_back (frames[frame]);
        digest.samples.push_back (frames[frame + 1]);
    }
    for (int s = 0; s < levelSegments; ++s)
        digest.levels.push_back ((float) monoRms (frames, s * count / levelSegments, (s + 1) * count / levelSegments));
    return digest;
}

std::vector<RenderDigest> currentDigests()
{
    std::vector<RenderDigest> digests;
    for (auto id : reworkedIds())
        for (float rate : { 48000.0f, 96000.0f })
            digests.push_back (digestOf (id, rate, render (id, rate)));
    return digests;
}

// A float literal that reads back as the same float.
void writeFloat (std::FILE* file, float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", (double) value);
    const bool whole = std::strpbrk (text, ".e") == nullptr;
    std::fprintf (file, "%s%sf", text, whole ? ".0" : "");
}

void writeValues (std::FILE* file, const std::vector<float>& values)
{
    std::fputs ("{", file);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            std::fputs (", ", file);
        writeFloat (file, values[i]);
    }
    std::fputs ("}", file);
}

void writeDigests (const char* path)
{
    std::FILE* file = std::fopen (path, "w");
    ASSERT_NE (file, nullptr) << path;
    std::fputs ("// Written by RenderDigestTests (VANTOR_WRITE_RENDER_DIGESTS): do not edit by hand.\n"
                "#include \"tests/dsp/effects/RenderDigests.h\"\n\n"
                "namespace effect_test\n{\n"
                "const std::vector<RenderDigest>& storedRenderDigests()\n{\n"
                "    static const std::vector<RenderDigest> digests = {\n",
                file);
    for (const auto& d : currentDigests())
    {
        std::fprintf (file, "        { %u, %.1ff, ", d.id, (double) d.rate);
        writeFloat (file, d.peak);
        std::fputs (",\n          ", file);
        writeValues (file, d.samples);
        std::fputs (",\n          ", file);
        writeValues (file, d.levels);
        std::fputs (" },\n", file);
    }
    std::fputs ("    };\n    return digests;\n}\n} // namespace effect_test\n", file);
    std::fclose (file);
}

class RenderDigestTest : public ::testing::TestWithParam<unsigned int>
{
};

TEST_P (RenderDigestTest, RendersWhatItRenderedBeforeTheSharedCores)
{
    const unsigned int id = GetParam();
    int compared = 0;
    for (const auto& stored : storedRenderDigests())
    {
        if (stored.id != id)
            continue;
        ++compared;
        const Frames frames = render (id, stored.rate);
        ASSERT_TRUE (allFinite (frames));
        const auto now = digestOf (id, stored.rate, frames);
        ASSERT_GT (stored.peak, 1.0e-3f) << "the stored render says nothing";
        const float most = tolerance * stored.peak;
        EXPECT_NEAR (now.peak, stored.peak, most) << "at " << stored.rate;
        ASSERT_EQ (now.samples.size(), stored.samples.size());
        for (std::size_t i = 0; i < now.samples.size(); ++i)
            EXPECT_NEAR (now.samples[i], stored.samples[i], most) << "sample " << i << " at " << stored.rate;
        ASSERT_EQ (now.levels.size(), stored.levels.size());
        for (std::size_t i = 0; i < now.levels.size(); ++i)
            EXPECT_NEAR (now.levels[i], stored.levels[i], most) << "segment " << i << " at " << stored.rate;
    }
    EXPECT_EQ (compared, 2) << "both rates are stored";
}

INSTANTIATE_TEST_SUITE_P (Reworked, RenderDigestTest, ::testing::ValuesIn (reworkedIds()),
                          [] (const ::testing::TestParamInfo<unsigned int>& testCase)
                          { return "id" + std::to_string (testCase.param); });

TEST (RenderDigests, WritesTheCurrentRendersWhenAsked)
{
    const char* path = std::getenv ("VANTOR_WRITE_RENDER_DIGESTS");
    if (path == nullptr)
        GTEST_SKIP() << "set VANTOR_WRITE_RENDER_DIGESTS to write the digests";
    writeDigests (path);
}
} // namespace
