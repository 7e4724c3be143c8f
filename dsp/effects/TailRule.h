#pragma once

#include <cmath>
#include <cstdint>

// The silence and tail rule every sounding effect applies at the start of `process`.
// A silent input block still runs while the tail lasts (and the flag is cleared, since the effect may
// still sound); once the tail has run out it passes untouched with the flag left set. Any other block
// re-arms the tail. Returns false when the block is to pass untouched.
inline bool enterBlockUnderTailRule (std::int32_t& tailCounter, std::int32_t rearm, int count, bool* silent) noexcept
{
    if (silent != nullptr && *silent)
    {
        if (tailCounter < 0)
            return false;
        tailCounter -= count;
        *silent = false;
        return true;
    }
    tailCounter = rearm;
    return true;
}

// End of `process` for effects that keep sounding after their input fell silent: when any output frame of a
// block whose input was silent has |L| + |R| above 1e-5, the tail is re-armed and the flag cleared.
inline void rearmTailWhileSounding (const float* frames, int count, std::int32_t& tailCounter, std::int32_t rearm,
                                    bool* silent) noexcept
{
    for (int i = 0; i < count; ++i)
        if (std::fabs (frames[2 * i]) + std::fabs (frames[2 * i + 1]) > 1.0e-5f)
        {
            tailCounter = rearm;
            if (silent != nullptr)
                *silent = false;
            return;
        }
}

// Ends a tail early once nothing of it can be heard, where the host of the effect asks for it (the engine
// does: an effect chain whose tails sound below hearing would otherwise keep the instrument from idling, since
// each tail that clears the flag re-arms the tails of the effects after it). An effect keeps one per instance,
// forgets the quiet run whenever a block arrives with sound and, after each block whose input was silent,
// hands over its output: once the output has stayed below -120 dBFS on both channels for longer than `window`
// frames (the effect's longest memory: its delay lines, or a low filter's ring), the tail is over. Then the
// tail counter runs out and the flag is set again (the block held nothing to hear). Without the request the
// tail runs its full length. Returns true when the tail ended with this block.
class InaudibleTail
{
public:
    static constexpr float level = 1.0e-6f;

    void enable (bool on) noexcept
    {
        enabled = on;
        quietFrames = 0;
    }
    void forget() noexcept { quietFrames = 0; }

    bool endAfter (const float* frames, int count, std::int32_t window, std::int32_t& tailCounter, bool* silent) noexcept
    {
        if (! enabled)
            return false;
        for (int i = 0; i < 2 * count; ++i)
            if (! (std::fabs (frames[i]) < level))
            {
                quietFrames = 0;
                return false;
            }
        quietFrames += count;
        if (quietFrames <= window)
            return false;
        quietFrames = 0;
        tailCounter = -1;
        if (silent != nullptr)
            *silent = true;
        return true;
    }

private:
    std::int32_t quietFrames = 0;
    bool enabled = false;
};

// The shortest quiet run that ends a tail: longer than half a period of the lowest tone a filter rings at.
inline std::int32_t shortestInaudibleRun (float sampleRate) noexcept
{
    return static_cast<std::int32_t> (0.05f * sampleRate);
}
