#pragma once

#include <atomic>
#include <cstddef>

namespace Halden::T4M
{
// A log line holds at most this many characters, terminator included.
inline constexpr std::size_t t4LogLineCapacity = 1029;

// Bounded printf: writes at most capacity characters including the terminator (always terminated when
// capacity > 0) and returns the count written, or -1 when the output did not fit or failed.
int t4FormatText (char* buffer, std::size_t capacity, const char* format, ...);

// "[T4] " + text + "\n", cut to fit the line and always terminated.
void t4FormatLogLine (char (&line)[t4LogLineCapacity], const char* text);

// Writes the line through the platform's debug output. Never call it on the audio thread.
void t4DebugLog (const char* text);

// The process-wide log hook, initially t4DebugLog.
using T4LogFunction = void (*) (const char* text);
inline std::atomic<T4LogFunction> t4LogHook { &t4DebugLog };
} // namespace Halden::T4M
