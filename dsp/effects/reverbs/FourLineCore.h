#pragma once

#include "dsp/effects/OnePoleLaw.h"
#include "dsp/effects/reverbs/Lattice.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <cmath>
#include <vector>

// What the two four-line reverbs (the compact reverb and DiVade) share: the band-limiting of the mono input,
// the half-second input ring and the four 0.2 s recirculating lines, all written downwards from their write
// positions.
struct FourLineCore
{
    vantor::platform::UnforkedVector<float> input;
    std::array<vantor::platform::UnforkedVector<float>, 4> lines;
    int inputLength = 0, inputWrite = 0;
    int lineLength = 0, lineWrite = 0;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f; // the band-limiting's states

    // Sizes and clears the rings for `rate` and forgets the band-limiting's states.
    void prepare (float rate)
    {
        s1 = s2 = s3 = s4 = 0.0f;
        inputWrite = lineWrite = 0;
        inputLength = static_cast<int> (0.5f * rate);
        resizeAndClear (input, inputLength);
        lineLength = static_cast<int> (0.2f * rate);
        for (auto& line : lines)
            resizeAndClear (line, lineLength);
    }

    bool isPrepared() const noexcept { return ! (lines[3].empty() || input.empty()); }

    // The two lengths in frames the reverbs scale their diffuser and lines from, at `rate`.
    static float shortLength (float rate) noexcept { return std::floor (rate * 0.05209f); }
    static float mainLength (float rate) noexcept { return std::floor (rate * 0.15331f); }
    // The Time law: the loop gain of the lines.
    static float loopGain (float v) noexcept { return 0.66f - 0.5f * (1.0f - v) * (1.0f - v); }
    // The Mix law: the wet gain falls as the loop gain rises, so a longer tail does not sound louder; a send
    // effect has no dry signal.
    static float wetGain (float mix, float loopGain) noexcept { return mix * 0.25f / (loopGain + 0.5f); }
    static float dryGain (float mix, bool send) noexcept { return send ? 0.0f : 1.0f - mix * mix; }

    // The mono sum of a frame through two high-pass-minus-low-pass stages (`hi` and `lo` their coefficients).
    float bandLimit (float xL, float xR, float hi, float lo, float sampleTime) noexcept
    {
        const float x = xL + xR + 1.0e-8f;
        s1 += (x - s1) * hi;
        const float h = lowCutStep (s2, s1, lo, sampleTime);
        s3 += (h - s3) * hi;
        return lowCutStep (s4, s3, lo, sampleTime);
    }

    // Moves both write positions down by one frame.
    void stepDown() noexcept
    {
        ::stepDown (inputWrite, inputLength);
        ::stepDown (lineWrite, lineLength);
    }
};
