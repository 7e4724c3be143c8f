#pragma once

#include "dsp/effects/StereoLanes.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four interpolating read taps of one delay line that is written downwards, each moving at its own constant rate,
// in the four lanes of one vector: tap k in lane k. Each lane runs what one tap's scalar code runs, in the same
// order (the value between two neighbouring line values, then the fraction stepped and carried into the index
// while it lies below 0), so the taps read what four separate taps read.
struct FourTapLanes
{
    using Lanes = stereo_lanes::Lanes;
    using Ints = stereo_lanes::LaneMask;

    Ints index;
    Lanes fraction;
    Lanes step;

    FourTapLanes (const int (&indices)[4], const float (&fractions)[4], const float (&steps)[4]) noexcept
        : index { indices[0], indices[1], indices[2], indices[3] },
          fraction { fractions[0], fractions[1], fractions[2], fractions[3] },
          step { steps[0], steps[1], steps[2], steps[3] }
    {
    }

    // Each tap's value: p[0] + (p[1] - p[0]) * fraction at p = line + index (the line holds one guard value
    // past its last index).
    Lanes read (const float* line) const noexcept
    {
        Lanes first, second;
        neighbours (line, first, second);
        return first + (second - first) * fraction;
    }

    // Every tap one frame on: the fraction takes its step, and while it lies below 0 it gains 1 and the index
    // moves one value down the line (from 0 to length - 1).
    void advance (int length) noexcept
    {
        fraction += step;
        LaneMask below = fraction < stereo_lanes::splat (0.0f);
        while (any (below))
        {
            // Only the lanes below 0 change: the others keep their values to the bit.
            fraction = select (below, fraction + stereo_lanes::splat (1.0f), fraction);
            index += below; // -1 in the lanes below 0
            index += (index < Ints { 0, 0, 0, 0 }) & Ints { length, length, length, length };
            below = fraction < stereo_lanes::splat (0.0f);
        }
    }

    void storeInto (int (&indices)[4], float (&fractions)[4]) const noexcept
    {
        for (int k = 0; k < 4; ++k)
        {
            indices[k] = index[k];
            fractions[k] = fraction[k];
        }
    }

private:
    using LaneMask = stereo_lanes::LaneMask;

    static bool any (LaneMask m) noexcept
    {
#if defined(__SSE2__)
        return _mm_movemask_ps (reinterpret_cast<__m128> (m)) != 0;
#else
        return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
    }

    static Lanes select (LaneMask m, Lanes yes, Lanes no) noexcept
    {
        return reinterpret_cast<Lanes> ((m & reinterpret_cast<LaneMask> (yes)) | (~m & reinterpret_cast<LaneMask> (no)));
    }

    // line[index[k]] in lane k of `first` and line[index[k] + 1] in lane k of `second`.
    void neighbours (const float* line, Lanes& first, Lanes& second) const noexcept
    {
#if defined(__SSE2__)
        const auto pair = [line] (int at)
        {
            double both;
            std::memcpy (&both, line + at, sizeof both);
            return _mm_castpd_ps (_mm_set_sd (both));
        };
        const Lanes low = _mm_movelh_ps (pair (index[0]), pair (index[1]));
        const Lanes high = _mm_movelh_ps (pair (index[2]), pair (index[3]));
        first = __builtin_shufflevector (low, high, 0, 2, 4, 6);
        second = __builtin_shufflevector (low, high, 1, 3, 5, 7);
#else
        first = Lanes { line[index[0]], line[index[1]], line[index[2]], line[index[3]] };
        second = Lanes { line[index[0] + 1], line[index[1] + 1], line[index[2] + 1], line[index[3] + 1] };
#endif
    }
};
