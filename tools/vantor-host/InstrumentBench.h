#pragma once

#include "tools/vantor-host/InstrumentBenchScenarios.h"
#include "tools/vantor-host/OfflineRenderer.h"
#include "tools/vantor-host/PacedBench.h"

#include <optional>

#include <vector>

namespace vantor::host
{
struct ScenarioResult
{
    BenchScenario scenario;
    RenderStats stats; // the measured stretch only
    bool applied = true; // false when the plug-in lacks a parameter the scenario sets
    // After the measured stretch, blocks at real-time pace (one every block duration, as a host's audio
    // callback calls): the share of one core in wall time and in the thread's CPU time.
    double pacedCpuPercent = 0.0;
    double pacedThreadCpuPercent = 0.0;
    // In the paced mode, the whole scenario at real-time pace instead (and the fields above stay empty).
    std::optional<PacedStats> pacedRun;
    // In the paced mode, the same scenario on fresh instances at each of BenchMode::pacedBlockSizes, in order
    // (the run at the options' block size among them).
    std::vector<std::pair<int, PacedStats>> pacedByBlockSize;
};

// Free-running with a short paced stretch after it (the default), or wholly at real-time pace.
struct BenchMode
{
    bool paced = false;
    bool evictBetweenBlocks = false; // paced: the host thread walks a large buffer between blocks
    bool forkHalfWay = false; // paced: the process forks once half way through each scenario
    // paced: the block sizes each scenario also plays at, for the cost per sample at each; empty plays the
    // options' block size alone
    std::vector<int> pacedBlockSizes;
};

// The block sizes `bench --paced` compares when no block size is given: a host at low latency, the bench's
// own, and a large one.
inline const std::vector<int>& pacedComparisonBlockSizes()
{
    static const std::vector<int> sizes { 32, 64, 128, 512 };
    return sizes;
}

// The real-time-paced stretch after each scenario's measured one: at most this long, and never longer
// than the measured stretch.
constexpr double maxPacedSeconds = 2.0;

// Runs every instrument scenario on a fresh instance of the plug-in: the scenario's settings and then the
// extra ones, the warm-up, the held notes, a settling second (four for idle, so that tails run out), then
// options.seconds measured; only the scenarios whose name contains `only` (all when it is empty). In the paced
// mode the notes start with the first block after the warm-up and options.seconds run at real-time pace, all
// measured. A plug-in that cannot be loaded ends the run with a message in error.
std::vector<ScenarioResult> runInstrumentBench (const juce::File& plugin, const RenderOptions& options,
                                                const std::vector<std::pair<std::string, float>>& extraSettings,
                                                const juce::String& only, const BenchMode& mode, juce::String& error);

// One line per scenario: real-time factor, share of one core, nanoseconds per voice-sample, worst block, and
// the same load and worst block in the rendering thread's CPU time (which a busy machine's preemption does not
// inflate), the wall time of the block that starts the notes, the thread's page faults while measuring, and
// the share of one core at real-time pace. A paced run starts with the processor's model and, where it played
// several block sizes, ends with the cost per sample at each and its ratio to the 128-frame cost.
juce::String instrumentBenchReport (const std::vector<ScenarioResult>& results, const RenderOptions& options);

// The same as a JSON document a later run can be compared against: the settings, then one object per
// scenario (name, voices, effects, real_time_factor, cpu_percent, ns_per_voice_sample, worst_block_ms,
// worst_block_percent, rms_dbfs, thread_cpu_percent, worst_block_thread_cpu_ms, page_faults, note_on_block_ms,
// worst_settling_block_ms, applied, paced_cpu_percent, paced_thread_cpu_percent); the settings include
// paced_seconds. A paced run's document has its own fields (see pacedJson), the processor's model
// ("cpu") and, per scenario, "by_block_size": block size, ns_per_sample and cpu_percent for each size played.
juce::String instrumentBenchJson (const std::vector<ScenarioResult>& results, const RenderOptions& options);
} // namespace vantor::host
