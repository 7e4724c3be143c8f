#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// True when the identity names the sibling brand's host program loaded as a plug-in: name "ZVT", format
// "VST" with code 'ZVT!' or "AudioUnit" with code 0x76575c3d, and an instrument.
bool isZvtPlugin (const juce::PluginDescription& identity);
