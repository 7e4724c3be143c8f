/*
 * Formats bounded text and sends tagged log lines to the platform's debug output; t4DebugLog has
 * t4FormatLogLine build the line, which relies on t4FormatText to cut and terminate it.
 */
#include "catalogue/framework/DebugLog.h"

#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

namespace Halden::T4M
{
int t4FormatText (char* buffer, std::size_t capacity, const char* format, ...)
{
    if (buffer == nullptr || capacity == 0 || format == nullptr)
        return -1;

    va_list args;
    va_start (args, format);
    const int needed = std::vsnprintf (buffer, capacity, format, args);
    va_end (args);

    if (needed < 0)
    {
        buffer[0] = 0;
        return -1;
    }

    // vsnprintf returns the length the whole text needs, so needed == capacity already means the
    // last character was lost to the terminator.
    return (std::size_t) needed < capacity ? needed : -1;
}

void t4FormatLogLine (char (&line)[t4LogLineCapacity], const char* text)
{
    t4FormatText (line, sizeof (line), "[T4] %s\n", text != nullptr ? text : "");
}

void t4DebugLog (const char* text)
{
    // A buffer per call, so that lines of different threads never mix.
    char line[t4LogLineCapacity];
    t4FormatLogLine (line, text);
    vantor::platform::debugOutput (line);
}
} // namespace Halden::T4M
