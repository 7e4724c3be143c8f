#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace vantor::host
{
// One thread of this process as the system shows it (/proc/self/task).
struct ProcessThread
{
    int id = 0;
    juce::String name; // the system's name, at most 15 characters
    std::uint64_t cpuNanoseconds = 0; // time on a CPU (the scheduler's count; else user + system time)
    std::uint64_t timesScheduled = 0; // how often the scheduler ran it (each wake-up counts once); 0 when unknown
};

std::vector<ProcessThread> processThreads();

// The threads of `now` that are not in `before` (by id).
std::vector<ProcessThread> threadsAddedSince (const std::vector<ProcessThread>& before,
                                              const std::vector<ProcessThread>& now);

// How often `thread` was scheduled between the two snapshots (0 when it is missing from either).
std::uint64_t timesScheduledBetween (const ProcessThread& thread, const std::vector<ProcessThread>& earlier,
                                     const std::vector<ProcessThread>& later);

// The share of one core that `threads` used between the two snapshots (threads that ended meanwhile count
// for nothing), over `seconds` of wall time.
double cpuPercentBetween (const std::vector<ProcessThread>& threads, const std::vector<ProcessThread>& earlier,
                          const std::vector<ProcessThread>& later, double seconds);
} // namespace vantor::host
