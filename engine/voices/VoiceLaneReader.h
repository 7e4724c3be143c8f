#pragma once

#include "engine/voices/MorrowVoice.h"
#include "engine/voices/SampleFormat.h"
#include "engine/voices/VoiceSampleReading.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <type_traits>
#include <utility>

// The sample readers of four or eight voices side by side, one voice in each vector lane, for a run of frames.
// Each lane does its voice's own scalar arithmetic (the same operations in the same order), so every
// lane's frames are the same to the bit as the voice's reader on its own. Whether a lane moves on to its
// next source frame is a lane mask, not a branch: the loop carries no branch that follows the signal.
// A loop wrap or the end of a one-shot goes through the voice's own reader (wrap), which is rare; a run
// that no lane can reach its end in leaves the check out (noLaneReachesItsEnd), so that its loop makes no
// call and keeps its state in registers.
// Like the sample-loop headers, this keeps its code in an unnamed namespace: the wide build of the lane
// loops (VoiceSampleQuadWide.cpp) compiles it for its own target.
namespace sample_reading
{
namespace
{
// Vectors of `width` lanes: four (the plain build's 128-bit vectors) or eight (the wide build's 256-bit ones).
template <int width>
struct LaneTypes;
template <>
struct LaneTypes<4>
{
    using Floats = float __attribute__ ((vector_size (16)));
    using Ints = std::int32_t __attribute__ ((vector_size (16)));
};
template <>
struct LaneTypes<8>
{
    using Floats = float __attribute__ ((vector_size (32)));
    using Ints = std::int32_t __attribute__ ((vector_size (32)));
};
template <int width>
using LanesOf = typename LaneTypes<width>::Floats;
template <int width>
using LaneIntsOf = typename LaneTypes<width>::Ints;

// The four lanes of a quad, the group every build runs; the wide build also runs eight.
constexpr int laneCount = 4;
constexpr int wideLaneCount = 8;
using Lanes = LanesOf<laneCount>;
using LaneInts = LaneIntsOf<laneCount>;
static_assert (wideLaneCount == MorrowVoice::maxGroup);

// Whether any lane's mask is set (-1).
template <int width>
[[gnu::always_inline]] inline bool anyLane (LaneIntsOf<width> mask) noexcept
{
    if constexpr (width == 8)
    {
        // Eight lanes run in the wide build alone, which GCC compiles for AVX2 by a target pragma (that
        // defines no __AVX__).
#if defined(__AVX__) || (defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__))
        return __builtin_ia32_movmskps256 ((LanesOf<width>) mask) != 0;
#else
        return anyLane<4> (__builtin_shufflevector (mask, mask, 0, 1, 2, 3)
                           | __builtin_shufflevector (mask, mask, 4, 5, 6, 7));
#endif
    }
    else
    {
#if defined(__SSE2__)
        return __builtin_ia32_movmskps ((LanesOf<4>) mask) != 0;
#else
        return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
    }
}

// A value in every lane.
template <int width = laneCount>
[[gnu::always_inline]] inline LanesOf<width> splat (float x) noexcept
{
    return LanesOf<width> {} + x;
}

template <int width = laneCount>
[[gnu::always_inline]] inline LaneIntsOf<width> splat (std::int32_t x) noexcept
{
    return LaneIntsOf<width> {} + x;
}

// A vector of lane values lane (k) for k = 0 .. width - 1, built from registers.
template <typename Vector, typename Lane, int... k>
[[gnu::always_inline]] inline Vector fromLanes (Lane lane, std::integer_sequence<int, k...>) noexcept
{
    return Vector { lane (k)... };
}

template <typename Vector, int width, typename Lane>
[[gnu::always_inline]] inline Vector fromLanes (Lane lane) noexcept
{
    return fromLanes<Vector> (lane, std::make_integer_sequence<int, width> {});
}

template <Format format, int channels, int width = laneCount>
class LaneReader
{
public:
    using Lanes = LanesOf<width>;
    using LaneInts = LaneIntsOf<width>;

