#include "platform/DebugOutput.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace vantor::platform
{
void debugOutput (std::string_view text) noexcept
{
    try
    {
        std::string line (text);

        if (line.empty() || line.back() != '\n')
            line.push_back ('\n');

        // One write call per line; a short write (a pipe that is nearly full) continues where it stopped.
        const char* data = line.data();
        auto remaining = line.size();

        while (remaining > 0)
        {
            const auto written = ::write (STDERR_FILENO, data, remaining);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return;

            data += written;
            remaining -= (size_t) written;
        }
    }
    catch (...)
    {
        // Out of memory while building the line: the message is dropped.
    }
}
} // namespace vantor::platform
