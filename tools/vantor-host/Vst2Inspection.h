#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What this host saw of a VST2 module's calls back into it.
struct Vst2HostCalls
{
    std::vector<int> opcodes; // each opcode the module sent, once, lowest first
    int strayOpcodeCalls = 0; // calls whose opcode lies outside 0-127, all this host handles
    int lastStrayOpcode = 0;
    int displayUpdates = 0; // how often the module asked the host to redraw what it shows of it

    bool used (int opcode) const;
};

// Nothing when the plug-in is not a VST2 instance of this host.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// The properties the module gives for the parameter at `index`; nothing when it gives none (or is not a VST2
// instance of this host).
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
