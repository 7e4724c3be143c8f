// The soft-knee clipper and the four-times oversampling frame around a shaping curve.
#include "catalogue/modules/ShapingCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
struct KneePair
{
    SoftKnee positive;
    SoftKnee negative;
};

KneePair kneesOf (float threshold, float halfWidth)
{
    KneePair k {};
    setSoftKnee (k.positive, threshold, 0.001f, halfWidth);
    setSoftKnee (k.negative, threshold, 0.001f, halfWidth);
    return k;
}

TEST (SoftKneeClip, TheCurveAtItsLandmarks)
{
    const KneePair k = kneesOf (0.25f, 0.0125f);
    const std::pair<float, float> cases[] = {
        { 0.1f, 0.1f },           { 0.2375f, 0.2375f }, { 0.25f, 0.24687803f },   { 0.2625f, 0.25001252f },
        { 0.2626f, 0.25026259f }, { 1.0f, 0.251f },     { -0.25f, -0.24687803f }, { -1.0f, -0.251f },
    };
    for (const auto& [in, out] : cases)
        EXPECT_NEAR (softKneeClip (in, k.positive, k.negative, 0.25f, 0.25f), out, 2.0e-6f) << in;
}

// Runs `blocks` blocks of a stereo signal through the frame; returns the left output.
template <class Shape>
std::vector<float> runFrame (OversamplingState& state, const std::vector<float>& input, float drive, Shape shape)
{
    std::vector<float> out;
    for (std::size_t start = 0; start + moduleBlockFrames <= input.size(); start += moduleBlockFrames)
    {
        float left[moduleBlockFrames];
        float right[moduleBlockFrames];
        for (int k = 0; k < moduleBlockFrames; ++k)
            left[k] = right[k] = input[start + static_cast<std::size_t> (k)];
        runOversampledShaper (state, left, right, drive, shape);
        out.insert (out.end(), left, left + moduleBlockFrames);
    }
    return out;
}

TEST (OversamplingFrame, FrameZeroAfterResetIsSilentAndSilenceLeavesNoState)
{
    OversamplingState state {};
    const std::vector<float> ones (moduleBlockFrames, 1.0f);
    const std::vector<float> out = runFrame (state, ones, 1.0f, asymmetricSoftClip);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_GT (out[63], 0.5f);

    OversamplingState quiet {};
    const std::vector<float> zeros (4 * moduleBlockFrames, 0.0f);
    for (float x : runFrame (quiet, zeros, 3.0f, asymmetricSoftClip))
        EXPECT_EQ (x, 0.0f);
    const OversamplingState zero {};
    EXPECT_EQ (std::memcmp (&quiet, &zero, sizeof zero), 0);
}

// Largest component of `signal` that is neither DC nor a harmonic of `bin` below Nyquist, relative to the
// component at `bin`, in dB. The signal holds a whole number of cycles.
double worstAliasDb (const std::vector<float>& signal, int bin)
{
    const auto n = static_cast<int> (signal.size());
    std::vector<double> magnitude (static_cast<std::size_t> (n / 2));
    for (int f = 0; f < n / 2; ++f)
    {
        std::complex<double> sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += static_cast<double> (signal[static_cast<std::size_t> (i)]) * std::polar (1.0, -2.0 * M_PI * f * i / n);
        magnitude[static_cast<std::size_t> (f)] = std::abs (sum);
    }
    double worst = 0.0;
    for (int f = 1; f < n / 2; ++f)
        if (f % bin != 0)
            worst = std::max (worst, magnitude[static_cast<std::size_t> (f)]);
    return 20.0 * std::log10 (worst / magnitude[static_cast<std::size_t> (bin)]);
}

TEST (OversamplingFrame, AHighSineDrivenIntoTheClipperAliasesBelowMinus60Db)
{
    // 2048 frames hold 340 cycles of about 7321 Hz, driven into the positive knee; its harmonics from the 4th
    // on lie above Nyquist and fold back.
    constexpr int frames = 2048;
    constexpr int bin = 340;
    std::vector<float> input (static_cast<std::size_t> (frames + 1024));
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float> (std::sin (2.0 * M_PI * bin * static_cast<double> (i) / frames));

    OversamplingState state {};
    const std::vector<float> out = runFrame (state, input, 0.85f, asymmetricSoftClip);
    const std::vector<float> settled (out.begin() + 1024, out.end());
    const double oversampled = worstAliasDb (settled, bin);
    EXPECT_LT (oversampled, -60.0);

    // The same curve at the base rate folds its harmonics back far louder.
    std::vector<float> plain (settled.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = asymmetricSoftClip (0.85f * input[i + 1024]);
    EXPECT_GT (worstAliasDb (plain, bin), oversampled + 15.0);
}
} // namespace
