#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
// What a VST2 plug-in has called its host with so far: each opcode it used (once, ascending), and the
// number of calls it made with an opcode of 128 or more (with the last such opcode).
struct Vst2HostCalls
{
    std::vector<int> opcodes;
    int callsBeyondTable = 0;
    int lastOpcodeBeyondTable = 0;
    int displayUpdates = 0; // calls with audioMasterUpdateDisplay

    bool used (int opcode) const;
};

// Nothing when the plug-in is not a VST2 instance of this host.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// The plug-in's answer to effGetParameterProperties for one parameter; nothing when it does not answer (or is not
// a VST2 instance of this host).
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
