#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// Counters the test host keeps of a VST2 plug-in's callbacks, for tests to read.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // the distinct opcodes from 0 to 127 seen in callbacks, in ascending order
    int strayOpcodeCalls = 0; // callbacks with any other opcode
    int lastStrayOpcode = 0; // the opcode of the latest of those
    int displayUpdates = 0; // audioMasterUpdateDisplay callbacks

    bool used (int opcode) const;
};

// Nothing when the plug-in is not hosted by Vst2HostedPlugin.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// The plug-in's reply to effGetParameterProperties for parameter `index`; nothing when it gives no reply or is not
// hosted by Vst2HostedPlugin.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
