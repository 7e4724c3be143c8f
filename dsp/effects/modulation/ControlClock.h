#pragma once

#include "dsp/effects/SampleGuards.h"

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

    // A block of `count` interleaved stereo frames, frame by frame: `control()` on the frames that start a control
    // step of `step` frames, then `frame (f, inL, inR)` with the frame and its input held within the bounds of
    // `boundedInput`.
    template <typename Control, typename Frame>
    void run (float* frames, int count, int step, Control&& control, Frame&& frame)
    {
        for (int i = 0; i < count; ++i)
        {
            if (tick (step))
                control();
            float* f = frames + 2 * i;
            frame (f, boundedInput (f[0]), boundedInput (f[1]));
        }
    }
};
