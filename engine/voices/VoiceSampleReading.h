#pragma once

#include "dsp/common/RarePath.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/SampleFormat.h"

#include <cstdint>

// The sample reader of one voice: source frames one at a time (loop wraps, the end of a one-shot, the
// compressed decoder), linearly interpolated at the reader's phase.
namespace sample_reading
{
enum class Format
{
    compressed,
    int16,
    float32
};

// At the loop end: back by the loop length (the compressed decoder restarts from its first state, and a
// pending loop tuning takes effect); at the end of a one-shot the reader stops.
template <Format format>
[[gnu::noinline]] inline void wrap (MorrowVoice& v) noexcept
{
    VoiceSampleReader& r = v.reader;
    if (r.loopLength != 0)
    {
        r.position -= r.loopLength;
        if constexpr (format == Format::compressed)
        {
            const auto* states = static_cast<const std::uint8_t*> (r.data) + sample_format::headerSize;
            for (int c = 0; c < 2; ++c)
            {
                const std::int32_t word = sample_format::readWord (states + 4 * c);
                r.shift[c] = sample_format::stateShift (word);
                r.value[c] = sample_format::stateValue (word);
            }
        }
        v.tone.rootPitch += r.pendingLoopPitch;
        r.pendingLoopPitch = 0.0f;
        return;
    }
    if constexpr (format == Format::compressed)
    {
        // Stopped: the reader holds its last value with a zero step from now on.
        r.stepCount = 0;
        r.position = 0;
    }
    else
    {
        // Stopped: the last frame repeats.
        const int step = r.stepCount;
        r.stepCount = 0;
        r.position = r.end - step;
    }
}

// Moves the reader on by one source frame. `r` is the voice's reader or a working copy of it; a wrap goes
// through the voice's own reader.
template <Format format, int channels>
[[gnu::always_inline]] inline void nextFrame (MorrowVoice& v, VoiceSampleReader& r) noexcept
{
    if (r.position == r.end)
    {
        // Once per loop pass at most: the copies of the reader and the call stay out of the frame loops' lines.
        rare_path::taken();
        if (&r != &v.reader)
            v.reader = r;
        wrap<format> (v);
        if (&r != &v.reader)
            r = v.reader;
    }
    for (int c = 0; c < channels; ++c)
        r.value[c] += r.slope[c];
    if constexpr (format == Format::compressed)
    {
        if (r.stepCount == 0)
        {
            for (int c = 0; c < channels; ++c)
                r.slope[c] = 0.0f;
            return;
        }
        const auto* bytes = static_cast<const std::uint8_t*> (r.data) + r.position;
        for (int c = 0; c < channels; ++c)
            r.slope[c] = sample_format::decodeStep (bytes[c], r.shift[c]);
    }
    else if constexpr (format == Format::int16)
    {
        for (int c = 0; c < channels; ++c)
            r.slope[c] = sample_format::int16Sample (r.data, r.position + c) - r.value[c];
    }
    else
    {
        for (int c = 0; c < channels; ++c)
            r.slope[c] = sample_format::floatSample (r.data, r.position + c) - r.value[c];
    }
    r.position += r.stepCount;
}

// One interpolated frame at the reader's phase; advances the phase by the increment.
template <Format format, int channels>
[[gnu::always_inline]] inline void readFrame (MorrowVoice& v, VoiceSampleReader& r, float increment, float* frame) noexcept
{
    float p = r.phase;
    while (p > 1.0f)
    {
        p -= 1.0f;
        nextFrame<format, channels> (v, r);
    }
    frame[0] = r.value[0] + r.slope[0] * p;
    frame[1] = channels == 2 ? r.value[1] + r.slope[1] * p : frame[0];
    r.phase = p + increment;
}

template <Format format, int channels>
inline void readFrame (MorrowVoice& v, float* frame) noexcept
{
    readFrame<format, channels> (v, v.reader, v.pitch, frame);
}

// readFrame of the voice's own reader, out of line: the full path's frame runs once per control tick, and its
// several copies (one per loop that takes the full path) share this one copy of the reader's code.
template <Format format, int channels>
[[gnu::noinline]] void readVoiceFrame (MorrowVoice& v, float* frame) noexcept
{
    readFrame<format, channels> (v, v.reader, v.pitch, frame);
}
} // namespace sample_reading
