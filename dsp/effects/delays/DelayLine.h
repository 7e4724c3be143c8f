#pragma once

#include "dsp/effects/SilentBuffer.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The circular buffer a delay writes one frame per sample into, moving down, and reads back at whole frames
// behind the writer: the tap reader every delay shares. `channels` interleaved entries make a frame. With
// `guards`, entries after the end take copies of the first frame on each wrap, so that a read interpolating
// across the wrap reads on.
class DelayLine
{
public:
    explicit DelayLine (int channels = 1, int guards = 0) noexcept : channels (channels), guards (guards) {}

    // Sizes the line for `frames` frames, silent, with the writer on the first frame.
    void prepare (int frames)
    {
        frameCount = frames;
        makeSilent (line, static_cast<std::size_t> (channels * frames + guards));
        writer = 0;
    }

    bool empty() const noexcept { return line.empty(); }
    int frames() const noexcept { return frameCount; }
    int writeIndex() const noexcept { return writer; }
    const float* data() const noexcept { return line.data(); }

    // The sample `distance` frames behind the writer (0 to frames() - 1) on `channel`.
    float at (int distance, int channel = 0) const noexcept
    {
        const int p = writer + distance;
        return line[static_cast<std::size_t> (channels * (p >= frameCount ? p - frameCount : p) + channel)];
    }

    // Writes the writer's frame (a mono one, or both channels).
    void write (float x) noexcept { line[static_cast<std::size_t> (channels * writer)] = x; }
    void write (float left, float right) noexcept
    {
        line[static_cast<std::size_t> (channels * writer)] = left;
        line[static_cast<std::size_t> (channels * writer + 1)] = right;
    }

    // On to the next frame, after the frame's reads and writes.
    void moveDown() noexcept
    {
        if (--writer >= 0)
            return;
        writer = frameCount - 1;
        if (guards > 0)
            std::copy (line.begin(), line.begin() + channels, line.begin() + channels * frameCount);
    }

private:
    vantor::platform::UnforkedVector<float> line;
    int channels = 1;
    int guards = 0;
    int frameCount = 0;
    int writer = 0;
};