    // The lanes are built from registers (see advance).
    explicit LaneReader (MorrowVoice* const* group) noexcept : voices (group)
    {
        const auto lanes = [group] (auto value) noexcept
        {
            using Vector = std::conditional_t<std::is_integral_v<decltype (value (group[0]->reader))>, LaneInts, Lanes>;
            return fromLanes<Vector, width> ([&] (int k) noexcept { return value (group[k]->reader); });
        };
        for (int k = 0; k < width; ++k)
            data[k] = static_cast<const std::uint8_t*> (voices[k]->reader.data);
        end = lanes ([] (const VoiceSampleReader& r) { return r.end; });
        state.position = lanes ([] (const VoiceSampleReader& r) { return r.position; });
        state.step = lanes ([] (const VoiceSampleReader& r) { return r.stepCount; });
        for (int c = 0; c < channels; ++c)
        {
            state.shift[c] = lanes ([c] (const VoiceSampleReader& r) { return r.shift[c]; });
            state.value[c] = lanes ([c] (const VoiceSampleReader& r) { return r.value[c]; });
            state.slope[c] = lanes ([c] (const VoiceSampleReader& r) { return r.slope[c]; });
        }
        phase = lanes ([] (const VoiceSampleReader& r) { return r.phase; });
        increment = fromLanes<Lanes, width> ([group] (int k) noexcept { return group[k]->pitch; });
    }

    // Whether no lane can reach its end in the next n frames: the moves a lane has left before its end
    // (the move that starts there wraps) against the most that n frames can make at its phase and
    // increment, with a margin for the phase's rounding. False when any lane is unsure.
    static bool noLaneReachesItsEnd (MorrowVoice* const* voices, int n) noexcept
    {
        for (int k = 0; k < width; ++k)
        {
            const VoiceSampleReader& r = voices[k]->reader;
            const double increment = static_cast<double> (voices[k]->pitch) * (1.0 + 1.0e-5);
            if (! (increment >= 0.0))
                return false;
            // The run makes fewer than 2 + phase + n increment moves.
            const double moves = 2.0 + static_cast<double> (r.phase) + n * increment;
            if (r.stepCount == 0 && r.position != r.end)
            {
                if (! (moves <= 1.0e9)) // a stopped reader stays where it is
                    return false;
                continue;
            }
            // floor (left / step) moves are left before the end.
            const double left = static_cast<double> (r.end) - static_cast<double> (r.position);
            if (! (r.stepCount > 0 && left >= 0.0 && left >= std::ceil (moves) * r.stepCount))
                return false;
        }
        return true;
    }

    // The frame of each lane at its phase (channel c in frame[c]); the phase then moves on by the lane's
    // increment. `mayWrap`: whether a lane may reach its end in this run (see noLaneReachesItsEnd).
    template <bool mayWrap>
    [[gnu::always_inline]] void read (Lanes (&frame)[channels]) noexcept
    {
        const Lanes one = splat<width> (1.0f);
        Lanes p = phase;
        // The first step runs whatever the lanes need (a lane that stays puts nothing); further ones only
        // while an increment above 1 leaves a lane behind. p - 0 is p, to the bit.
        LaneInts moves = p > one;
        p -= (Lanes) (moves & (LaneInts) one);
        advance<mayWrap> (moves);
        moves = p > one;
        while (anyLane<width> (moves))
        {
            p -= (Lanes) (moves & (LaneInts) one);
            advance<mayWrap> (moves);
            moves = p > one;
        }
        for (int c = 0; c < channels; ++c)
            frame[c] = state.value[c] + state.slope[c] * p;
        phase = p + increment;
    }

