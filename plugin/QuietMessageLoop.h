#pragma once

namespace juce
{
class Thread;
class WaitableEvent;
} // namespace juce

namespace vantor
{
// The dispatch loop of the message thread a plug-in client starts when its host gives it no run loop.
// Dispatches every pending message, then sleeps in poll() on the event loop's descriptors until one has
// something to read: a posted message, the plug-in's timer descriptor (MessageThreadTicks), an X event, a
// change of the descriptor set or the thread's exit signal wakes it at once. Returns when the thread is asked to
// exit. Call it on `thread` itself, as the message thread: it gives the thread its short name and starts listening
// for wake-ups, then signals `started` (the starter waits for it), so that whoever lets the starter go finds the
// thread under its name.
void runMessageLoopUntilExit (juce::Thread& thread, juce::WaitableEvent& started);
} // namespace vantor
