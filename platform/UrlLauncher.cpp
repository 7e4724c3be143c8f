/*
 * Starts programs without waiting for them, and opens addresses by starting one. The process ids
 * of started children are kept in a list under a lock, so that a later start can collect those
 * that have ended.
 */
#include "platform/UrlLauncher.h"

#include <mutex>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vantor::platform
{
namespace
{
std::mutex childrenLock;
std::vector<pid_t> children;

void reapFinishedChildren()
{
    std::lock_guard lock (childrenLock);
    // Zero means still running, so the entry stays; a collected child or an error (-1) removes it.
    std::erase_if (children, [] (pid_t pid) { return waitpid (pid, nullptr, WNOHANG) != 0; });
}
} // namespace

bool startProgram (const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().empty())
        return false;

    reapFinishedChildren();

    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    std::lock_guard lock (childrenLock);
    children.push_back (pid);
    return true;
}

bool openInBrowser (const std::string& address, ProgramStarter starter)
{
    if (address.empty() || address.front() == '-')
        return false;

    // The unsigned cast lets UTF-8 bytes from 0x80 up pass.
    for (const auto c : address)
        if ((unsigned char) c < 0x20 || c == 0x7f)
            return false;

    return (starter != nullptr ? starter : &startProgram) ({ "xdg-open", address });
}
} // namespace vantor::platform
