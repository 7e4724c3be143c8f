#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string_view>

// Linux keeps at most 15 characters of a thread's name: a longer one is refused, and the thread then shows
// under the name of the thread that started it (often the host's). A thread whose own name is longer gives
// the system a short one with setOsThreadName, first thing on the thread.
inline constexpr std::size_t maxOsThreadNameLength = 15;

constexpr bool fitsOsThreadName (std::string_view name) noexcept
{
    return ! name.empty() && name.size() <= maxOsThreadNameLength;
}

inline void setOsThreadName (const char* shortName)
{
    juce::Thread::setCurrentThreadName (shortName);
}

// The name the message thread a plug-in client starts shows under (JUCE's own name for it is too long).
inline constexpr const char* pluginMessageThreadName = "JUCE messages";

// For a thread we do not start but run on (the message thread a plug-in client starts when the host has no
// run loop of its own): gives it shortName when its JUCE name is too long for the system. Once per thread.
inline void shortenCurrentThreadName (const char* shortName)
{
    thread_local bool checked = false;
    if (checked)
        return;
    checked = true;
    if (auto* thread = juce::Thread::getCurrentThread();
        thread != nullptr && ! fitsOsThreadName (thread->getThreadName().toStdString()))
        setOsThreadName (shortName);
}
