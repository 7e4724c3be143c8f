// Cost of the instrument's audio callback (wrapper, processor, engine, the model patch and its effects)
// over the generated default content, at 48 kHz in 128-sample blocks: idle, and 1, 8, 16, 32 and 50 voices
// with the five effect sections off and on, and 1, 8 and 50 voices with the five sections as the mod wheel,
// expression and pitch bend move in every block.
//   build/bench/vantor_instrument_bench [--benchmark_filter=...] [--benchmark_out=FILE.json]
// (--benchmark_out writes JSON, which a later run can be compared against with Google Benchmark's compare.py.)
// Counters: cpu_percent is the share of one core that rendering in real time takes; ns_per_voice_sample
// the time per voice and output frame; worst_block_us the slowest block, worst_block_percent the same against
// the block's duration; real_time_factor how many times faster than real time the blocks render;
// voices the engine's active voices at the end (the scenario's count when the setup holds);
// paced_cpu_percent and paced_thread_cpu_percent the share of one core when the same scenario goes on for
// pacedSeconds at real-time pace, one block every block duration as a host's audio callback calls (in wall
// time of the blocks and in the thread's CPU time): caches go cold between blocks there.

#include "engine/core/Morrow.h"
#include "tests/shell/harness/InstrumentHarness.h"
#include "tools/vantor-host/ControllerStream.h"
#include "tools/vantor-host/InstrumentBenchScenarios.h"
#include "tools/vantor-host/RealTimePacer.h"
#include "engine/core/MorrowProbe.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr double pacedSeconds = 1.0;

void instrumentBlock (benchmark::State& state, const vantor::host::BenchScenario& scenario)
{
    vantor::harness::InstrumentHarness::Settings settings;
    settings.sampleRate = rate;
    settings.blockSize = block;
    vantor::harness::InstrumentHarness h (settings);
    h.settle();

    auto& p = h.processor();
    for (const auto& [name, value] : scenario.settings)
        for (int i = 0; i < p.getParameters().size(); ++i)
            if (p.getParameters()[i]->getName (64) == juce::String (name))
                h.setParameter (i, value);
    h.tick (3);
    h.settle();

    std::vector<vantor::harness::TimedMidi> notes;
    for (int note : scenario.notes)
        notes.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    h.render (block * 200, notes); // past the attacks, and idle tails run out
    if (scenario.voices == 0)
        h.render ((int) (rate * 4));

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double worst = 0.0, total = 0.0;
    long blockIndex = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (scenario.controllerStream)
            vantor::host::addControllerStream (midi, blockIndex++, block);
        const auto start = std::chrono::steady_clock::now();
        p.processBlock (buffer, midi);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        worst = std::max (worst, seconds);
        total += seconds;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double blocks = (double) state.iterations();
    const double blockSeconds = block / rate;
    state.counters["cpu_percent"] = 100.0 * total / (blocks * blockSeconds);
    state.counters["worst_block_percent"] = 100.0 * worst / blockSeconds;
    state.counters["worst_block_us"] = 1.0e6 * worst;
    state.counters["real_time_factor"] = total > 0.0 ? blocks * blockSeconds / total : 0.0;
    state.counters["voices"] = MorrowProbe (p.getEngine()).activeVoiceCount();
    if (scenario.voices > 0)
        state.counters["ns_per_voice_sample"] = 1.0e9 * total / (blocks * block * scenario.voices);

    vantor::host::RealTimePacer pacer (blockSeconds);
    for (int i = 0; i < (int) (pacedSeconds / blockSeconds); ++i)
        pacer.runBlock (
            [&]
            {
                midi.clear();
                if (scenario.controllerStream)
                    vantor::host::addControllerStream (midi, blockIndex++, block);
                p.processBlock (buffer, midi);
                benchmark::DoNotOptimize (buffer.getReadPointer (0));
            });
    state.counters["paced_cpu_percent"] = pacer.cpuPercent();
    state.counters["paced_thread_cpu_percent"] = pacer.threadCpuPercent();
}

const bool registered = []
{
    for (const auto& scenario : vantor::host::instrumentBenchScenarios())
        benchmark::RegisterBenchmark (scenario.name.c_str(),
                                      [scenario] (benchmark::State& state) { instrumentBlock (state, scenario); })
            ->MinTime (2.0)
            ->UseRealTime()
            ->Unit (benchmark::kMicrosecond);
    return true;
}();
} // namespace
