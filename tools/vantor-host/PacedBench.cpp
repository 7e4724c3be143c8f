/*
 * Benchmarks a prepared plug-in under the conditions of a real-time callback. runPaced readies
 * each block's MIDI, optionally evicts the caches, waits for an absolute deadline and then
 * measures wall time, CPU time and page faults around the process call. Fork and eviction work is
 * kept outside the measured stretch, so that only its effect on the plug-in shows. Totals gather
 * in PacedStats, while the wall times are also stored one by one for the percentile.
 */
#include "tools/vantor-host/PacedBench.h"

#include "tools/vantor-host/CacheThrasher.h"
#include "tools/vantor-host/ControllerStream.h"
#include "tools/vantor-host/RealTimePacer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::host
{
// A running total, so callers subtract two readings taken on the same thread.
long threadPageFaults() noexcept
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

namespace
{
// Kept out of line so that a profiler can count the paced blocks alone
// (valgrind --tool=callgrind --toggle-collect='*processPacedBlock*').
[[gnu::noinline]] void processPacedBlock (HostedPlugin& plugin, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin.process (buffer, midi);
}

// Forks the process; the child ends at once and the parent waits for it.
void forkOnce()
{
    const pid_t child = fork();
    // _exit skips the exit handlers and stream flushing that the child inherited and that belong
    // to the parent.
    if (child == 0)
        _exit (0);
    // Waiting reaps the child so that no zombie remains; if the fork failed there is nothing to
    // wait for.
    if (child > 0)
    {
        int status = 0;
        waitpid (child, &status, 0);
    }
}
} // namespace

PacedStats runPaced (HostedPlugin& plugin, const std::vector<int>& notes, const RenderOptions& options,
                     const PacedOptions& paced)
{
    using Clock = std::chrono::steady_clock;
    const int block = juce::jmax (1, options.blockSize);
    const double blockSeconds = block / options.sampleRate;
    // Whole blocks only, and at least one: 10 s at 48 kHz in blocks of 512 is 937.5, hence 937.
    const auto count = (long) std::max (1.0, options.seconds.value_or (10.0) / blockSeconds);
    const auto blockDuration = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSeconds));

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    // Sized in advance so that storing a time never allocates during the run.
    std::vector<double> blockWallSeconds ((std::size_t) count);
    std::unique_ptr<CacheEvictor> evictor;
    if (paced.evictBetweenBlocks)
        evictor = std::make_unique<CacheEvictor>();

    // Block numbers start at 0, so -1 means that no block forks.
    const long forkBlock = paced.forkHalfWay ? count / 2 : -1;

    PacedStats stats;
    auto deadline = Clock::now();
    for (long i = 0; i < count; ++i)
    {
        buffer.clear();
        midi.clear();
        if (i == 0)
            for (const int note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        if (paced.controllerStream)
            addControllerStream (midi, i, block);
        // Runs before the wait, so its time comes out of the gap between blocks and delays the
        // block only if it outlasts that gap.
        if (evictor != nullptr)
            evictor->evict();
        // The first block is exempt because its deadline is the moment just before the loop and
        // has practically always passed.
        if (i > 0 && Clock::now() > deadline)
            ++stats.lateBlocks;
        std::this_thread::sleep_until (deadline);
        deadline += blockDuration;
        // After the wait and before the first reading: the fork itself is not measured, but the
        // page copies it causes in the process call are.
        if (i == forkBlock)
            forkOnce();

        // The wall clock is read last before the call and first after it, so the other readings do
        // not add to the wall time.
        const long faultsBefore = threadPageFaults();
        const double cpuBefore = RealTimePacer::threadCpuSeconds();
        const auto before = Clock::now();
        processPacedBlock (plugin, buffer, midi);
        const double wall = std::chrono::duration<double> (Clock::now() - before).count();
        const double cpu = RealTimePacer::threadCpuSeconds() - cpuBefore;
        const long faults = threadPageFaults() - faultsBefore;

        (i == 0 ? stats.firstBlockPageFaults : stats.laterPageFaults) += faults;
        // The forking block counts as after the fork, because the fork precedes its process call.
        if (forkBlock >= 0 && i >= forkBlock)
        {
            ++stats.blocksAfterFork;
            stats.pageFaultsAfterFork += faults;
        }
        stats.busySeconds += wall;
        stats.cpuSeconds += cpu;
        stats.worstBlockSeconds = std::max (stats.worstBlockSeconds, wall);
        stats.worstBlockCpuSeconds = std::max (stats.worstBlockCpuSeconds, cpu);
        blockWallSeconds[(std::size_t) i] = wall;
        for (int ch = 0; ch < 2; ++ch)
            for (const float x : std::span (buffer.getReadPointer (ch), (std::size_t) block))
                stats.sumOfSquares += (double) x * x;
    }
    stats.blocks = count;
    stats.frames = count * block;
    stats.audioSeconds = (double) count * blockSeconds;
    // For 937 blocks the index is 936 * 0.99, cut to 926. As count is at least 1, there is an
    // element to point to.
    const auto at99 = blockWallSeconds.begin() + (std::ptrdiff_t) ((double) (count - 1) * 0.99);
    // Puts just that element in its sorted place without a full sort; the times lose their block
    // order, which nothing needs afterwards.
    std::nth_element (blockWallSeconds.begin(), at99, blockWallSeconds.end());
    stats.percentile99BlockSeconds = *at99;
    return stats;
}
} // namespace vantor::host
