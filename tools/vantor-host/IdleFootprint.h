#pragma once

#include "tools/vantor-host/OfflineRenderer.h"
#include "tools/vantor-host/ProcessThreads.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What one instance of a plug-in costs while its host does not process: the threads it added to the process
// and the share of one core they use, first while the host is silent after a second of blocks (still
// prepared), then after the host has released it (suspended). No editor is open. For comparison, the same
// threads while the host goes on processing silence at real-time pace (the host's own calls not counted).
struct IdleFootprint
{
    double seconds = 0.0; // measured per phase
    std::vector<ProcessThread> threadsWhileSilent; // the plug-in's threads at the end of the silent phase
    std::vector<ProcessThread> threadsWhileSuspended;
    std::vector<double> threadCpuPercentWhileSilent; // per thread of threadsWhileSilent
    std::vector<double> threadWakeUpsPerSecondWhileSilent; // per thread of threadsWhileSilent
    double silentCpuPercent = 0.0;
    double suspendedCpuPercent = 0.0;
    std::vector<ProcessThread> threadsWhileProcessing;
    std::vector<double> threadWakeUpsPerSecondWhileProcessing; // per thread of threadsWhileProcessing
    double processingCpuPercent = 0.0;
};

// Loads the plug-in, prepares it, processes one second of blocks, then measures each phase (processing
// silence, silent, suspended) for
// options.seconds (5 when unset) after letting it settle. Null with a message in error when it cannot load.
std::optional<IdleFootprint> measureIdleFootprint (const juce::File& plugin, const RenderOptions& options,
                                                   juce::String& error);

// The figures and the threads' names as text, and as a JSON document (seconds, silent_cpu_percent,
// suspended_cpu_percent, processing_cpu_percent, silent_threads, suspended_threads, thread_names, thread_cpu_percent,
// thread_wake_ups_per_second).
juce::String idleFootprintReport (const IdleFootprint& footprint);
juce::String idleFootprintJson (const IdleFootprint& footprint);
} // namespace vantor::host
