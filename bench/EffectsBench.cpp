// Block cost of the built insert effects and of the ladder kernels, on music-like input and on the silent
// tail that follows it (where denormals would otherwise cost the most), and the cost per stereo frame of
// every effect the factory builds at 48 kHz, with its constructed settings and with its heaviest ones.
//   build/bench/vantor_bench --benchmark_filter='Effect|Ladder'

#include "content/generator/ModelPatches.h"
#include "dsp/effects/MorFXFactory.h"
#include "catalogue/filters/FilterKernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int blockFrames = 256;
constexpr float rate = 48000.0f;

void effectBlock (benchmark::State& state)
{
    const auto id = static_cast<unsigned int> (state.range (0));
    const bool tail = state.range (1) != 0;
    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
    effect->setTempo (120.0f, 120.0f / (60.0f * rate));
    effect->setSampleRate (rate);
    for (int i = 0; i < MorFX::numParameters; ++i)
        effect->setParameter (i, i == 0 ? 0.5f : effect->getParameter (i));

    std::vector<float> frames (2 * blockFrames);
    for (int n = 0; n < 200; ++n) // a burst of sound, then (for the tail case) silence
    {
        for (int i = 0; i < blockFrames; ++i)
            frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] = 0.5f
                                                                            * std::sin (
                                                                                0.05f * (float) (n * blockFrames + i));
        bool silent = false;
        effect->process (frames.data(), blockFrames, 0.0, &silent);
    }
    for (auto _ : state)
    {
        if (tail)
            std::fill (frames.begin(), frames.end(), 0.0f);
        else
            for (int i = 0; i < 2 * blockFrames; ++i)
                frames[(std::size_t) i] = 0.25f * std::sin (0.01f * (float) i);
        bool silent = false;
        effect->process (frames.data(), blockFrames, 0.0, &silent);
        benchmark::DoNotOptimize (frames.data());
    }
}
BENCHMARK (effectBlock)
    ->ArgsProduct ({ { 1,  2,  3,  4,  5,  6,  7,  8,  9,   17,  18,  19,  20,  21,  22,  23, 30, 31,
                       40, 41, 42, 50, 51, 52, 53, 54, 55,  56,  57,  60,  61,  70,  71,  72, 80, 81,
                       82, 85, 90, 91, 92, 93, 94, 95, 100, 101, 102, 104, 105, 106, 108, 110 },
                     { 0, 1 } })
    ->ArgNames ({ "id", "tail" });

// Nanoseconds per stereo frame (the ns_per_frame counter, over 256-frame blocks at 48 kHz) of every effect the
// factory builds. Heavy settings: every parameter at its top, switches off.
void effectPerFrame (benchmark::State& state)
{
    const auto id = static_cast<unsigned int> (state.range (0));
    const bool heavy = state.range (1) != 0;
    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
    if (effect == nullptr)
    {
        state.SkipWithError ("not built");
        return;
    }
    effect->setTempo (120.0f, 120.0f / (60.0f * rate));
    effect->setSampleRate (rate);
    for (int i = 0; i < MorFX::numParameters; ++i)
        effect->setParameter (i, heavy ? (effect->isSwitch (i) ? 0.0f : 1.0f) : effect->getParameter (i));

    std::vector<float> frames (2 * blockFrames);
    float phase = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockFrames; ++i, phase += 0.0571f)
            frames[2 * (std::size_t) i] = frames[2 * (std::size_t) i + 1] = 0.25f * std::sin (phase);
        if (phase > 1000.0f)
            phase -= 1000.0f;
        bool silent = false;
        effect->process (frames.data(), blockFrames, 0.0, &silent);
        benchmark::DoNotOptimize (frames.data());
    }
    state.SetItemsProcessed (state.iterations() * blockFrames);
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations() * blockFrames),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void everyBuiltEffect (benchmark::internal::Benchmark* bench)
{
    for (unsigned int id = 0; id <= 128; ++id)
        if (std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0)); effect != nullptr)
            for (int heavy : { 0, 1 })
                bench->Args ({ static_cast<long> (id), heavy });
    bench->ArgNames ({ "id", "heavy" });
}
BENCHMARK (effectPerFrame)->Apply (everyBuiltEffect);

// A parameter value that a bench row sets over an effect's constructed ones.
struct SectionSetting
{
    int index;
    float value;
};

