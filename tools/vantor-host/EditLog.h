#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include <mutex>
#include <vector>

namespace vantor::host
{
// The edit announcements a plug-in made, in the order they arrived, from whatever thread made them.
class EditLog
{
public:
    void add (HostedEdit::Kind kind, int parameter, float value = 0.0f)
    {
        const std::scoped_lock lock (mutex);
        log.push_back ({ kind, parameter, value });
    }

    std::vector<HostedEdit> entries() const
    {
        const std::scoped_lock lock (mutex);
        return log;
    }

private:
    mutable std::mutex mutex;
    std::vector<HostedEdit> log;
};
} // namespace vantor::host
