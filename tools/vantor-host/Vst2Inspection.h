#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What Vst2HostedPlugin's audioMaster callback saw of the plug-in calling back into it.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // each audioMaster opcode the callback has a counter for and saw, sorted
    int strayOpcodeCalls = 0; // callbacks with an opcode it has no counter for
    int lastStrayOpcode = 0; // the most recent such opcode
    int displayUpdates = 0; // audioMasterUpdateDisplay callbacks

    bool used (int opcode) const;
};

// Nothing when the plug-in is not hosted by Vst2HostedPlugin.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// The plug-in's answer to effGetParameterProperties for the parameter at index; nothing when it answers no or is not
// hosted by Vst2HostedPlugin.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
