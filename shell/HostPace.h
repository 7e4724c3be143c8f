#pragma once

#include <chrono>
#include <cstdint>

// How fast the host hands over its blocks against the audio they hold: a host that plays in real time hands
// a block about every block's length; one that renders faster than real time without saying so (a fast
// bounce, a freeze, rendering ahead) hands them back to back. Such a host may wait for a short job without
// any listener hearing a gap. Audio thread only; no lock, no allocation.
class HostPace
{
public:
    using Clock = std::chrono::steady_clock;

    // A host is taken as running ahead once this many blocks in a row came in less than half their length.
    static constexpr int aheadAfterBlocks = 4;

    // At the start of every block of `frames` at `sampleRate`.
    void noteBlock (int frames, double sampleRate) noexcept
    {
        const auto now = Clock::now();
        if (lastStart != Clock::time_point() && lastLength.count() > 0)
            quickBlocks = now - lastStart < lastLength / 2 ? quickBlocks + 1 : 0;
        lastStart = now;
        lastLength = sampleRate > 0.0 ? std::chrono::duration_cast<Clock::duration> (
                         std::chrono::duration<double> ((double) frames / sampleRate))
                                      : Clock::duration::zero();
    }

    void reset() noexcept { *this = HostPace(); }

    bool runsAheadOfRealTime() const noexcept { return quickBlocks >= aheadAfterBlocks; }

private:
    Clock::time_point lastStart {};
    Clock::duration lastLength { 0 };
    int quickBlocks = 0;
};
