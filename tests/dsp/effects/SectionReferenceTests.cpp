// The instrument's five sections (Spring Reverb, Parametric EQ, Timbre, Quad Chorus, NuDelay) render what their
// earlier frame-by-frame loops rendered: a fixed signal through each section, at several rates, block sizes and
// settings, with parameters moving on the way, against windows of the earlier loops' renders of the same signal
// stored in tests/dsp/effects/reference/section-renders.bin (written once from copies of those loops, which the
// history keeps beside the writer). The loops were reworked for speed only, so the renders agree within -90 dB
// of the earlier output's peak. A section restarted after it played (switched off and on again) plays as one newly
// set to its rate.
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/MorFX_Timbre.h"
#include "dsp/effects/delays/FX_DelayMKII.h"
#include "dsp/effects/modulation/MorFX_QuadChorus.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include "dsp/common/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace effect_test;

namespace
{
// A parameter set at the start of the block that begins at `frame`.
struct Move
{
    int frame;
    int index;
    float value;
};

struct SectionCase
{
    const char* name;
    std::function<std::unique_ptr<MorFX>()> make;
    std::vector<Setting> settings;
    std::vector<Move> moves;
};

template <class Effect>
std::function<std::unique_ptr<MorFX>()> maker()
{
    return [] { return std::make_unique<Effect>(); };
}

// Two tones, a little noise and some louder bursts, different on each side; the last third is silence, where
// the tails play out.
Frames fixedSignal (int count, float rate)
{
    Frames frames (2 * (std::size_t) count, 0.0f);
    std::uint32_t noise = 12345u;
    const auto white = [&noise]
    {
        noise = noise * 1664525u + 1013904223u;
        return (float) (noise >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < 2 * count / 3; ++i)
    {
        const double t = i / (double) rate;
        const float burst = (i / (int) (0.1f * rate)) % 3 == 0 ? 0.3f : 0.02f;
        frames[2 * (std::size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t)) + burst * white();
        frames[2 * (std::size_t) i + 1] = (float) (0.2 * std::sin (2.0 * M_PI * 3300.0 * t)) + burst * white();
    }
    return frames;
}

// The render of `effect` over the fixed signal, blocks of varying size, the moves applied on the way.
Frames render (MorFX& effect, const SectionCase& c, float rate, int seconds, const std::vector<int>& blocks)
{
    const int count = (int) (rate * (float) seconds);
    Frames frames = fixedSignal (count, rate);
    std::size_t b = 0;
    for (int start = 0; start < count;)
    {
        const int block = std::min (blocks[b++ % blocks.size()], count - start);
        for (const auto& move : c.moves)
            if (move.frame * rate / 48000.0f >= (float) start && move.frame * rate / 48000.0f < (float) (start + block))
                effect.setParameter (move.index, move.value);
        bool silent = false;
        effect.process (frames.data() + 2 * (std::size_t) start, block, 0.0, &silent);
        start += block;
    }
    return frames;
}

std::vector<SectionCase> sectionCases()
{
    const auto spring = maker<MorFX_SpringReverb>();
    const auto eq = maker<MorFX_ParaEQ>();
    const auto timbre = maker<MorFX_Timbre>();
    const auto chorus = maker<MorFX_QuadChorus>();
    const auto delay = maker<FX_DelayMKII>();
    return {
        { "Spring Reverb, constructed", spring, {}, {} },
        { "Spring Reverb, full",
          spring,
          { { 0, 0.2f }, { 1, 1.0f }, { 2, 0.3f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 1.0f } },
          { { 20000, 1, 0.2f }, { 30000, 3, 0.1f }, { 40000, 4, 0.0f }, { 50000, 5, 0.6f } } },
        { "Parametric EQ, constructed", eq, {}, {} },
        { "Parametric EQ, two bands and shelves",
          eq,
          { { 0, 0.6f }, { 2, 0.8f }, { 3, 0.3f }, { 4, 0.2f }, { 5, 0.1f }, { 6, 0.9f }, { 7, 0.7f }, { 8, 0.8f }, { 9, 0.3f } },
          { { 20000, 3, 0.6f }, { 30000, 8, 0.2f }, { 40000, 0, 0.4f }, { 50000, 7, 0.2f } } },
        { "Parametric EQ, flat bands",
          eq,
          { { 2, 0.5f }, { 5, 0.5f }, { 8, 0.5f }, { 9, 0.5f } },
          { { 20000, 3, 0.9f }, { 30000, 6, 0.1f }, { 40000, 4, 0.9f } } },
        { "Timbre, constructed", timbre, {}, {} },
        { "Timbre, profile and depth moves",
          timbre,
          { { 2, 10.5f / 31.9f }, { 3, 0.75f }, { 7, 0.4f } },
          { { 20000, 3, 0.3f }, { 40000, 2, 20.5f / 31.9f }, { 60000, 7, 0.0f } } },
        { "Timbre, vinyl and flutter",
          timbre,
          { { 2, 3.5f / 31.9f }, { 4, 0.6f }, { 5, 0.4f }, { 6, 0.7f } },
          { { 30000, 6, 0.0f }, { 50000, 4, 0.0f } } },
        { "Quad Chorus, constructed", chorus, {}, {} },
        { "Quad Chorus, full",
          chorus,
          { { 0, 0.8f }, { 2, 0.9f }, { 3, 0.7f }, { 4, 0.3f }, { 5, 0.8f }, { 6, 1.0f } },
          { { 20000, 2, 0.2f }, { 30000, 5, 0.3f }, { 40000, 6, 0.4f }, { 50000, 0, 0.5f } } },
        { "NuDelay, constructed", delay, { { 2, 0.3f } }, {} },
        { "NuDelay, free time with ratio",
          delay,
          { { 1, 0.0f }, { 2, 0.2f }, { 3, 0.3f }, { 4, 0.8f }, { 5, 0.9f }, { 7, 0.6f }, { 8, 0.8f }, { 9, 0.4f } },
          { { 20000, 2, 0.25f }, { 30000, 7, 0.2f }, { 40000, 3, 0.5f }, { 50000, 5, 0.5f } } },
    };
}

// The stored renders: the first frames (the start-up) and seven more windows spread over each render, the last
// two in the tail. Each render's samples are kept as 24-bit fractions of its peak (the peak of the whole render)
// in little-endian bytes, after a header: "VSR1", the number of renders, then per render its frame count and peak.
constexpr int windowFrames = 32;
constexpr int windowCount = 8;
constexpr int storedSamples = 2 * windowFrames * windowCount;
constexpr float fullScale24 = 8388607.0f;

int windowStart (int window, int count)
{
    return window == 0 ? 0 : (2 * window - 1) * count / (2 * (windowCount - 1));
}

struct StoredRender
{
    int frames = 0;
    float peak = 0.0f;
    std::vector<float> samples; // storedSamples values, in the windows' order
};

std::vector<float> windowsOf (const Frames& frames)
{
    const int count = (int) (frames.size() / 2);
    std::vector<float> samples;
    for (int w = 0; w < windowCount; ++w)
    {
        const int from = windowStart (w, count);
        samples.insert (samples.end(), frames.begin() + 2 * from, frames.begin() + 2 * (from + windowFrames));
    }
    return samples;
}

std::uint32_t readWord (const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (std::uint32_t) bytes[at] | (std::uint32_t) bytes[at + 1] << 8 | (std::uint32_t) bytes[at + 2] << 16
           | (std::uint32_t) bytes[at + 3] << 24;
}

// The stored renders, or none when the file is missing or malformed.
std::vector<StoredRender> readStoredRenders (const char* path)
{
    std::ifstream file (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || std::memcmp (bytes.data(), "VSR1", 4) != 0)
        return {};
    const std::uint32_t renders = readWord (bytes, 4);
    constexpr std::size_t renderBytes = 8 + 3 * (std::size_t) storedSamples;
    if (bytes.size() != 8 + renders * renderBytes)
        return {};
    std::vector<StoredRender> stored (renders);
    for (std::size_t r = 0; r < renders; ++r)
    {
        const std::size_t at = 8 + r * renderBytes;
        StoredRender& render = stored[r];
        render.frames = (int) readWord (bytes, at);
        const std::uint32_t peakBits = readWord (bytes, at + 4);
        std::memcpy (&render.peak, &peakBits, sizeof render.peak);
        for (int i = 0; i < storedSamples; ++i)
        {
            const unsigned char* b = bytes.data() + at + 8 + 3 * (std::size_t) i;
            const std::int32_t value = (std::int32_t) ((std::uint32_t) b[0] << 8 | (std::uint32_t) b[1] << 16
                                                       | (std::uint32_t) b[2] << 24)
                                       >> 8;
            render.samples.push_back ((float) value / fullScale24 * render.peak);
        }
    }
    return stored;
}

struct RenderCase
{
    const SectionCase* section;
    float rate;
    const std::vector<int>* blocks;
};

std::vector<RenderCase> renderCases (const std::vector<SectionCase>& sections)
{
    static const std::vector<std::vector<int>> blockPatterns = { { 128 }, { 1, 37, 256, 1000, 64 } };
    std::vector<RenderCase> cases;
    for (const auto& c : sections)
        for (float rate : { 44100.0f, 48000.0f, 96000.0f })
            for (const auto& blocks : blockPatterns)
                cases.push_back ({ &c, rate, &blocks });
    return cases;
}

Frames renderSection (const RenderCase& r)
{
    // Timbre draws random numbers from its rate on: every render starts from the same sequence.
    seedRandom (0x2545f491u);
    auto effect = r.section->make();
    configure (*effect, r.rate, r.section->settings);
    return render (*effect, *r.section, r.rate, 3, *r.blocks);
}

TEST (SectionReference, EachSectionRendersWhatItsEarlierLoopRendered)
{
    const auto sections = sectionCases();
    const auto cases = renderCases (sections);
    const auto stored = readStoredRenders (VANTOR_SECTION_RENDERS);
    ASSERT_EQ (stored.size(), cases.size()) << VANTOR_SECTION_RENDERS;
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const RenderCase& r = cases[k];
        const Frames output = renderSection (r);
        const StoredRender& before = stored[k];
        ASSERT_EQ ((int) (output.size() / 2), before.frames) << r.section->name;
        ASSERT_TRUE (allFinite (output)) << r.section->name;
        ASSERT_GT (before.peak, 1.0e-3f) << r.section->name << " at " << r.rate;
        // -90 dB of the earlier output's peak, less the stored values' rounding (half a step of 24 bits).
        const float tolerance = (3.1623e-5f - 0.5f / fullScale24) * before.peak;
        const std::vector<float> now = windowsOf (output);
        float largest = 0.0f;
        for (int i = 0; i < storedSamples; ++i)
            largest = std::max (largest, std::fabs (now[i] - before.samples[i]));
        EXPECT_LE (largest, tolerance) << r.section->name << " at " << r.rate << " with " << r.blocks->size()
                                       << " block sizes: " << 20.0f * std::log10 (largest / before.peak) << " dB";
    }
}

// A section switched off while it plays and on again later restarts its effect: from then on it plays as an effect
// newly set to the rate with the same settings (nothing it heard before comes back), whether its lines were cleared
// at the restart, partly in pieces while it was off and the rest at the restart, all in pieces, or in pieces and then
// played through again before the restart.
TEST (SectionReference, ARestartedSectionPlaysAsANewlyPreparedOne)
{
    constexpr float rate = 48000.0f;
    const std::vector<int> blocks { 1, 37, 256, 1000, 64 };
    enum class Clearing
    {
        atRestart,
        partly, // the rest at the restart
        inPieces,
        inPiecesThenPlayed
    };
    for (const auto& c : sectionCases())
        for (const auto clearing :
             { Clearing::atRestart, Clearing::partly, Clearing::inPieces, Clearing::inPiecesThenPlayed })
        {
            SCOPED_TRACE (std::string (c.name) + ", clearing " + std::to_string ((int) clearing));
            seedRandom (0x2545f491u);
            auto played = c.make();
            configure (*played, rate, c.settings);
            render (*played, c, rate, 2, blocks);
            if (clearing == Clearing::partly)
                played->clearLinesAhead (1000);
            else if (clearing != Clearing::atRestart)
                while (! played->clearLinesAhead (4096))
                {
                }
            if (clearing == Clearing::inPiecesThenPlayed)
            {
                Frames loud (2 * 4800, 0.5f);
                bool silent = false;
                played->process (loud.data(), 4800, 0.0, &silent);
            }
            played->restart();

            auto fresh = c.make();
            fresh->setTempo (measureBpm, measureBpm / (60.0f * rate));
            for (int i = 0; i < MorFX::numParameters; ++i)
                fresh->setParameter (i, played->getParameter (i));
            fresh->setSampleRate (rate);

            const SectionCase still { c.name, c.make, {}, {} };
            seedRandom (77u);
            const Frames again = render (*played, still, rate, 1, blocks);
            seedRandom (77u);
            const Frames expected = render (*fresh, still, rate, 1, blocks);
            std::size_t differs = 0;
            while (differs < again.size() && again[differs] == expected[differs])
                ++differs;
            EXPECT_EQ (differs, again.size()) << "differs from the newly prepared effect from frame " << differs / 2;
        }
}
} // namespace
