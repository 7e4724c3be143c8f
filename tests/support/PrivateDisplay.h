#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

struct _XDisplay;

namespace vantor::test
{
// An X server of the test's own (Xvfb, no TCP), which the test can end while a host runs: a display that goes
// away. DISPLAY names it while the object lives (the name it had before comes back after). It holds the
// window-manager atoms JUCE needs (see WindowManagerAtoms.h) until it goes.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    // ":N" once the server answers; empty when it could not be started.
    const juce::String& name() const noexcept { return displayName; }

    // Ends the server and waits until it has gone.
    void goAway();

private:
    pid_t server = -1;
    _XDisplay* atomKeeper = nullptr;
    juce::String displayName;
    juce::String previousDisplay;
    bool hadDisplay = false;
};

// Closes this process's own JUCE connection to the X display, if it has one (a VST3 host's view made with JUCE
// opens one). Call it on the message thread, with no window of JUCE's left.
void closeHostJuceDisplay();
} // namespace vantor::test
