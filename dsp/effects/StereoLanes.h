#pragma once

#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/common/RarePath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// A stereo frame in one vector register: lane 0 left, lane 1 right, lanes 2 and 3 held at 0. Each lane runs the
// same operations in the same order as one channel's scalar code, so a loop over frames in lanes renders what
// the loop over each channel renders, in half the instructions.
namespace stereo_lanes
{
using Lanes = float __attribute__ ((vector_size (16)));
using LaneMask = std::int32_t __attribute__ ((vector_size (16)));

inline Lanes splat (float x) noexcept
{
    return Lanes { x, x, x, x };
}

inline Lanes load (const float* frame) noexcept
{
    return Lanes { frame[0], frame[1], 0.0f, 0.0f };
}

inline void store (float* frame, Lanes v) noexcept
{
    frame[0] = v[0];
    frame[1] = v[1];
}

inline Lanes magnitude (Lanes v) noexcept
{
    return reinterpret_cast<Lanes> (reinterpret_cast<LaneMask> (v) & 0x7fffffff);
}

// What boundedInput gives for each lane: non-finite values read as 0, the rest held within +-inputBound.
// The clamp is one maximum and one minimum: a NaN lane comes out of them as some bound, and the finite mask
// turns it (and an infinity) into 0, as boundedInput does.
inline Lanes boundedInputs (Lanes v) noexcept
{
    const LaneMask finite = magnitude (v) <= splat (3.40282347e38f);
#if defined(__SSE__)
    v = _mm_min_ps (_mm_max_ps (v, splat (-inputBound)), splat (inputBound));
#else
    const Lanes high = splat (inputBound), low = splat (-inputBound);
    v = v > high ? high : v;
    v = v < low ? low : v;
#endif
    return reinterpret_cast<Lanes> (finite & reinterpret_cast<LaneMask> (v));
}

// boundedInput over `count` values from `from` into `to` (which may be `from` itself), eight at a time.
inline void boundValues (const float* from, float* to, int count) noexcept
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        // Two separate values rather than an array: the compiler keeps an array in memory as well.
        Lanes low, high;
        std::memcpy (&low, from + i, sizeof low);
        std::memcpy (&high, from + i + 4, sizeof high);
        low = boundedInputs (low);
        high = boundedInputs (high);
        std::memcpy (to + i, &low, sizeof low);
        std::memcpy (to + i + 4, &high, sizeof high);
    }
    if (i < count)
    {
        // Fewer than eight left: a block of a number of frames that four does not divide.
        rare_path::taken();
        if (i + 4 <= count)
        {
            Lanes v;
            std::memcpy (&v, from + i, sizeof v);
            v = boundedInputs (v);
            std::memcpy (to + i, &v, sizeof v);
            i += 4;
        }
        for (; i < count; ++i)
            to[i] = boundedInput (from[i]);
    }
}

// True when every lane lies within +-bound (NaN lies outside).
inline bool allWithin (Lanes v, float bound) noexcept
{
    const LaneMask inside = magnitude (v) < splat (bound);
    std::int32_t all = inside[0] & inside[1];
    return all != 0;
}

// One biquad recursion in every lane: its coefficients, its state, and one frame's step.
struct LaneBiquad
{
    Lanes b0 {}, b1 {}, b2 {}, a1 {}, a2 {};
    Lanes x1 {}, x2 {}, y1 {}, y2 {};