// A section as a bench row builds it: its id, its parameter values (the constructed ones unless given) and
// settings over them.
struct BenchSection
{
    unsigned int id;
    std::vector<SectionSetting> settings;
};

BenchSection instrumentSection (const EffectSection& section)
{
    BenchSection built { static_cast<unsigned int> (section.effectId), {} };
    for (int i = 0; i < MorFX::numParameters; ++i)
        built.settings.push_back ({ i, section.parameters[static_cast<std::size_t> (i)] });
    return built;
}

// A buffer larger than the processor's first two cache levels, read through before each block of a `cold`
// row: between two blocks of a host's audio callback the voices, other plug-ins and other programs run, and
// what the sections keep in the caches has been pushed out when the next block comes.
class CacheFlush
{
public:
    void run() noexcept
    {
        float sum = 0.0f;
        for (std::size_t i = 0; i < lines.size(); i += 16)
            sum += lines[i];
        lines[next] = sum * 0.0f;
        next = (next + 16) % lines.size();
        benchmark::DoNotOptimize (sum);
    }

private:
    std::vector<float> lines = std::vector<float> (4u << 20, 1.0f); // 16 MB
    std::size_t next = 0;
};

// Sections in the engine's 128-frame blocks at 48 kHz, fed a sounding signal (silence would let them skip
// their work): ns_per_frame of `sections` one after the other. `cold` rows clear the caches before each block
// and time the block alone, as the sections run at real-time pace; the others run block after block.
void sectionsPerFrame (benchmark::State& state, const std::vector<BenchSection>& sections, bool cold = false)
{
    constexpr int engineBlock = 128;
    std::vector<std::unique_ptr<MorFX>> effects;
    for (const auto& section : sections)
    {
        effects.emplace_back (createMorFX (section.id, nullptr, 0));
        auto& effect = effects.back();
        effect->setTempo (120.0f, 120.0f / (60.0f * rate));
        effect->setSampleRate (rate);
        for (int i = 0; i < MorFX::numParameters; ++i)
        {
            float value = effect->getParameter (i);
            for (const auto& setting : section.settings)
                if (setting.index == i)
                    value = setting.value;
            effect->setParameter (i, value);
        }
    }

    // One second of signal, made beforehand and copied in block by block.
    constexpr int blocks = 375;
    std::vector<float> signal (2 * engineBlock * blocks);
    std::uint32_t noise = 1u;
    for (std::size_t i = 0; i < signal.size() / 2; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const float hiss = 0.01f * ((float) (noise >> 9) / 4194304.0f - 1.0f);
        signal[2 * i] = 0.25f * std::sin (0.0571f * (float) i) + hiss;
        signal[2 * i + 1] = 0.25f * std::sin (0.0577f * (float) i) - hiss;
    }
    std::vector<float> frames (2 * engineBlock);
    int next = 0;
    const auto play = [&]
    {
        for (auto& effect : effects)
        {
            bool silent = false;
            effect->process (frames.data(), engineBlock, 0.0, &silent);
        }
        benchmark::DoNotOptimize (frames.data());
    };
    const auto nextBlock = [&]
    {
        std::copy_n (signal.begin() + 2 * engineBlock * next, 2 * engineBlock, frames.begin());
        next = (next + 1) % blocks;
    };
    for (int n = 0; n < 2 * blocks; ++n) // into the steady state: tails and glides settle
    {
        nextBlock();
        play();
    }

    CacheFlush flush;
    double seconds = 0.0;
    for (auto _ : state)
    {
        if (cold)
            flush.run();
        nextBlock(); // the engine's mix buffer is freshly written when the sections run
        if (cold)
        {
            const auto start = std::chrono::steady_clock::now();
            play();
            seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }
        else
        {
            play();
        }
    }
    if (cold)
        state.counters["ns_per_frame"] = 1.0e9 * seconds / (double) (state.iterations() * engineBlock);
    else
        state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations() * engineBlock),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The instrument's five sections with their constructed settings: each alone (by id) and the five in the
