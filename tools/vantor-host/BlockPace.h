#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace vantor::host
{
// The wall-clock pace at which a host hands over its blocks: `factor` times real time (1 is a real-time host's
// audio callback; an export that runs ahead of real time is 10 or more), or as fast as it can (0). Each block is
// due at an absolute deadline counted from the first, so that one late block does not shift the ones after it.
class BlockPace
{
public:
    BlockPace (double sampleRate, double factor) noexcept
        : samplesPerSecond (sampleRate > 0.0 && factor > 0.0 ? sampleRate * factor : 0.0), start (Clock::now())
    {
    }

    bool isPaced() const noexcept { return samplesPerSecond > 0.0; }

    // Waits until the block that begins `firstSample` samples after the start is due (returns at once when
    // unpaced or already late).
    void waitForBlock (int64_t firstSample) const
    {
        if (isPaced())
            std::this_thread::sleep_until (start
                                           + std::chrono::duration_cast<Clock::duration> (
                                               std::chrono::duration<double> ((double) firstSample / samplesPerSecond)));
    }

private:
    using Clock = std::chrono::steady_clock;

    double samplesPerSecond;
    Clock::time_point start;
};
} // namespace vantor::host
