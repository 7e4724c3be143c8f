#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoicePlainRun.h"
#include "engine/voices/VoiceQuadRun.h"
#include "engine/voices/VoiceSampleFrame.h"

#include <algorithm>

// The loops of one, two or four sample voices over a block: plain runs between control updates and
// countdown ends, the full path for the frames between them.
// These headers keep their loops in an unnamed namespace: the one source file that renders the sample
// kinds compiles them as its own functions, which the compiler inlines where a call costs most.
namespace sample_render
{
namespace
{
// The frames between control updates and countdown ends run as plain runs; the others, and every frame
// while a processing hook is active or the silent-frame rule applies, take the full path.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void sampleLoop (MorrowVoice& v, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        const int run = plainFrames<silent, hooks> (v, n - i);
        if (run > 0)
        {
            sampleRun<format, channels, twoStage> (v, bus + 2 * i, run);
            i += run;
        }
        else
        {
            sampleFrame<format, channels, twoStage, silent, hooks> (v, bus + 2 * i);
            ++i;
        }
    }
}

// sampleLoop for two voices of the same kind: where both can run plain they share a loop; a frame that
// either takes on the full path is rendered for the first voice and then the second.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks>
void samplePairLoop (MorrowVoice& first, MorrowVoice& second, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        const int runFirst = plainFrames<silent, hooks> (first, n - i);
        const int runSecond = plainFrames<silent, hooks> (second, n - i);
        if (runFirst > 0 && runSecond > 0)
        {
            const int run = std::min (runFirst, runSecond);
            samplePairRun<format, channels, twoStage> (first, second, bus + 2 * i, run);
            i += run;
            continue;
        }
        for (MorrowVoice* v : { &first, &second })
        {
            if (v == &first ? runFirst > 0 : runSecond > 0)
                sampleRun<format, channels, twoStage> (*v, bus + 2 * i, 1);
            else
                sampleFrame<format, channels, twoStage, silent, hooks> (*v, bus + 2 * i);
        }
        ++i;
    }
}

// A control update that falls due at this frame runs first, as the full path would run it first thing:
// the frame can then join the others' plain run (with the full path's filter arithmetic, see
// sampleQuadRun), or take the full path, which then counts the frame without a second update. The update
// reads nothing the other voices of the group write while they render. True when it ran.
inline bool runControlUpdateFirst (MorrowVoice& v)
{
    if (v.tickCountdown > 0)
        return false;
    --v.tickCountdown;
    v.updateControl();
    ++v.tickCountdown; // the frame's own count, which the run or the full path takes off again
    return true;
}

// samplePairLoop for four or eight voices of the same kind, their plain runs in vector lanes.
template <Format format, int channels, bool twoStage, Silent silent, bool hooks, int width>
void sampleQuadLoop (MorrowVoice* const* voices, float* __restrict bus, int n)
{
    int i = 0;
    while (i < n)
    {
        int runs[width];
        int run = n - i;
        sample_reading::LaneIntsOf<width> fresh {};
        for (int k = 0; k < width; ++k)
        {
            fresh[k] = runControlUpdateFirst (*voices[k]) ? -1 : 0;
            runs[k] = plainFrames<silent, hooks> (*voices[k], n - i);
            run = std::min (run, runs[k]);
        }
        if (run > 0)
        {
            sampleQuadRun<format, channels, twoStage, width> (voices, bus + 2 * i, run, fresh);
            i += run;
            continue;
        }
        for (int k = 0; k < width; ++k)
        {
            if (runs[k] > 0 && fresh[k] == 0)
                sampleRun<format, channels, twoStage> (*voices[k], bus + 2 * i, 1);
            else
                sampleFrame<format, channels, twoStage, silent, hooks> (*voices[k], bus + 2 * i);
        }
        ++i;
    }
}
} // namespace
} // namespace sample_render
