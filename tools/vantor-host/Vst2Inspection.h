#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What the test host counted of a VST2 plug-in's calls into it, for tests to read.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // each opcode below 128 the plug-in called with, once, in ascending order
    int strayOpcodeCalls = 0; // calls with a negative opcode or one of 128 or more
    int lastStrayOpcode = 0; // the opcode of the latest such call
    int displayUpdates = 0; // calls asking the host to update its display of the plug-in

    bool used (int opcode) const;
};

// Nothing when the plug-in is not hosted by Vst2HostedPlugin.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// What the plug-in answers when asked for the properties of parameter `index`; nothing when it does not answer or
// is not hosted by Vst2HostedPlugin.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
