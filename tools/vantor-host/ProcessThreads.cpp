#include "tools/vantor-host/ProcessThreads.h"

#include <algorithm>
#include <unistd.h>

namespace vantor::host
{
namespace
{
// /proc/<pid>/task/<tid>/stat: "tid (name) state ..." with utime and stime the 14th and 15th fields. The name
// may hold spaces and parentheses, so the fields are counted from the last ')'.
bool readStat (const juce::File& statFile, ProcessThread& thread)
{
    const auto text = statFile.loadFileAsString();
    const int open = text.indexOfChar ('('), close = text.lastIndexOfChar (')');
    if (open < 0 || close < open)
        return false;

    thread.name = text.substring (open + 1, close);
    juce::StringArray fields;
    fields.addTokens (text.substring (close + 1).trim(), " ", "");
    // fields[0] is the state (field 3): utime is field 14, stime field 15.
    if (fields.size() < 13)
        return false;
    const auto ticks = (std::uint64_t) fields[11].getLargeIntValue() + (std::uint64_t) fields[12].getLargeIntValue();
    thread.cpuNanoseconds = ticks * 1000000000ull / (std::uint64_t) sysconf (_SC_CLK_TCK);
    return true;
}

// The scheduler's count of nanoseconds on a CPU (finer than the clock ticks of the stat file), then the
// nanoseconds spent waiting to run and the number of times it ran.
void readSchedulerTime (const juce::File& schedstatFile, ProcessThread& thread)
{
    juce::StringArray fields;
    fields.addTokens (schedstatFile.loadFileAsString().trim(), " ", "");
    if (fields.size() >= 1)
        thread.cpuNanoseconds = (std::uint64_t) fields[0].getLargeIntValue();
    if (fields.size() >= 3)
        thread.timesScheduled = (std::uint64_t) fields[2].getLargeIntValue();
}

const ProcessThread* find (const std::vector<ProcessThread>& threads, int id)
{
    const auto it = std::find_if (threads.begin(), threads.end(), [id] (const ProcessThread& t) { return t.id == id; });
    return it == threads.end() ? nullptr : &*it;
}
} // namespace

std::vector<ProcessThread> processThreads()
{
    std::vector<ProcessThread> threads;
    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
    {
        ProcessThread thread;
        thread.id = entry.getFile().getFileName().getIntValue();
        if (thread.id > 0 && readStat (entry.getFile().getChildFile ("stat"), thread))
        {
            readSchedulerTime (entry.getFile().getChildFile ("schedstat"), thread);
            threads.push_back (thread);
        }
    }
    return threads;
}

std::vector<ProcessThread> threadsAddedSince (const std::vector<ProcessThread>& before,
                                              const std::vector<ProcessThread>& now)
{
    std::vector<ProcessThread> added;
    for (const auto& thread : now)
        if (find (before, thread.id) == nullptr)
            added.push_back (thread);
    return added;
}

std::uint64_t timesScheduledBetween (const ProcessThread& thread, const std::vector<ProcessThread>& earlier,
                                     const std::vector<ProcessThread>& later)
{
    const auto* first = find (earlier, thread.id);
    const auto* last = find (later, thread.id);
    if (first == nullptr || last == nullptr || last->timesScheduled < first->timesScheduled)
        return 0;
    return last->timesScheduled - first->timesScheduled;
}

double cpuPercentBetween (const std::vector<ProcessThread>& threads, const std::vector<ProcessThread>& earlier,
                          const std::vector<ProcessThread>& later, double seconds)
{
    std::uint64_t nanoseconds = 0;
    for (const auto& thread : threads)
    {
        const auto* first = find (earlier, thread.id);
        const auto* last = find (later, thread.id);
        if (first != nullptr && last != nullptr && last->cpuNanoseconds > first->cpuNanoseconds)
            nanoseconds += last->cpuNanoseconds - first->cpuNanoseconds;
    }
    return seconds > 0.0 ? 100.0 * 1.0e-9 * (double) nanoseconds / seconds : 0.0;
}
} // namespace vantor::host
