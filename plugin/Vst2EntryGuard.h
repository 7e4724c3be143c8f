#pragma once

namespace vantor
{
// Puts checks in front of the entry points of a VST2 effect that JUCE's VST2 client just created,
// and returns it. A host that hands a negative frame count, missing channel arrays or an event
// list with a system-exclusive event without data is refused there, before the client sees it.
// The effect is passed untyped because the client names the interface's types in its own namespace.
void* guardVst2Effect (void* effect);

// Whether the calling thread is inside the host's call that hands the effect a program (effSetProgram) or a chunk
// (effSetChunk): the host set them itself and needs no word of the change back.
bool hostHandsOverProgramOrChunk() noexcept;
} // namespace vantor
