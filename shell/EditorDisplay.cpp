#include "shell/EditorDisplay.h"

// This source is compiled with JUCE's X declarations (JUCE_GUI_BASICS_INCLUDE_XHEADERS, shell/CMakeLists.txt):
// it opens and closes JUCE's connection to the X display.
#include <juce_gui_basics/juce_gui_basics.h>

#if ! JUCE_GUI_BASICS_INCLUDE_XHEADERS
#error "EditorDisplay.cpp needs JUCE's X window system declarations"
#endif

#include <cstdlib>
#include <mutex>

namespace
{
// What decides when the display connection closes: the editors that hold it, an editor promised it, a close
// check waiting on the message thread, and a connection whose descriptor is no longer watched but still open.
//
// The close takes two messages. A dispatch round of the message loop calls every descriptor's callback that
// was readable when the round began, the X connection's (which reads through the window system) possibly after
// the message that closes it; so the first message only stops watching the connection, and the second, in a
// later round that can no longer hold its callback, closes it.
struct DisplayConnection
{
    std::mutex lock;
    int uses = 0;
    // The display answered for an editor about to be made (on the host's thread, which may not be the message
    // thread): kept open for it until it holds the connection itself.
    bool promised = false;
    bool closeCheckPosted = false;
    bool unwatched = false;
};

DisplayConnection& connection()
{
    static DisplayConnection state;
    return state;
}

bool displayInUse (const DisplayConnection& state)
{
    return state.uses > 0 || state.promised || juce::ComponentPeer::getNumPeers() > 0;
}

void closeUnwatchedConnection();

// First message: with nothing left that uses the display, stop watching the connection.
void stopWatchingUnusedConnection()
{
    auto& state = connection();
    const std::lock_guard guard (state.lock);
    state.closeCheckPosted = false;
    if (state.unwatched || displayInUse (state))
        return;

    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr)
        return;
    if (! windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
    {
        // Nothing of a connection that never opened is watched.
        juce::XWindowSystem::deleteInstance();
        return;
    }

    juce::LinuxEventLoop::unregisterFdCallback (
        juce::X11Symbols::getInstance()->xConnectionNumber (windowSystem->getDisplay()));
    state.unwatched = true;
    juce::MessageManager::callAsync (closeUnwatchedConnection);
}

// Second message (or the next editor, whichever comes first): close the connection no round watches any more.
void closeUnwatchedConnectionLocked (DisplayConnection& state)
{
    if (! state.unwatched)
        return;
    state.unwatched = false;
    juce::XWindowSystem::deleteInstance();
}

void closeUnwatchedConnection()
{
    auto& state = connection();
    const std::lock_guard guard (state.lock);
    closeUnwatchedConnectionLocked (state);
}

// With nothing left that uses the display, stop watching the connection and close it at once.
void closeUnusedConnectionNow()
{
    stopWatchingUnusedConnection();
    closeUnwatchedConnection();
}

void closeWhenUnused()
{
    auto& state = connection();
    const std::lock_guard guard (state.lock);
    if (! state.closeCheckPosted)
        state.closeCheckPosted = juce::MessageManager::callAsync (stopWatchingUnusedConnection);
}

// The window system with an open connection, made anew where there is none; null when the display does not
// answer (nothing is kept then: the next attempt tries again).
juce::XWindowSystem* openConnection()
{
    auto& state = connection();
    const std::lock_guard guard (state.lock);
    closeUnwatchedConnectionLocked (state);

    const bool reconnecting = juce::XWindowSystem::getInstanceWithoutCreating() == nullptr;
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (! windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
    {
        if (! displayInUse (state))
            juce::XWindowSystem::deleteInstance();
        return nullptr;
    }

    // The desktop keeps the screens it found on an earlier connection.
    if (reconnecting)
        const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).refresh();
    return windowSystem;
}
} // namespace

bool isEditorDisplayAvailable()
{
    // Without a display named, JUCE would try display :0: a host with no display asked for none.
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;

    const bool available = openConnection() != nullptr
                           && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    if (available)
    {
        auto& state = connection();
        const std::lock_guard guard (state.lock);
        state.promised = true;
    }
    else
    {
        closeWhenUnused();
    }
    return available;
}

void closeEditorDisplayIfUnused()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        closeUnusedConnectionNow();
    else
        closeWhenUnused();
}

EditorDisplayUse::EditorDisplayUse()
{
    auto& state = connection();
    const std::lock_guard guard (state.lock);
    ++state.uses;
    state.promised = false;
}

EditorDisplayUse::~EditorDisplayUse()
{
    {
        auto& state = connection();
        const std::lock_guard guard (state.lock);
        if (--state.uses == 0)
            state.promised = false;
    }
    closeWhenUnused();
}
