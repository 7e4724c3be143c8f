#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// Counts kept by Vst2HostedPlugin's host callback.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // sorted: the counted opcodes that came at least once
    int strayOpcodeCalls = 0; // calls with any other opcode
    int lastStrayOpcode = 0;
    int displayUpdates = 0;

    bool used (int opcode) const;
};

// Empty unless the plug-in runs in Vst2HostedPlugin.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// Empty when the plug-in returns 0 or runs elsewhere.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
