#pragma once

#include <string>
#include <vector>

// Opens web addresses in the user's browser without a shell: "xdg-open" is started with posix_spawnp
// and an argument vector, so nothing in an address is ever interpreted as a command.
namespace vantor::platform
{
// Starts a program found on PATH with the given arguments (argument 0 is the program name); returns
// whether it was started. Never waits for it; finished children are reaped at the next call.
using ProgramStarter = bool (*) (const std::vector<std::string>& arguments);

bool startProgram (const std::vector<std::string>& arguments);

// Opens `address` with xdg-open through `starter` (startProgram when null). The caller has checked the
// address; an empty one or one starting with '-' (which xdg-open would read as an option) is refused.
bool openInBrowser (const std::string& address, ProgramStarter starter = nullptr);
} // namespace vantor::platform
