// The instrument's five sections (Spring Reverb, Parametric EQ, Timbre, Quad Chorus, NuDelay) render what their
// earlier frame-by-frame loops rendered: a fixed signal through each section and through a copy of its earlier
// code (tests/dsp/effects/reference/), at several rates, block sizes and settings, with parameters moving on
// the way. The loops were reworked for speed only, so the two renders agree within -90 dB of the output's peak.
#include "dsp/effects/MorFX_ParaEQ.h"
#include "dsp/effects/MorFX_Timbre.h"
#include "dsp/effects/delays/FX_DelayMKII.h"
#include "dsp/effects/modulation/MorFX_QuadChorus.h"
#include "dsp/effects/reverbs/MorFX_SpringReverb.h"
#include "tests/dsp/effects/EffectMeasures.h"
#include "tests/dsp/effects/reference/ReferenceNuDelay.h"
#include "tests/dsp/effects/reference/ReferenceParaEQ.h"
#include "tests/dsp/effects/reference/ReferenceQuadChorus.h"
#include "tests/dsp/effects/reference/ReferenceSpringReverb.h"
#include "tests/dsp/effects/reference/ReferenceTimbre.h"

#include "dsp/common/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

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
    std::function<std::unique_ptr<MorFX>()> make, makeReference;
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
    const auto spring = maker<MorFX_SpringReverb>(), springBefore = maker<ReferenceSpringReverb>();
    const auto eq = maker<MorFX_ParaEQ>(), eqBefore = maker<ReferenceParaEQ>();
    const auto timbre = maker<MorFX_Timbre>(), timbreBefore = maker<ReferenceTimbre>();
    const auto chorus = maker<MorFX_QuadChorus>(), chorusBefore = maker<ReferenceQuadChorus>();
    const auto delay = maker<FX_DelayMKII>(), delayBefore = maker<ReferenceNuDelay>();
    return {
        { "Spring Reverb, constructed", spring, springBefore, {}, {} },
        { "Spring Reverb, full",
          spring,
          springBefore,
          { { 0, 0.2f }, { 1, 1.0f }, { 2, 0.3f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 1.0f } },
          { { 20000, 1, 0.2f }, { 30000, 3, 0.1f }, { 40000, 4, 0.0f }, { 50000, 5, 0.6f } } },
        { "Parametric EQ, constructed", eq, eqBefore, {}, {} },
        { "Parametric EQ, two bands and shelves",
          eq,
          eqBefore,
          { { 0, 0.6f }, { 2, 0.8f }, { 3, 0.3f }, { 4, 0.2f }, { 5, 0.1f }, { 6, 0.9f }, { 7, 0.7f }, { 8, 0.8f }, { 9, 0.3f } },
          { { 20000, 3, 0.6f }, { 30000, 8, 0.2f }, { 40000, 0, 0.4f }, { 50000, 7, 0.2f } } },
        { "Parametric EQ, flat bands",
          eq,
          eqBefore,
          { { 2, 0.5f }, { 5, 0.5f }, { 8, 0.5f }, { 9, 0.5f } },
          { { 20000, 3, 0.9f }, { 30000, 6, 0.1f }, { 40000, 4, 0.9f } } },
        { "Timbre, constructed", timbre, timbreBefore, {}, {} },
        { "Timbre, profile and depth moves",
          timbre,
          timbreBefore,
          { { 2, 10.5f / 31.9f }, { 3, 0.75f }, { 7, 0.4f } },
          { { 20000, 3, 0.3f }, { 40000, 2, 20.5f / 31.9f }, { 60000, 7, 0.0f } } },
        { "Timbre, vinyl and flutter",
          timbre,
          timbreBefore,
          { { 2, 3.5f / 31.9f }, { 4, 0.6f }, { 5, 0.4f }, { 6, 0.7f } },
          { { 30000, 6, 0.0f }, { 50000, 4, 0.0f } } },
        { "Quad Chorus, constructed", chorus, chorusBefore, {}, {} },
        { "Quad Chorus, full",
          chorus,
          chorusBefore,
          { { 0, 0.8f }, { 2, 0.9f }, { 3, 0.7f }, { 4, 0.3f }, { 5, 0.8f }, { 6, 1.0f } },
          { { 20000, 2, 0.2f }, { 30000, 5, 0.3f }, { 40000, 6, 0.4f }, { 50000, 0, 0.5f } } },
        { "NuDelay, constructed", delay, delayBefore, { { 2, 0.3f } }, {} },
        { "NuDelay, free time with ratio",
          delay,
          delayBefore,
          { { 1, 0.0f }, { 2, 0.2f }, { 3, 0.3f }, { 4, 0.8f }, { 5, 0.9f }, { 7, 0.6f }, { 8, 0.8f }, { 9, 0.4f } },
          { { 20000, 2, 0.25f }, { 30000, 7, 0.2f }, { 40000, 3, 0.5f }, { 50000, 5, 0.5f } } },
    };
}

float largestDifference (const Frames& a, const Frames& b)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::fabs (a[i] - b[i]));
    return largest;
}

TEST (SectionReference, EachSectionRendersWhatItsEarlierLoopRendered)
{
    const std::vector<std::vector<int>> blockPatterns = { { 128 }, { 1, 37, 256, 1000, 64 } };
    for (const auto& c : sectionCases())
        for (float rate : { 44100.0f, 48000.0f, 96000.0f })
            for (const auto& blocks : blockPatterns)
            {
                Frames outputs[2];
                for (int k = 0; k < 2; ++k)
                {
                    // Timbre draws random numbers from its rate on: both start from the same sequence.
                    seedRandom (0x2545f491u);
                    auto effect = k == 0 ? c.make() : c.makeReference();
                    configure (*effect, rate, c.settings);
                    outputs[k] = render (*effect, c, rate, 3, blocks);
                }
                ASSERT_TRUE (allFinite (outputs[0])) << c.name;
                const float level = peak (outputs[1], 0, (int) (outputs[1].size() / 2));
                ASSERT_GT (level, 1.0e-3f) << c.name << " at " << rate;
                // -90 dB of the output's peak.
                EXPECT_LE (largestDifference (outputs[0], outputs[1]), 3.1623e-5f * level)
                    << c.name << " at " << rate << " with " << blocks.size() << " block sizes";
            }
}
} // namespace
