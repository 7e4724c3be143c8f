#pragma once

namespace vantor
{
// Puts checks in front of the entry points of a VST2 effect that JUCE's VST2 client just created,
// and returns it. A host that hands a negative frame count, missing channel arrays or an event
// list with a system-exclusive event without data is refused there, before the client sees it.
// The effect is passed untyped because the client names the interface's types in its own namespace.
void* guardVst2Effect (void* effect);

// Numbers of the VST 2.4 interface that the free header the client is built against leaves unnamed (it gives
// them placeholder values no host sends or understands): the host's question for the tail length, and the
// plug-in's notice to the host that its processing figures (latency, tail) changed.
inline constexpr int kVst2GetTailSizeOpcode = 52;
inline constexpr int kVst2AudioMasterIOChangedOpcode = 13;
} // namespace vantor
