#pragma once

#include "tools/vantor-host/HostedPlugin.h"

namespace vantor::host
{
// The format-specific loaders behind loadHostedPlugin. Null with a message in error on failure.
std::unique_ptr<HostedPlugin> loadVst3Plugin (const juce::File& bundle, juce::String& error);
std::unique_ptr<HostedPlugin> loadVst2Plugin (const juce::File& module, juce::String& error);
} // namespace vantor::host