// engine's order (id 0).
//   build/bench/vantor_bench --benchmark_filter=fiveSections
void fiveSectionsPerFrame (benchmark::State& state)
{
    const std::vector<unsigned int> chain = { 21, 106, 81, 17, 18 }; // Quad Chorus, Timbre, Parametric EQ, NuDelay, Spring
    const auto id = static_cast<unsigned int> (state.range (0));
    std::vector<BenchSection> sections;
    for (unsigned int each : chain)
        if (id == 0 || id == each)
            sections.push_back ({ each, {} });
    sectionsPerFrame (state, sections);
}
BENCHMARK (fiveSectionsPerFrame)->Arg (0)->Arg (18)->Arg (81)->Arg (106)->Arg (21)->Arg (17)->ArgName ("id");

// The five sections with the settings the instrument's model patches give them: each alone (by id) and the
// five in the engine's order (id 0); free-running (cold 0) and with the caches cleared before every block
// (cold 1), as at a host's real-time pace.
//   build/bench/vantor_bench --benchmark_filter=instrumentSections
void instrumentSectionsPerFrame (benchmark::State& state)
{
    const auto id = static_cast<unsigned int> (state.range (0));
    std::vector<BenchSection> sections;
    for (const auto& section : effectSections())
        if (id == 0 || id == static_cast<unsigned int> (section.effectId))
            sections.push_back (instrumentSection (section));
    sectionsPerFrame (state, sections, state.range (1) != 0);
}
BENCHMARK (instrumentSectionsPerFrame)->ArgsProduct ({ { 0, 18, 81, 106, 21, 17 }, { 0, 1 } })->ArgNames ({ "id", "cold" });

// Timbre with its vinyl stage (distortion and noise) and flutter on: the frame-by-frame path.
void timbreVinylAndFlutterPerFrame (benchmark::State& state)
{
    sectionsPerFrame (state, { { 106, { { 2, 3.5f / 31.9f }, { 3, 0.5f }, { 4, 0.6f }, { 5, 0.4f }, { 6, 0.7f } } } });
}
BENCHMARK (timbreVinylAndFlutterPerFrame);

// What a section turned on again costs the audio thread, per call (the time column): its effect's
// restart with every line still to clear (a section back on before the lines were cleared while it was off: the
// most a return costs), its restart once they were (what a return after a rest costs), and one sub-block's share
// of the clearing while it stays off (512 values per frame of a 256-frame sub-block). At 48 and 192 kHz.
//   build/bench/vantor_bench --benchmark_filter=sectionReturn
void sectionReturn (benchmark::State& state)
{
    const auto id = static_cast<unsigned int> (state.range (0));
    const auto sectionRate = static_cast<float> (state.range (1));
    const int way = static_cast<int> (state.range (2)); // 0: restart, lines to clear; 1: restart, clear; 2: clearing
    constexpr std::size_t clearedPerSubBlock = 512 * 256;
    std::unique_ptr<MorFX> effect (createMorFX (id, nullptr, 0));
    effect->setTempo (120.0f, 120.0f / (60.0f * sectionRate));
    effect->setSampleRate (sectionRate);
    std::vector<float> frame (2, 0.25f);
    bool silent = false;
    for (auto _ : state)
    {
        if (way == 0)
        {
            effect->process (frame.data(), 1, 0.0, &silent); // the lines are to clear again
            effect->restart();
        }
        else if (way == 1)
        {
            effect->restart();
        }
        else if (effect->clearLinesAhead (clearedPerSubBlock))
        {
            effect->process (frame.data(), 1, 0.0, &silent);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK (sectionReturn)
    ->ArgsProduct ({ { 17, 18, 21, 81, 106 }, { 48000, 192000 }, { 0, 1, 2 } })
    ->ArgNames ({ "id", "rate", "way" });

void ladderBlock (benchmark::State& state)
{
    FilterKernel kernel;
    std::memset (&kernel, 0, sizeof kernel);
    createFilterKernel ((std::uint32_t) state.range (0), 1, 0, &kernel.processSample, &kernel.processSamplePair,
                        &kernel.processBlock, &kernel.processBlockPair, &kernel.updateCoefficients);
    kernel.cutoff = 0.8f;
    kernel.resonance = 0.7f;
    kernel.updateCoefficients (&kernel);
    float block[filterKernelBlockFrames] = {};
    block[0] = 1.0f;
    kernel.processBlock (&kernel, block);
    for (auto _ : state)
    {
        std::fill (block, block + filterKernelBlockFrames, 0.0f);
        kernel.processBlock (&kernel, block);
        benchmark::DoNotOptimize (block);
    }
}
BENCHMARK (ladderBlock)->Arg (9)->Arg (11)->ArgName ("type");
} // namespace
