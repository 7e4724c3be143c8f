#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// The host callbacks a VST2 module has made so far: every opcode it used, once each in ascending order, and how
// many callbacks carried an opcode beyond this host's table of 128 (with the last such opcode).
struct Vst2HostCalls
{
    std::vector<int> opcodes;
    int callsBeyondOpcodeTable = 0;
    int lastOpcodeBeyondTable = 0;
    int displayUpdates = 0; // calls with audioMasterUpdateDisplay

    bool used (int opcode) const;
};

// Nothing when the plug-in is not a VST2 instance of this host.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// What the module answers effGetParameterProperties with for one parameter; nothing when it does not answer (or is
// not a VST2 instance of this host).
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
