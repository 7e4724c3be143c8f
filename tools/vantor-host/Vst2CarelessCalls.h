#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include <cstdint>

namespace vantor::host
{
// Calls that careless VST2 hosts make, for testing a plug-in's own guards. Each returns false
// without calling anything when the plug-in is not a VST2 instance of this host or is not prepared.

// processReplacing with this frame count (negative too, or more than the prepared block size) on buffers
// that hold the prepared block size or the frames, whichever is more, or with null channel arrays.
bool processVst2Carelessly (HostedPlugin& plugin, int frames, bool nullChannelArrays = false);

// effProcessEvents with a note-on followed by a system-exclusive event of the given data and size
// (data may be null, size any value); then one ordinary block is processed.
bool sendVst2Sysex (HostedPlugin& plugin, const void* data, std::int64_t size);

// effString2Parameter for the row with these bytes, zero-terminated, whatever they hold.
bool typeVst2ParameterBytes (HostedPlugin& plugin, int index, const char* bytes);

// effMainsChanged 0 then 1, as a host suspends and resumes; unlike release and prepare this touches nothing
// of the host's own, so it may be called from another thread while one processes.
bool suspendAndResumeVst2 (HostedPlugin& plugin);
} // namespace vantor::host
