// Cost of the engine's audio side: a 128-sample block at 48 kHz through the engine, idle, with the mix
// running, with the instrument's five insert effects in the chain fed by a sounding voice, and with n voices.
//   build/bench/vantor_engine_bench [--benchmark_filter=...] [--benchmark_out=FILE.json]
// Counters (plain numbers, from the rendering thread's CPU time): realtime_percent is the share of one core
// that rendering in real time takes; ns_per_voice_sample the time per voice and output frame.

#include "engine/MidiMessageNames.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <time.h>

namespace
{
constexpr float rate = 48000.0f;
constexpr int block = 128;

// Element i becomes an unmuted effect part holding the effect id.
void installEffect (Morrow& engine, int element, int effectId)
{
    engine.setParameter (element + 1, 1, 0.0f);
    engine.setParameter (element + 1, 19, (static_cast<float> (effectId) + 0.5f) / 128.9f);
    engine.setParameter (element + 1, 0, 0.0f);
}

double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// wake: a MIDI event before every block, so that the mix runs even when nothing sounds. Returns the
// rendering thread's CPU seconds per block.
double renderBlocks (benchmark::State& state, vantor::harness::EngineHarness& harness, bool wake)
{
    std::vector<float> left (block), right (block);
    const double before = threadCpuSeconds();
    for (auto _ : state)
    {
        if (wake)
            harness.midi ({ midi_status::controlChange, midi_controller::breath, 1 });
        harness.renderInto (left.data(), right.data(), block);
        benchmark::DoNotOptimize (left.data());
    }
    const double perBlock = state.iterations() > 0 ? (threadCpuSeconds() - before) / (double) state.iterations() : 0.0;
    // The share of one core that rendering in real time would take: a plain number, not a rate.
    state.counters["realtime_percent"] = 100.0 * perBlock / (block / rate);
    return perBlock;
}

void engineIdle (benchmark::State& state)
{
    vantor::harness::EngineHarness harness ({ rate, block });
    renderBlocks (state, harness, false);
}
BENCHMARK (engineIdle);

void engineMixRunning (benchmark::State& state)
{
    vantor::harness::EngineHarness harness ({ rate, block });
    renderBlocks (state, harness, true);
}
BENCHMARK (engineMixRunning);

// A harness playing n voices of the test archive's looped sine (two sample parts, a part holds at most 48
// voices), with or without the five effects after them; null (with the benchmark skipped) when the voices do
// not start.
std::unique_ptr<vantor::harness::EngineHarness> voicesHarness (benchmark::State& state, int voices, bool effects)
{
    vantor::harness::PatchImageBuilder patch = vantor::harness::sinePatch (2);
    for (int e = 0; e < 5; ++e)
        patch.part (patch.addPart ("Effect"), 0, 1.0f);
    if (voices % 2 != 0)
        patch.part (1, 0, 1.0f); // an odd count plays one part
    auto harness = std::make_unique<vantor::harness::EngineHarness> (
        vantor::harness::makeEngineArchive ({}), vantor::harness::EngineHarness::Settings { rate, block });
    harness->loadPatch (patch.build());
    harness->loadContent();
    Morrow& engine = harness->engine();
    engine.setParameter (0, 58, 1.0f); // 96 voices
    if (effects)
    {
        int element = 2; // after the two sample parts
        for (const int id : { 21, 106, 81, 17, 18 })
            installEffect (engine, element++, id);
    }
    harness->prepare (rate, block);
    const int notes = voices % 2 != 0 ? voices : voices / 2;
    for (int v = 0; v < notes; ++v)
        harness->midi ({ midi_status::noteOn, static_cast<std::uint8_t> (36 + v), 100 });
    harness->render (block);
    if (MorrowProbe (engine).activeVoiceCount() != voices)
    {
        state.SkipWithError ("the voices did not start");
        return nullptr;
    }
    return harness;
}

// The five effects fed by one sounding voice (silence would let them skip their work); compare with
// engineVoices/1/0, the same voice without them.
void engineFiveEffects (benchmark::State& state)
{
    auto harness = voicesHarness (state, 1, true);
    if (harness == nullptr)
        return;
    std::vector<float> left (block), right (block);
    harness->renderInto (left.data(), right.data(), block);
    float peak = 0.0f;
    for (int i = 0; i < block; ++i)
        peak = std::max ({ peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
    if (peak < 1.0e-3f)
    {
        state.SkipWithError ("the effects are fed silence");
        return;
    }
    renderBlocks (state, *harness, false);
}
BENCHMARK (engineFiveEffects);

// n sounding voices, with or without the five effects.
void engineVoices (benchmark::State& state)
{
    const int voices = static_cast<int> (state.range (0));
    auto harness = voicesHarness (state, voices, state.range (1) != 0);
    if (harness == nullptr)
        return;
    const double perBlock = renderBlocks (state, *harness, false);
    state.counters["ns_per_voice_sample"] = 1.0e9 * perBlock / (double) (voices * block);
}
BENCHMARK (engineVoices)->Args ({ 1, 0 })->Args ({ 8, 0 })->Args ({ 50, 0 })->Args ({ 50, 1 });
} // namespace
