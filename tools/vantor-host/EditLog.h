#pragma once

#include "tools/vantor-host/HostedPlugin.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace vantor::host
{
// The edit announcements a plug-in made while its editor was open (those its editor sends), in the order they
// arrived. Nothing is kept, nor locked, while no editor is open: the host's own playing and automation never pass
// through the record.
class EditLog
{
public:
    void setRecording (bool shouldRecord) { recording.store (shouldRecord); }

    void add (HostedEdit::Kind kind, int parameter, float value = 0.0f)
    {
        if (! recording.load())
            return;
        const std::scoped_lock lock (mutex);
        log.push_back ({ kind, parameter, value });
    }

    std::vector<HostedEdit> entries() const
    {
        const std::scoped_lock lock (mutex);
        return log;
    }

private:
    std::atomic<bool> recording { false };
    mutable std::mutex mutex;
    std::vector<HostedEdit> log;
};
} // namespace vantor::host
