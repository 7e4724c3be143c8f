#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// The test host keeps a count for each opcode its table of callbacks has room for; tests read these.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // the table's opcodes the plug-in used at least once, smallest first
    int strayOpcodeCalls = 0; // calls whose opcode lies outside the table
    int lastStrayOpcode = 0; // the opcode of the latest of those
    int displayUpdates = 0; // times the plug-in asked the host to redraw what it shows of it

    bool used (int opcode) const;
};

// Nothing when the plug-in is not hosted by Vst2HostedPlugin.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// The plug-in's own description of its parameter `index` as the host reads it; nothing when the plug-in gives none
// or is not hosted by Vst2HostedPlugin.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
