#pragma once

#include "dsp/effects/SilentBuffer.h"
#include "dsp/effects/modulation/GlidingTap.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The delay line the modulation effects sweep their gliding taps over (choruses, flangers, ensemble, rotary
// speakers). It is written one frame per sample, moving down, and holds guard entries after its end that
// take copies of its first frame on each wrap, so that a tap interpolating across the wrap reads on.
//
// `stride` entries make a frame: 1 for a mono line, 2 for a line that interleaves the channels (left at the odd
// entry of a frame, right at the even one below it; the writer then stands on the left entry).
class SweptLine
{
public:
    explicit SweptLine (int stride = 1) noexcept : stride (stride) {}

    // Sizes the line for `frames` frames and `guards` guard entries, silent. The writer goes back to the top
    // of the first frame unless `keepWriter` asks to keep it where it stands (a line that keeps its size).
    // True when the line was (re)allocated, which always restarts the writer.
    bool prepare (int frames, int guards = 2, bool keepWriter = false)
    {
        entryCount = stride * frames;
        const bool allocate = makeSilent (line, static_cast<std::size_t> (entryCount + guards));
        if (allocate || ! keepWriter)
            writer = stride - 1;
        return allocate;
    }

    bool empty() const noexcept { return line.empty(); }
    int entries() const noexcept { return entryCount; }
    int frames() const noexcept { return entryCount / stride; }
    int writeIndex() const noexcept { return writer; }
    float* data() noexcept { return line.data(); }

    // Writes a mono frame and moves down.
    void write (float x) noexcept
    {
        line[static_cast<std::size_t> (writer)] = x;
        moveDown();
    }

    // Writes an interleaved frame and moves down.
    void write (float left, float right) noexcept
    {
        line[static_cast<std::size_t> (writer)] = left;
        line[static_cast<std::size_t> (writer - 1)] = right;
        moveDown();
    }

    // The tap's interpolated read (`offset` -1 picks the right channel of an interleaved line).
    float read (const GlidingTap& tap, int offset = 0) const noexcept { return tap.read (line.data(), stride, offset); }
    void advance (GlidingTap& tap) const noexcept { tap.advance (entryCount, stride); }

    // Aims the tap at `target` frames behind the writer, reached after `steps` frames (see GlidingTap::aim).
    void aim (GlidingTap& tap, float target, int steps, float most = 1.0f) const noexcept
    {
        tap.aim (target, writer, entryCount, steps, stride, most);
    }

    // Puts the tap at `target` frames behind the writer at once.
    void place (GlidingTap& tap, float target) const noexcept { tap.placeAt (target, writer, entryCount, stride); }

private:
    void moveDown() noexcept
    {
        writer -= stride;
        if (writer < 0)
        {
            writer += entryCount;
            std::copy (line.begin(), line.begin() + stride, line.begin() + entryCount);
        }
    }

    vantor::platform::UnforkedVector<float> line;
    int stride = 1;
    int entryCount = 0;
    int writer = 0;
};
