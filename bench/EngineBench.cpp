// Cost of the engine's audio side: a 128-sample block at 48 kHz through the engine, idle, with the mix
// running, and with the instrument's five insert effects in the chain.
//   build/bench/vantor_engine_bench [--benchmark_filter=...]

#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// wake: a MIDI event before every block, so that the mix runs even when nothing sounds.
void renderBlocks (benchmark::State& state, vantor::harness::EngineHarness& harness, bool wake)
{
    std::vector<float> left (block), right (block);
    for (auto _ : state)
    {
        if (wake)
            harness.midi ({ 0xB0, 2, 1 });
        harness.renderInto (left.data(), right.data(), block);
        benchmark::DoNotOptimize (left.data());
    }
    // Real-time factor: the share of one core that rendering in real time would take.
    state.counters["realtime_percent"] = benchmark::Counter (
        block / rate / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

void engineFiveEffects (benchmark::State& state)
{
    vantor::harness::EngineHarness harness ({ rate, block });
    Morrow& engine = harness.engine();
    engine.setParameter (0, 67, 0.5f);
    int element = 1;
    for (const int id : { 21, 106, 81, 17, 18 })
        installEffect (engine, element++, id);
    harness.prepare (rate, block);
    renderBlocks (state, harness, true);
}
BENCHMARK (engineFiveEffects);
// n sounding voices of the test archive's looped sine (two sample parts, a part holds at most 48 voices),
// with or without the five effects.
void engineVoices (benchmark::State& state)
{
    const int voices = static_cast<int> (state.range (0));
    const bool effects = state.range (1) != 0;
    vantor::harness::PatchImageBuilder patch = vantor::harness::sinePatch (2);
    for (int e = 0; e < 5; ++e)
        patch.part (patch.addPart ("Effect"), 0, 1.0f);
    if (voices % 2 != 0)
        patch.part (1, 0, 1.0f); // an odd count plays one part
    vantor::harness::EngineHarness harness (vantor::harness::makeEngineArchive ({}), { rate, block });
    harness.loadPatch (patch.build());
    harness.loadContent();
    Morrow& engine = harness.engine();
    engine.setParameter (0, 58, 1.0f); // 96 voices
    if (effects)
    {
        int element = 2; // after the two sample parts
        for (const int id : { 21, 106, 81, 17, 18 })
            installEffect (engine, element++, id);
    }
    harness.prepare (rate, block);
    const int notes = voices % 2 != 0 ? voices : voices / 2;
    for (int v = 0; v < notes; ++v)
        harness.midi ({ 0x90, static_cast<std::uint8_t> (36 + v), 100 });
    harness.render (block);
    if (engine.getActiveVoiceCount() != voices)
        state.SkipWithError ("the voices did not start");
    renderBlocks (state, harness, false);
    state.counters["ns_per_voice_sample"] = benchmark::Counter (static_cast<double> (voices * block) / 1e9,
                                                                benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
}
BENCHMARK (engineVoices)->Args ({ 1, 0 })->Args ({ 8, 0 })->Args ({ 50, 0 })->Args ({ 50, 1 });
} // namespace
