#pragma once

#include <chrono>
#include <thread>

#include <time.h>

namespace vantor::host
{
// Calls come at the pace of a host's audio callback: one block every blockSeconds of wall time, against
// absolute deadlines, so that a late block does not shift the ones after it. Between blocks the caches go
// cold as they do in a host, which a free-running loop hides. The CPU share is the time spent in the
// blocks against the wall time of the stretch.
class RealTimePacer
{
public:
    explicit RealTimePacer (double blockSecondsToUse)
        : blockDuration (std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSecondsToUse))),
          nextDeadline (Clock::now())
    {
    }

    // Runs one block's work at its deadline and adds its wall and thread CPU time.
    template <typename Work>
    void runBlock (Work&& work)
    {
        std::this_thread::sleep_until (nextDeadline);
        nextDeadline += blockDuration;

        const double cpuBefore = threadCpuSeconds();
        const auto before = Clock::now();
        work();
        busySeconds += std::chrono::duration<double> (Clock::now() - before).count();
        cpuSeconds += threadCpuSeconds() - cpuBefore;
        ++blocks;
    }

    // Shares of one core over the paced stretch (the wall time of the blocks, and the thread's CPU time).
    double cpuPercent() const noexcept { return blocks > 0 ? 100.0 * busySeconds / stretchSeconds() : 0.0; }
    double threadCpuPercent() const noexcept { return blocks > 0 ? 100.0 * cpuSeconds / stretchSeconds() : 0.0; }
    long numBlocks() const noexcept { return blocks; }

    static double threadCpuSeconds() noexcept
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
    }

private:
    using Clock = std::chrono::steady_clock;

    // The blocks' duration in audio time, which is what the host's callback spans.
    double stretchSeconds() const noexcept
    {
        return std::chrono::duration<double> (blockDuration).count() * (double) blocks;
    }

    const Clock::duration blockDuration;
    Clock::time_point nextDeadline;
    double busySeconds = 0.0, cpuSeconds = 0.0;
    long blocks = 0;
};
} // namespace vantor::host
