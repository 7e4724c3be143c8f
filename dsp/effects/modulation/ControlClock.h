#pragma once

// Counts the frames between a modulation effect's control steps, where its LFOs move and its taps are aimed
// anew. The first frame after a restart is a control step.
struct ControlClock
{
    int countdown = 1;

    void restart() noexcept { countdown = 1; }

    // True on the frames that start a control step of `step` frames.
    bool tick (int step) noexcept
    {
        if (--countdown > 0)
            return false;
        countdown = step;
        return true;
    }
};
