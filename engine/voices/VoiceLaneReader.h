#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/SampleFormat.h"
#include "engine/voices/VoiceSampleReading.h"

#include <cstdint>

// The sample readers of four voices side by side, one voice in each vector lane, for a run of frames.
// Each lane does its voice's own scalar arithmetic (the same operations in the same order), so every
// lane's frames are the same to the bit as the voice's reader on its own. Whether a lane moves on to its
// next source frame is a lane mask, not a branch: the loop carries no branch that follows the signal.
// A loop wrap or the end of a one-shot goes through the voice's own reader (wrap), which is rare.
namespace sample_reading
{
using Lanes = float __attribute__ ((vector_size (16)));
using LaneInts = std::int32_t __attribute__ ((vector_size (16)));
constexpr int laneCount = 4;
static_assert (laneCount == MorrowVoice::maxGroup);

inline bool anyLane (LaneInts mask) noexcept
{
#if defined(__SSE2__)
    return __builtin_ia32_movmskps ((Lanes) mask) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

inline Lanes splat (float x) noexcept
{
    return Lanes { x, x, x, x };
}

inline LaneInts splat (std::int32_t x) noexcept
{
    return LaneInts { x, x, x, x };
}

template <Format format, int channels>
class LaneReader
{
public:
    explicit LaneReader (MorrowVoice* const* group) noexcept : voices (group)
    {
        for (int k = 0; k < laneCount; ++k)
        {
            const VoiceSampleReader& r = voices[k]->reader;
            data[k] = static_cast<const std::uint8_t*> (r.data);
            end[k] = r.end;
            state.load (r, k);
            phase[k] = r.phase;
            increment[k] = voices[k]->pitch;
        }
    }

    // The frame of each lane at its phase (channel c in frame[c]); the phase then moves on by the lane's
    // increment.
    [[gnu::always_inline]] void read (Lanes (&frame)[channels]) noexcept
    {
        const Lanes one = splat (1.0f);
        Lanes p = phase;
        // The first step runs whatever the lanes need (a lane that stays puts nothing); further ones only
        // while an increment above 1 leaves a lane behind. p - 0 is p, to the bit.
        LaneInts moves = p > one;
        p -= (Lanes) (moves & (LaneInts) one);
        advance (moves);
        moves = p > one;
        while (anyLane (moves))
        {
            p -= (Lanes) (moves & (LaneInts) one);
            advance (moves);
            moves = p > one;
        }
        for (int c = 0; c < channels; ++c)
            frame[c] = state.value[c] + state.slope[c] * p;
        phase = p + increment;
    }

    // Back into the voices' readers.
    [[gnu::always_inline]] void store() const noexcept
    {
        for (int k = 0; k < laneCount; ++k)
        {
            VoiceSampleReader& r = voices[k]->reader;
            state.store (r, k);
            r.phase = phase[k];
        }
    }

private:
    // What moving on changes, lane by lane.
    struct State
    {
        LaneInts position, step;
        LaneInts shift[channels];
        Lanes value[channels], slope[channels];

        void load (const VoiceSampleReader& r, int k) noexcept
        {
            position[k] = r.position;
            step[k] = r.stepCount;
            for (int c = 0; c < channels; ++c)
            {
                shift[c][k] = r.shift[c];
                value[c][k] = r.value[c];
                slope[c][k] = r.slope[c];
            }
        }

        void store (VoiceSampleReader& r, int k) const noexcept
        {
            r.position = position[k];
            r.stepCount = step[k];
            for (int c = 0; c < channels; ++c)
            {
                r.shift[c] = shift[c][k];
                r.value[c] = value[c][k];
                r.slope[c] = slope[c][k];
            }
        }
    };

    MorrowVoice* const* voices;
    const std::uint8_t* data[laneCount] {};
    LaneInts end {};
    State state {};
    Lanes phase {}, increment {};

    // The lanes that reach their end wrap through their voice's reader. The state goes by value, so that
    // the reader's own state never leaves registers for the sake of this rare call.
    [[gnu::noinline]] static State wrapLanes (MorrowVoice* const* voices, LaneInts lanes, State s) noexcept
    {
        for (int k = 0; k < laneCount; ++k)
        {
            if (lanes[k] == 0)
                continue;
            VoiceSampleReader& r = voices[k]->reader;
            s.store (r, k);
            wrap<format> (*voices[k]);
            s.load (r, k);
        }
        return s;
    }

    // One source frame on in the lanes of `moves` (the scalar reader's nextFrame, lane by lane).
    [[gnu::always_inline]] void advance (LaneInts moves) noexcept
    {
        State& s = state;
        const LaneInts wraps = moves & (s.position == end);
        if (anyLane (wraps)) [[unlikely]]
            s = wrapLanes (voices, wraps, s);
        for (int c = 0; c < channels; ++c)
            s.value[c] = moves ? s.value[c] + s.slope[c] : s.value[c];
        // A lane that stays may sit at its end: it reads its last frame instead, and keeps nothing of it.
        const LaneInts at = s.position - (s.step & (s.position == end));
        if constexpr (format == Format::compressed)
        {
            const LaneInts decodes = moves & (s.step != 0);
            for (int c = 0; c < channels; ++c)
            {
                const LaneInts b { data[0][at[0] + c], data[1][at[1] + c], data[2][at[2] + c], data[3][at[3] + c] };
                // sample_format::decodeStep in lanes: bytes from 128 up raise the shift first; small ones
                // below 128 (32..95) lower it afterwards.
                const LaneInts shift = s.shift[c];
                const LaneInts raise = b >= splat (128);
                const LaneInts raised = shift + 1;
                const LaneInts top = splat (sample_format::maximumShift);
                const LaneInts h = raise ? (raised > top ? top : raised) : shift;
                const LaneInts centred = b - (raise ? splat (192) : splat (64));
                const Lanes decoded = __builtin_convertvector(centred, Lanes) * stepScale (h);
                const LaneInts lower = ~raise & (b >= splat (32)) & (b < splat (96)) & (shift > splat (0));
                s.slope[c] = decodes ? decoded : (moves ? splat (0.0f) : s.slope[c]);
                s.shift[c] = decodes ? h + lower : shift; // lower is -1 where the shift goes down
            }
        }
        else
        {
            // The lanes are built from registers: storing single lanes and loading the whole vector back
            // would stall on every frame.
            for (int c = 0; c < channels; ++c)
            {
                Lanes x;
                if constexpr (format == Format::int16)
                {
                    // sample_format::int16Sample, the conversion and scaling done once for the four lanes.
                    const auto word = [&] (int k) noexcept
                    {
                        std::int16_t w = 0;
                        __builtin_memcpy (&w, data[k] + 2 * static_cast<std::ptrdiff_t> (at[k] + c), sizeof (w));
                        return static_cast<std::int32_t> (w);
                    };
                    const LaneInts words { word (0), word (1), word (2), word (3) };
                    x = __builtin_convertvector(words, Lanes) * splat (1.0f / 32768.0f);
                }
                else
                {
                    const auto sample = [&] (int k) noexcept { return sample_format::floatSample (data[k], at[k] + c); };
                    x = Lanes { sample (0), sample (1), sample (2), sample (3) };
                }
                s.slope[c] = moves ? x - s.value[c] : s.slope[c];
            }
        }
        s.position += s.step & moves;
    }

    // 2^(h - 21) for shifts 0..31 (sample_format::stepScale), built from the exponent bits.
    static Lanes stepScale (LaneInts h) noexcept { return (Lanes) ((h + (127 - 21)) << 23); }
};
} // namespace sample_reading
