#pragma once

#include "tools/vantor-host/HostedPlugin.h"
#include "tools/vantor-host/OfflineRenderer.h"

namespace vantor::host
{
// Identity, parameters (with their texts at 0, 0.5 and 1) and programs, as a JSON object.
juce::var describePlugin (HostedPlugin& plugin);

// The bytes as lower-case hex, 32 bytes to a line.
juce::String hexLines (const juce::MemoryBlock& bytes);

// Real-time factor, load and worst block time of a render, one "key: value" line each.
juce::String benchReport (const RenderStats& stats, const RenderOptions& options);

// One line on a written render: file, length, peak and RMS level (dBFS; "-inf" for silence).
juce::String renderSummary (const juce::File& out, const RenderStats& stats, const RenderOptions& options);
} // namespace vantor::host
