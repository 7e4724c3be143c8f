#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// The host callbacks a VST2 module has made so far: every opcode it used, once each in ascending order, and how
// many callbacks carried an opcode of 128 or above, which no host answers (with the last such opcode).
struct Vst2HostCalls
{
    std::vector<int> opcodes;
    int callsWithUndefinedOpcode = 0;
    int lastUndefinedOpcode = 0;
    int displayUpdates = 0; // calls with audioMasterUpdateDisplay

    bool used (int opcode) const;
};

// Nothing when the plug-in is not a VST2 instance of this host.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// What the module answers effGetParameterProperties with for one parameter; nothing when it does not answer (or is
// not a VST2 instance of this host).
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
