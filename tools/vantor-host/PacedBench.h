#pragma once

#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/OfflineRenderer.h"

#include <cmath>
#include <vector>

namespace vantor::host
{
// What a host's audio callback meets: blocks at real-time pace, the caches as cold as the time between
// blocks leaves them, and the page faults the calling thread takes.
struct PacedStats
{
    long blocks = 0;
    long frames = 0;
    double audioSeconds = 0.0;
    double busySeconds = 0.0; // wall time inside the process calls
    double cpuSeconds = 0.0; // the calling thread's CPU time inside them
    double worstBlockSeconds = 0.0, worstBlockCpuSeconds = 0.0;
    double percentile99BlockSeconds = 0.0;
    long firstBlockPageFaults = 0; // the block that follows preparing (and starts the notes)
    long laterPageFaults = 0; // every block after it
    // With a fork of the process during the run: the blocks from the fork on, and the page faults in them
    // (a part of laterPageFaults).
    long blocksAfterFork = 0;
    long pageFaultsAfterFork = 0;
    // Blocks that could not wait for their deadline because it had already passed (the eviction between blocks or
    // the machine's load took longer than a block): where these are many, the run was not at real-time pace.
    long lateBlocks = 0;
    double sumOfSquares = 0.0; // over both channels of every block: a silent run measures nothing

    double rmsDecibels() const noexcept
    {
        return sumOfSquares > 0.0 ? 10.0 * std::log10 (sumOfSquares / (2.0 * (double) frames)) : -999.0;
    }

    double cpuPercent() const noexcept { return audioSeconds > 0.0 ? 100.0 * busySeconds / audioSeconds : 0.0; }
    double threadCpuPercent() const noexcept { return audioSeconds > 0.0 ? 100.0 * cpuSeconds / audioSeconds : 0.0; }
    double microsecondsPerBlock() const noexcept { return blocks > 0 ? 1.0e6 * busySeconds / (double) blocks : 0.0; }
    double nanosecondsPerSample() const noexcept { return frames > 0 ? 1.0e9 * busySeconds / (double) frames : 0.0; }
    double laterPageFaultsPerSecond() const noexcept
    {
        return audioSeconds > 0.0 ? (double) laterPageFaults / audioSeconds : 0.0;
    }
};

// How the blocks are spaced and what happens between them.
struct PacedOptions
{
    bool evictBetweenBlocks = false; // the calling thread walks a buffer larger than the shared cache
    // Half way through the run, between two blocks, the process forks once (the child ends at once, as a host's
    // helper that starts another program would leave): pages the blocks write and the child shared are copied
    // on their next write.
    bool forkHalfWay = false;
    // Every block brings the mod wheel, expression and pitch bend (see ControllerStream.h).
    bool controllerStream = false;
};

// Plays `notes` (velocity 100, from the first block on, held) at real-time pace, with the controller stream
// when paced.controllerStream: one block of
// options.blockSize every block duration of wall time for options.seconds (10 by default), against absolute
// deadlines. The plug-in must be prepared. Page faults are the calling thread's (getrusage RUSAGE_THREAD)
// inside the process calls.
PacedStats runPaced (HostedPlugin& plugin, const std::vector<int>& notes, const RenderOptions& options,
                     const PacedOptions& paced);

// The current thread's minor and major page faults so far.
long threadPageFaults() noexcept;
} // namespace vantor::host
