#pragma once

#include <vector>

// What the reworked effects rendered before their loops moved onto the shared family cores (delay lines, swept
// taps, level detectors): for each effect and rate, samples picked across a fixed render and the level of its
// segments. The test in RenderDigestTests.cpp renders the same signal again and compares.
namespace effect_test
{
struct RenderDigest
{
    unsigned int id;
    float rate;
    float peak;
    std::vector<float> samples; // interleaved L, R at the picked frames
    std::vector<float> levels; // RMS of the mono sum over equal segments
};

const std::vector<RenderDigest>& storedRenderDigests();
} // namespace effect_test
