#pragma once

#include "tools/vantor-host/BlockPace.h"
#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/MidiSchedule.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantor::host
{
struct RenderOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::optional<double> seconds; // fixed length; otherwise the MIDI length plus the tail
    double tailSeconds = 2.0;
    bool offline = true; // tell the plug-in it need not keep up with real time
    // Wall time the plug-in gets after it was prepared and before the first block, as a host may give an
    // instrument between loading a project and playing it. None by default: a host may play at once.
    double warmupSeconds = 0.0;
    // The blocks' wall-clock pace as a multiple of real time (1: a real-time host's audio callback); 0 renders
    // as fast as possible.
    double paceFactor = 0.0;
    // VST2: the host answers the process-level query with 0 ("not supported") instead of realtime or offline.
    bool processLevelUnsupported = false;
};

struct RenderStats
{
    int64_t samples = 0;
    int blocks = 0;
    double processSeconds = 0.0; // wall time spent inside the plug-in's process calls
    double worstBlockSeconds = 0.0;
    double processCpuSeconds = 0.0; // CPU time of the calling thread inside the process calls (bench only)
    double worstBlockCpuSeconds = 0.0; // a block whose wall time far exceeds this one was preempted
    long pageFaults = 0; // minor and major page faults of the calling thread while measuring (bench only)
    double firstBlockSeconds = 0.0; // the block that starts the notes, before the measured stretch (bench only)
    double worstSettlingBlockSeconds = 0.0; // the slowest block before the measured stretch (bench only)
    int64_t nonFiniteSamples = 0; // written as 0
    float peak = 0.0f; // largest magnitude of the two channels written
    double sumOfSquares = 0.0; // over both channels, for the RMS level

    double rms() const { return samples > 0 ? std::sqrt (sumOfSquares / (2.0 * (double) samples)) : 0.0; }
};

// Receives each rendered block as stereo (channels 0 and 1); returns false to stop.
using BlockSink = std::function<bool (const juce::AudioBuffer<float>& block, int numSamples)>;

int64_t renderLengthInSamples (const MidiSchedule& schedule, const RenderOptions& options);

// Prepares the plug-in, plays the schedule through it block by block and releases it again.
RenderStats renderThrough (HostedPlugin& plugin, const MidiSchedule& schedule, const RenderOptions& options,
                           const BlockSink& sink);

// Renders into a stereo WAV file (24-bit integer, or 32-bit float), replacing the file only once
// the whole render has been written. Returns false with a message in error on failure.
bool renderToWav (HostedPlugin& plugin, const MidiSchedule& schedule, const RenderOptions& options,
                  const juce::File& out, bool floatSamples, RenderStats& stats, juce::String& error);
} // namespace vantor::host