    Lanes process (Lanes x) noexcept
    {
        const Lanes y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Two settled biquads, the left channel's in lane 0 and the right's in lane 1: GlidingBiquad::Steady's
// recursion in lanes.
struct BiquadPair : LaneBiquad
{
    BiquadPair() noexcept = default;
    BiquadPair (const GlidingBiquad& left, const GlidingBiquad& right) noexcept { take (left, right); }

    // Takes the two filters' coefficients in force and their state.
    void take (const GlidingBiquad& left, const GlidingBiquad& right) noexcept
    {
        const GlidingBiquad::Steady l = left.steady(), r = right.steady();
        // A Steady holds b0, b1, b2, a1, a2, x1, x2, y1, y2 in that order: four values of each filter at a time
        // are interleaved and split into pairs, instead of every pair being put together lane by lane.
        static_assert (sizeof (GlidingBiquad::Steady) == 9 * sizeof (float)
                       && offsetof (GlidingBiquad::Steady, x1) == 5 * sizeof (float));
        const Lanes first = interleaved (l, r, 0), second = interleaved (l, r, 2), third = interleaved (l, r, 4),
                    fourth = interleaved (l, r, 6);
        b0 = lowPair (first);
        b1 = highPair (first);
        b2 = lowPair (second);
        a1 = highPair (second);
        a2 = lowPair (third);
        x1 = highPair (third);
        x2 = lowPair (fourth);
        y1 = highPair (fourth);
        y2 = Lanes { l.y2, r.y2, 0.0f, 0.0f };
    }

    // Values `first` and `first` + 1 of `l` and of `r`, as l[first], r[first], l[first + 1], r[first + 1].
    static Lanes interleaved (const GlidingBiquad::Steady& l, const GlidingBiquad::Steady& r, int first) noexcept
    {
        const int at = first & ~3; // the four values [at, at + 4) are read at once
        Lanes fromLeft, fromRight;
        std::memcpy (&fromLeft, reinterpret_cast<const char*> (&l) + at * sizeof (float), sizeof fromLeft);
        std::memcpy (&fromRight, reinterpret_cast<const char*> (&r) + at * sizeof (float), sizeof fromRight);
        return (first & 2) == 0 ? __builtin_shufflevector (fromLeft, fromRight, 0, 4, 1, 5)
                                : __builtin_shufflevector (fromLeft, fromRight, 2, 6, 3, 7);
    }
    // Lanes 0 and 1, or lanes 2 and 3, of `v` in lanes 0 and 1, with zeros above them.
    static Lanes lowPair (Lanes v) noexcept { return __builtin_shufflevector (v, Lanes {}, 0, 1, 4, 4); }
    static Lanes highPair (Lanes v) noexcept { return __builtin_shufflevector (v, Lanes {}, 2, 3, 4, 4); }

    // Hands the state back to the two filters.
    void storeInto (GlidingBiquad& left, GlidingBiquad& right) const noexcept
    {
        left.store ({ {}, x1[0], x2[0], y1[0], y2[0] });
        right.store ({ {}, x1[1], x2[1], y1[1], y2[1] });
    }
};

// Two settled biquad pairs in series, run one frame apart in all four lanes: the first pair's recursion (left and
// right filter) in lanes 0 and 1 takes frame i while the second's in lanes 2 and 3 takes what the first made of
// frame i - 1. Every lane runs BiquadPair's operations in the same order, so the frames come out as the two pairs
// one after the other render them, for half the arithmetic.
struct SeriesBiquadPairs : LaneBiquad
{
    // Takes the four filters' coefficients in force and their state, filter k in lane k.
    SeriesBiquadPairs (const GlidingBiquad& firstLeft, const GlidingBiquad& firstRight, const GlidingBiquad& secondLeft,
                       const GlidingBiquad& secondRight) noexcept
    {
        // A filter's values lie in GlidingBiquad::Steady's order, b0, b1, b2, a1, a2, x1, x2, y1, y2: four of
        // each filter at a time are loaded and transposed into lanes.
        static_assert (sizeof (GlidingBiquad::Steady) == 9 * sizeof (float));
        transpose (
            { valuesAt (firstLeft, 0), valuesAt (firstRight, 0), valuesAt (secondLeft, 0), valuesAt (secondRight, 0) },
            b0, b1, b2, a1);
        transpose (
            { valuesAt (firstLeft, 4), valuesAt (firstRight, 4), valuesAt (secondLeft, 4), valuesAt (secondRight, 4) },
            a2, x1, x2, y1);
        y2 = Lanes { valuesAt (firstLeft, 8)[0], valuesAt (firstRight, 8)[0], valuesAt (secondLeft, 8)[0],
                     valuesAt (secondRight, 8)[0] };
    }

    // The low lanes of `low` and the low lanes of `high` in lanes 2 and 3.
    static Lanes joined (Lanes low, Lanes high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 4, 5); }

    // One frame through the first pair only: the second pair's lanes keep their state.
    Lanes processFirst (Lanes x) noexcept
    {
        const LaneBiquad held = *this;
        const Lanes y = process (x);
        x1 = lowPairOf (x1, held.x1);
        x2 = lowPairOf (x2, held.x2);
        y1 = lowPairOf (y1, held.y1);
        y2 = lowPairOf (y2, held.y2);
        return y;
    }
    // One frame through the second pair only: the first pair's lanes keep their state.
    Lanes processSecond (Lanes x) noexcept
    {
        const LaneBiquad held = *this;
        const Lanes y = process (x);
        x1 = lowPairOf (held.x1, x1);
        x2 = lowPairOf (held.x2, x2);
        y1 = lowPairOf (held.y1, y1);
        y2 = lowPairOf (held.y2, y2);
        return y;
    }

    // Hands each filter its state back.
    void storeInto (GlidingBiquad& firstLeft, GlidingBiquad& firstRight, GlidingBiquad& secondLeft,
                    GlidingBiquad& secondRight) const noexcept
    {
        Lanes rows[4];
        transpose ({ x1, x2, y1, y2 }, rows[0], rows[1], rows[2], rows[3]);
        // x1, x2, y1 and y2 follow a2 in a filter's values.
        std::memcpy (firstLeft.steadyBytes() + 5 * sizeof (float), &rows[0], sizeof (Lanes));
        std::memcpy (firstRight.steadyBytes() + 5 * sizeof (float), &rows[1], sizeof (Lanes));
        std::memcpy (secondLeft.steadyBytes() + 5 * sizeof (float), &rows[2], sizeof (Lanes));
        std::memcpy (secondRight.steadyBytes() + 5 * sizeof (float), &rows[3], sizeof (Lanes));
    }

private:
    // The filter's values from `first` on in Steady's order, four of them (past the last, only lane 0 counts).
    static Lanes valuesAt (const GlidingBiquad& filter, int first) noexcept
    {
        Lanes values {};
        std::memcpy (&values, filter.steadyBytes() + first * sizeof (float),
                     first + 4 <= 9 ? sizeof values : (9 - first) * sizeof (float));
        return values;
    }

    // Lane k of `rows[j]` into lane j of the k-th output.
    static void transpose (const Lanes (&rows)[4], Lanes& first, Lanes& second, Lanes& third, Lanes& fourth) noexcept
    {
        const Lanes low01 = __builtin_shufflevector (rows[0], rows[1], 0, 4, 1, 5);
        const Lanes low23 = __builtin_shufflevector (rows[2], rows[3], 0, 4, 1, 5);
        const Lanes high01 = __builtin_shufflevector (rows[0], rows[1], 2, 6, 3, 7);
        const Lanes high23 = __builtin_shufflevector (rows[2], rows[3], 2, 6, 3, 7);
        first = __builtin_shufflevector (low01, low23, 0, 1, 4, 5);
        second = __builtin_shufflevector (low01, low23, 2, 3, 6, 7);
        third = __builtin_shufflevector (high01, high23, 0, 1, 4, 5);
        fourth = __builtin_shufflevector (high01, high23, 2, 3, 6, 7);
    }

    // Lanes 0 and 1 of `low` and lanes 2 and 3 of `high`.
    static Lanes lowPairOf (Lanes low, Lanes high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 6, 7); }
};

// `count` frames in place through the first pair of `pairs` and then its second, where `input (i)` gives what
// the first pair takes of frame i (read before frame i - 1 is written). The first frame runs through the first
// pair alone and the last through the second alone; the frames between run through both at once.
template <typename Input>
void runInSeries (float* frames, int count, SeriesBiquadPairs& pairs, Input&& input) noexcept
{
    if (count <= 0)
        return;
    Lanes carried = pairs.processFirst (input (0));
    for (int i = 1; i < count; ++i)
    {
        const Lanes y = pairs.process (SeriesBiquadPairs::joined (input (i), carried));
        frames[2 * i - 2] = y[2];
        frames[2 * i - 1] = y[3];
        carried = y;
    }
    const Lanes last = pairs.processSecond (SeriesBiquadPairs::joined (carried, carried));
    frames[2 * count - 2] = last[2];
    frames[2 * count - 1] = last[3];
}
} // namespace stereo_lanes
