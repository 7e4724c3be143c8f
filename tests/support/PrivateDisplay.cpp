#include "tests/support/PrivateDisplay.h"

#include "tests/support/WindowManagerAtoms.h"

// Compiled with JUCE's X declarations (JUCE_GUI_BASICS_INCLUDE_XHEADERS): it closes JUCE's display connection.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantor::test
{
PrivateDisplay::PrivateDisplay()
{
    if (const char* current = std::getenv ("DISPLAY"))
    {
        hadDisplay = true;
        previousDisplay = current;
    }

    // Xvfb writes the number of the display it chose to the descriptor it is given, once it answers.
    int ready[2];
    if (pipe (ready) != 0)
        return;
    // The server keeps no descriptor of the test's but that one (a test's pipe it held open would never close),
    // and ends with its last client.
    constexpr int serverReadyFd = 3;
    const auto fd = std::to_string (serverReadyFd);
    const char* const arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-terminate", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, ready[1], serverReadyFd);
    posix_spawn_file_actions_addclosefrom_np (&actions, serverReadyFd + 1);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp (&server, "Xvfb", &actions, nullptr, const_cast<char* const*> (arguments), environ)
                         == 0;
    posix_spawn_file_actions_destroy (&actions);
    close (ready[1]);
    if (! started)
    {
        server = -1;
        close (ready[0]);
        return;
    }

    std::string number;
    char c;
    while (read (ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close (ready[0]);
    if (number.empty())
    {
        goAway();
        return;
    }
    displayName = ":" + juce::String (number);
    setenv ("DISPLAY", displayName.toRawUTF8(), 1);
    atomKeeper = XOpenDisplay (displayName.toRawUTF8());
    if (atomKeeper != nullptr)
        internWindowManagerAtoms (atomKeeper);
}

PrivateDisplay::~PrivateDisplay()
{
    goAway();
    if (hadDisplay)
        setenv ("DISPLAY", previousDisplay.toRawUTF8(), 1);
    else
        unsetenv ("DISPLAY");
}

void PrivateDisplay::goAway()
{
    // Closed while the server still answers: Xlib ends the process whose connection breaks.
    if (atomKeeper != nullptr)
        XCloseDisplay (std::exchange (atomKeeper, nullptr));
    if (server <= 0)
        return;
    kill (server, SIGTERM);
    int status = 0;
    while (waitpid (server, &status, 0) < 0 && errno == EINTR)
    {
    }
    server = -1;
}

void closeHostJuceDisplay()
{
    juce::XWindowSystem::deleteInstance();
}
} // namespace vantor::test
