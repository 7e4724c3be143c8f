#pragma once

namespace juce
{
class AudioProcessor;
} // namespace juce

namespace vantor
{
// Puts checks in front of the entry points of a VST2 effect that JUCE's VST2 client just created for
// `processor`, and returns it. A host that hands a negative frame count, missing channel arrays or an event
// list with a system-exclusive event without data is refused there, before the client sees it.
// The guard also speaks the parts of the VST 2.4 interface that the free header the client is built against
// does not know: the opcodes it gives placeholder numbers (effSetBypass, effGetTailSize, effKeysRequired,
// effGetNumMidiInputChannels/OutputChannels) reach the client under those placeholders, and it answers
// effGetParameterProperties (Vst2ParameterProperties.h) itself, from the processor, and a typed value
// (effString2Parameter) of a parameter that reads typed text itself (Vst2TypedValue.h). The host's calls that hand
// over a program or a chunk (effSetProgram, effSetChunk) run under the hand-over mark (shell/HostHandOver.h).
// The effect is passed untyped because the client names the interface's types in its own namespace.
void* guardVst2Effect (void* effect, juce::AudioProcessor& processor);
} // namespace vantor