    // Back into the voices' readers.
    [[gnu::always_inline]] void store() const noexcept
    {
        for (int k = 0; k < width; ++k)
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
    const std::uint8_t* data[width] {};
    LaneInts end {};
    State state {};
    Lanes phase {}, increment {};

    // The lanes that reach their end wrap through their voice's reader. The state goes by value, so that
    // the reader's own state never leaves registers for the sake of this rare call.
    [[gnu::noinline]] static State wrapLanes (MorrowVoice* const* voices, LaneInts lanes, State s) noexcept
    {
        for (int k = 0; k < width; ++k)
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
    template <bool mayWrap>
    [[gnu::always_inline]] void advance (LaneInts moves) noexcept
    {
        State& s = state;
        if constexpr (mayWrap)
        {
            const LaneInts wraps = moves & (s.position == end);
            if (anyLane<width> (wraps)) [[unlikely]]
                s = wrapLanes (voices, wraps, s);
        }
        for (int c = 0; c < channels; ++c)
            s.value[c] = moves ? s.value[c] + s.slope[c] : s.value[c];
        // A lane that stays may sit at its end: it reads its last frame instead, and keeps nothing of it.
        // In a run that no lane reaches its end in, no lane sits there.
        LaneInts at = s.position;
        if constexpr (mayWrap)
            at -= s.step & (s.position == end);
        if constexpr (format == Format::compressed)
        {
            // A stopped reader (step 0) takes a zero slope.
            const LaneInts decodes = moves & (s.step != 0);
            LaneInts bytes[channels];
            frameWords (at, bytes);
            for (int c = 0; c < channels; ++c)
            {
                const LaneInts b = bytes[c];
                // sample_format::decodeStep in lanes, masks (-1) instead of choices: bytes from 128 up raise
                // the shift first (unless at its top) and carry b - 192; bytes 32..95 carry b - 64 and lower
                // the shift afterwards (unless at 0); the others carry b - 64 and keep it.
                const LaneInts shift = s.shift[c];
                const LaneInts raise = (b >= splat<width> (128)) & (shift < splat<width> (sample_format::maximumShift));
                const LaneInts h = shift - raise;
                const LaneInts centred = b - splat<width> (64) + ((b >= splat<width> (128)) & splat<width> (-128));
                const Lanes decoded = __builtin_convertvector(centred, Lanes) * stepScale (h);
                const LaneInts lower = (b >= splat<width> (32)) & (b < splat<width> (96)) & (shift > splat<width> (0));
                s.slope[c] = moves ? (Lanes) ((LaneInts) decoded & decodes) : s.slope[c];
                s.shift[c] = shift + ((lower - raise) & decodes);
            }
        }
        else
        {
            // The lanes are built from registers: storing single lanes and loading the whole vector back
            // would stall on every frame.
            [[maybe_unused]] LaneInts words[channels];
            [[maybe_unused]] Lanes stereo[2];
            if constexpr (format == Format::int16)
                frameWords (at, words);
            else if constexpr (channels == 2)
            {
                // Both samples of each lane's frame with one load, then split into the channels.
                using Pair = float __attribute__ ((vector_size (8)));
                const auto pair = [&] (int k) noexcept
                {
                    Pair w {};
                    __builtin_memcpy (&w, data[k] + byteOffset (at[k], sizeof (float)), sizeof (w));
                    return w;
                };
                Pair pairs[width];
                for (int k = 0; k < width; ++k)
                    pairs[k] = pair (k);
                stereo[0] = fromLanes<Lanes, width> ([&] (int k) noexcept { return pairs[k][0]; });
                stereo[1] = fromLanes<Lanes, width> ([&] (int k) noexcept { return pairs[k][1]; });
            }
            for (int c = 0; c < channels; ++c)
            {
                Lanes x;
                if constexpr (format == Format::int16)
                {
                    // sample_format::int16Sample, the conversion and scaling done once for all lanes.
                    x = __builtin_convertvector(words[c], Lanes) * splat<width> (1.0f / 32768.0f);
                }
                else if constexpr (channels == 2)
                    x = stereo[c];
                else
                {
                    const auto sample = [&] (int k) noexcept
                    {
                        float w = 0.0f;
                        __builtin_memcpy (&w, data[k] + byteOffset (at[k] + c, sizeof (w)), sizeof (w));
                        return w;
                    };
                    x = fromLanes<Lanes, width> (sample);
                }
                s.slope[c] = moves ? x - s.value[c] : s.slope[c];
            }
        }
        s.position += s.step & moves;
    }

    // The source words of the frames at `at` (compressed step bytes 0..255, or 16-bit samples), channel c
    // in words[c]. A stereo frame's two words are adjacent: one load per lane reads both.
    [[gnu::always_inline]] void frameWords (LaneInts at, LaneInts (&words)[channels]) const noexcept
    {
        static_assert (format != Format::float32);
        using Word = std::conditional_t<format == Format::compressed, std::uint8_t, std::int16_t>;
        if constexpr (channels == 2 && std::endian::native == std::endian::little)
        {
            // The frame's first word in the low half of each lane's pair, the second in the high half.
            using Pair = std::conditional_t<format == Format::compressed, std::uint16_t, std::int32_t>;
            const auto pair = [&] (int k) noexcept
            {
                Pair w {};
                __builtin_memcpy (&w, data[k] + byteOffset (at[k], sizeof (Word)), sizeof (w));
                return static_cast<std::int32_t> (w);
            };
            const LaneInts pairs = unitLanes<Pair> (at, pair);
            if constexpr (format == Format::compressed)
            {
                words[0] = pairs & splat<width> (0xFF);
                words[1] = pairs >> 8;
            }
            else
            {
                words[0] = (pairs << 16) >> 16;
                words[1] = pairs >> 16;
            }
        }
        else
            for (int c = 0; c < channels; ++c)
            {
                const LaneInts next = at + c;
                const auto word = [&] (int k) noexcept
                {
                    Word w {};
                    __builtin_memcpy (&w, data[k] + byteOffset (next[k], sizeof (Word)), sizeof (w));
                    return static_cast<std::int32_t> (w);
                };
                words[c] = unitLanes<Word> (next, word);
            }
    }

    // The lanes' values of type Unit at data unit `at` (read by `lane` (k), as a 32-bit value). The wide build
    // inserts eight values into one vector one after the other and widens them at once, in fewer instructions
    // than a tree of partial vectors.
    template <typename Unit, typename Lane>
    [[gnu::always_inline]] LaneInts unitLanes (LaneInts at, Lane lane) const noexcept
    {
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
        if constexpr (width == 8)
        {
            using Word = std::conditional_t<format == Format::compressed, std::uint8_t, std::int16_t>;
            const auto* const base = data;
            const auto address = [&] (int k) noexcept { return base[k] + byteOffset (at[k], sizeof (Word)); };
            const auto value = [&] (int k) noexcept
            {
                Unit u {};
                __builtin_memcpy (&u, address (k), sizeof (u));
                return u;
            };
            if constexpr (sizeof (Unit) == 4)
            {
                __m128i low = _mm_cvtsi32_si128 (value (0)), high = _mm_cvtsi32_si128 (value (4));
                low = _mm_insert_epi32 (low, value (1), 1);
                high = _mm_insert_epi32 (high, value (5), 1);
                low = _mm_insert_epi32 (low, value (2), 2);
                high = _mm_insert_epi32 (high, value (6), 2);
                low = _mm_insert_epi32 (low, value (3), 3);
                high = _mm_insert_epi32 (high, value (7), 3);
                return (LaneInts) _mm256_set_m128i (high, low);
            }
            else
            {
                __m128i w = _mm_cvtsi32_si128 (value (0));
                if constexpr (sizeof (Unit) == 1)
                {
                    w = _mm_insert_epi8 (w, value (1), 1);
                    w = _mm_insert_epi8 (w, value (2), 2);
                    w = _mm_insert_epi8 (w, value (3), 3);
                    w = _mm_insert_epi8 (w, value (4), 4);
                    w = _mm_insert_epi8 (w, value (5), 5);
                    w = _mm_insert_epi8 (w, value (6), 6);
                    w = _mm_insert_epi8 (w, value (7), 7);
                }
                else
                {
                    w = _mm_insert_epi16 (w, value (1), 1);
                    w = _mm_insert_epi16 (w, value (2), 2);
                    w = _mm_insert_epi16 (w, value (3), 3);
                    w = _mm_insert_epi16 (w, value (4), 4);
                    w = _mm_insert_epi16 (w, value (5), 5);
                    w = _mm_insert_epi16 (w, value (6), 6);
                    w = _mm_insert_epi16 (w, value (7), 7);
                }
                if constexpr (sizeof (Unit) == 1)
                    return (LaneInts) _mm256_cvtepu8_epi32 (w);
                else if constexpr (std::is_signed_v<Unit>)
                    return (LaneInts) _mm256_cvtepi16_epi32 (w);
                else
                    return (LaneInts) _mm256_cvtepu16_epi32 (w);
            }
        }
        else
#endif
        {
            static_cast<void> (at); // read only by the wide build's inserts
            return fromLanes<LaneInts, width> (lane);
        }
    }

    // The byte offset of data unit `unit`. A reader's position is never negative (the note start and the
    // loop wrap keep it within the item), so the index widens as an unsigned value: the lane extracts then
    // need no sign extension before each load.
    [[gnu::always_inline]] static std::size_t byteOffset (std::int32_t unit, std::size_t unitBytes) noexcept
    {
        return static_cast<std::size_t> (static_cast<std::uint32_t> (unit)) * unitBytes;
    }

    // 2^(h - 21) for shifts 0..31 (sample_format::stepScale), built from the exponent bits.
    static Lanes stepScale (LaneInts h) noexcept
    {
        return (Lanes) ((h + (127 - 21)) << 23);
    }
};
} // namespace
} // namespace sample_reading
