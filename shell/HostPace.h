#pragma once

#include <algorithm>
#include <chrono>

// How far the host's blocks run ahead of real time: the audio handed over so far against the wall time it took.
// A host that plays in real time hands a block about every block's length and stays level with the clock; one
// that renders faster than real time without saying so (a fast bounce, a freeze, rendering ahead) gains on it
// with every block. Such a host may wait for a short job, up to its lead, without any listener hearing a gap.
// Audio thread only; no lock, no allocation.
class HostPace
{
public:
    using Clock = std::chrono::steady_clock;

    // The lead from which a host counts as running ahead: more than a paced host's blocks ever gain on the clock
    // by coming early after a late one.
    static constexpr std::chrono::milliseconds aheadFrom { 50 };
    // The lead counted at most: a host that has run far ahead and then slows to real time is level again soon.
    static constexpr std::chrono::milliseconds largestLead { 1000 };

    // At the start of every block of `frames` at `sampleRate`.
    void noteBlock (int frames, double sampleRate) noexcept
    {
        const auto now = Clock::now();
        if (lastStart != Clock::time_point())
            lead = std::clamp (lead + lastLength - (now - lastStart), Clock::duration (-largestLead),
                               Clock::duration (largestLead));
        lastStart = now;
        lastLength = sampleRate > 0.0 ? std::chrono::duration_cast<Clock::duration> (
                         std::chrono::duration<double> ((double) frames / sampleRate))
                                      : Clock::duration::zero();
    }

    void reset() noexcept { *this = HostPace(); }

    bool runsAheadOfRealTime() const noexcept { return lead >= aheadFrom; }
    // How long the host could wait now and still be ahead of real time.
    Clock::duration leadOverRealTime() const noexcept { return std::max (lead, Clock::duration::zero()); }

private:
    Clock::time_point lastStart {};
    Clock::duration lastLength { 0 };
    Clock::duration lead { 0 };
};
