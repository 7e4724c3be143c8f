#pragma once

namespace juce
{
class Thread;
} // namespace juce

namespace vantor
{
// The dispatch loop of the message thread a plug-in client starts when its host gives it no run loop.
// Dispatches every pending message, then sleeps in poll() on the event loop's descriptors until one has
// something to read: a posted message, the plug-in's timer descriptor (MessageThreadTicks), an X event, a
// change of the descriptor set or the thread's exit signal wakes it at once. Returns when the thread is asked to
// exit. Call it on `thread` itself; gives the thread its short name first.
void runMessageLoopUntilExit (juce::Thread& thread);
} // namespace vantor
