#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include "plugin/Vst2Interface.h"

#include <optional>
#include <vector>

namespace vantor::host
{
struct Vst2HostCalls
{
    std::vector<int> sortedOpcodesSeen;
    int unhandledOpcodeCalls = 0;
    int lastUnhandledOpcode = 0;
    int displayUpdates = 0;

    bool used (int opcode) const;
};

// std::nullopt for a plug-in that Vst2HostedPlugin does not host.
std::optional<Vst2HostCalls> vst2HostCalls (const HostedPlugin& plugin);

// std::nullopt for a plug-in that Vst2HostedPlugin does not host, or that declines the request.
std::optional<vst2::ParameterProperties> vst2ParameterProperties (HostedPlugin& plugin, int index);
} // namespace vantor::host
