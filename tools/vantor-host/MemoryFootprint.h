#pragma once

#include "tools/vantor-host/OfflineRenderer.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantor::host
{
// What instances of a plug-in cost in memory: the resident size of this process before the first is loaded
// and after each further one is loaded, prepared and has played a second of blocks (its content loaded),
// then after all of them have played notes together at real-time pace. Beside each resident size, the heap
// the process's allocations hold at that moment (plug-in and host together), so that what an instance adds
// splits into its allocations and the rest (the allocator's free space, thread stacks, mapped pages).
struct MemoryFootprint
{
    double residentMegabytesBefore = 0.0;
    std::vector<double> residentMegabytes; // after 1, 2, ... instances
    double heapMegabytesBefore = 0.0;
    std::vector<double> heapMegabytes; // allocated and not freed, after 1, 2, ... instances
    double playedSeconds = 0.0;
    double residentMegabytesPlayed = 0.0; // after playing (when playedSeconds > 0)
    float playedPeak = 0.0f; // the loudest sample the instances played, so that the figure is one of sound
};

// The resident size of this process in megabytes (2^20 bytes), or 0 when the system does not tell.
double residentMegabytes();
// What the process's allocations hold in megabytes: allocated from the allocator's arenas or mapped for
// large blocks, and not freed.
double heapInUseMegabytes();

// Loads `instances` instances of the plug-in one after another, all kept open, then plays a three-note chord
// on all of them every two seconds (held for one and a half) for `options.seconds` (default 10 s) at
// real-time pace. `loaded`, when given, is called once all instances are loaded, before they play (a memory
// profiler watching the process can take its picture then). Null with a message in error when one cannot
// load.
std::optional<MemoryFootprint> measureMemoryFootprint (const juce::File& plugin, const RenderOptions& options,
                                                       int instances, juce::String& error,
                                                       const std::function<void()>& loaded = {});

// The figures as text (each count with its resident size and what the last instance added), and as a JSON
// document (resident_mb_before, resident_mb: one per count, first_instance_mb, extra_instance_mb: the mean
// of what each instance after the first added; heap_mb_before, heap_mb: one per count, extra_instance_heap_mb:
// the mean of what the allocations of each instance after the first added; played_seconds, resident_mb_played and
// played_growth_per_instance_mb: what playing added, per instance; played_peak_dbfs).
juce::String memoryFootprintReport (const MemoryFootprint& footprint);
juce::String memoryFootprintJson (const MemoryFootprint& footprint);
} // namespace vantor::host
