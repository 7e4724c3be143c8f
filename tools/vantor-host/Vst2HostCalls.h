#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What a plug-in hosted by Vst2HostedPlugin asked of the host's callback: the opcodes the host counts that came
// at least once, in order; how many calls came with an opcode it does not count, and the last of those; and how
// often the plug-in asked the host to show its values again.
struct Vst2HostCalls
{
    std::vector<int> sortedOpcodesSeen;
    int unhandledOpcodeCalls = 0;
    int lastUnhandledOpcode = 0;
    int displayUpdates = 0;

    bool used (int opcode) const;
};

// Both give nothing for a plug-in that Vst2HostedPlugin does not host; the second also when the plug-in does not
// describe the parameter.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
