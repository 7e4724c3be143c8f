#pragma once

#include <array>

// The widgets' fader law: 101 gains, one per 0.01 of fader position, rising from -70 dB at the bottom
// to +6 dB at the top (0 dB at 0.85).
const std::array<float, 101>& faderLawGains();

// The gain at fader position x (0..1), interpolated linearly between the two neighbouring points;
// positions outside 0..1 give the end gains.
float faderGainForPosition (float x);

// The fader position (0..1) at which the law reaches the gain, found by bisection over the point
// indexes first..last (normally 0 and 100) and interpolated linearly between the two neighbouring
// points. Gains outside the law extrapolate from the end pairs, so callers clamp. Indexes are clamped
// to 0..100 and taken in rising order; a gain that is not a number gives 0.
float faderPositionForGain (float gain, int first, int last);
