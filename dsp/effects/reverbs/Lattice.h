#pragma once

#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SilentBuffer.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

// Building blocks of the reverbs: lattice all-pass sections laid end to end along a ring buffer whose write
// position runs downwards, and the small state chores every reverb shares.

// A section length as the ring can hold it: at least one frame, at most one frame short of the ring.
inline int sectionLength (float frames, int ringSize) noexcept
{
    if (! (frames >= 1.0f))
        return 1;
    return std::min (static_cast<int> (frames), std::max (1, ringSize - 1));
}

// A position `distance` frames behind `position` (positions run downwards, so behind is higher), wrapped
// into the ring. `distance` lies within 0..ringSize.
inline int behind (int position, int distance, int ringSize) noexcept
{
    const int p = position + distance;
    return p >= ringSize ? p - ringSize : p;
}

// A lattice all-pass section of gain k spanning `length` frames from `near`: reads d at its far end, gives
// y = d - k x and writes x + k y at its near end. `near` moves on to the far end, where the next section of a
// chain starts.
inline float latticeSection (float* ring, int ringSize, int& near, int length, float k, float x) noexcept
{
    const int far = behind (near, length, ringSize);
    const float y = ring[far] - k * x;
    ring[near] = x + k * y;
    near = far;
    return y;
}

// Makes a ring `size` frames long (at least one) and silent; it is reallocated only when its size changes.
inline void resizeAndClear (vantor::platform::UnforkedVector<float>& ring, int size)
{
    makeSilent (ring, static_cast<std::size_t> (std::max (size, 1)));
}

// Moves the write position of a ring down by one frame.
inline void stepDown (int& position, int ringSize) noexcept
{
    if (--position < 0)
        position = ringSize - 1;
}

// The high coefficient of the reverbs' one-pole input and damping filters: 1 - exp(-(base + span v^3) / rate).
inline float dampingCoefficient (float base, float span, float v, float rate) noexcept
{
    return 1.0f - std::exp (-(base + span * v * v * v) / rate);
}

// The low coefficient of their input high-pass: `scale` v / rate, held at most 1 (low rates).
inline float lowCutCoefficient (float scale, float v, float rate) noexcept
{
    return std::min (scale * v / rate, 1.0f);
}
