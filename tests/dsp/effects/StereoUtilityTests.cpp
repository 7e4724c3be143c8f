// What is special to the stereo utilities: the width law, the wider's modes and delay, the enhancer's
// decorrelation and pan trim, and the volume law.
#include "dsp/effects/stereo/StereoFamily.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
double correlation (const Frames& frames, int from, int to)
{
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (int i = from; i < to; ++i)
    {
        const double l = frames[2 * (std::size_t) i], r = frames[2 * (std::size_t) i + 1];
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    return lr / std::sqrt (ll * rr);
}
} // namespace

// Width 1 is the identity, 0 folds to mono (both sides the mean), in between the side signal scales.
TEST (StereoWidth, WidthLaw)
{
    for (float w : { 0.0f, 0.3f, 1.0f })
    {
        auto adj = made<MorFX_StereoAdj> (48000.0f, { { 0, w } });
        Frames frames = noise (4800, 0.5f);
        const Frames input = frames;
        run (*adj, frames);
        for (int i = 0; i < 4800; ++i)
        {
            const float l = input[2 * (std::size_t) i], r = input[2 * (std::size_t) i + 1];
            ASSERT_NEAR (frames[2 * (std::size_t) i], 0.5f * (l + r) + 0.5f * w * (l - r), 1.0e-6f) << w;
            ASSERT_NEAR (frames[2 * (std::size_t) i + 1], 0.5f * (l + r) - 0.5f * w * (l - r), 1.0e-6f) << w;
        }
    }
    MorFX_StereoAdj adj;
    adj.setParameter (0, 0.42f);
    EXPECT_EQ (display (adj, 0, 0.9f), "42 %");
    EXPECT_EQ (name (adj, 0), "Width");
    EXPECT_EQ (display (adj, 3, 0.9f), "");
}

// Vol: 0.5 is unity, 0 ramps to silence and shows "-oo".
TEST (Vol, GainLawAndRamp)
{
    auto vol = made<MorFX_Vol> (44100.0f, {});
    EXPECT_FLOAT_EQ (vol->getGain(), 1.0f);
    vol->setParameter (0, 0.0f);
    Frames frames (2 * 44100, 0.5f);
    run (*vol, frames, 256);
    EXPECT_LT (std::fabs (frames[2 * 44099]), 1.0e-3f);
    EXPECT_GT (frames[2 * 10], 0.45f); // a ramp, not a jump
    EXPECT_EQ (display (*vol, 0, 0.0f), "-oo");
    EXPECT_EQ (display (*vol, 0, 0.5f), "+0.0 dB");
    EXPECT_EQ (display (*vol, 0, 1.0f), "+12.0 dB");
}

// With its band weights at 0 the wider gives G (L + R) on both sides ("Haas": right silent); Width 0 leaves the
// side out (the mono sum times G); a wide setting lowers the correlation of a correlated input.
TEST (StereoWider, ModesAndWidth)
{
    const float rate = 48000.0f;
    const double g = std::exp (2.77588 * 0.5 - 2.07944);
    for (float mode : { 0.0f, 0.3f, 0.6f, 0.9f })
    {
        auto wider = made<MorFX_Stereo> (rate, { { 7, mode } });
        Frames frames = noise (4800, 0.4f);
        const Frames input = frames;
        run (*wider, frames);
        for (int i = 100; i < 4800; i += 37)
        {
            const double sum = input[2 * (std::size_t) i] + input[2 * (std::size_t) i + 1];
            EXPECT_NEAR (frames[2 * (std::size_t) i], g * sum, 1.0e-5) << mode;
            EXPECT_NEAR (frames[2 * (std::size_t) i + 1], mode > 0.75f ? 0.0 : g * sum, 1.0e-5) << mode;
        }
    }
    auto wide = made<MorFX_Stereo> (rate,
                                    { { 2, 0.5f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 1.0f }, { 6, 1.0f }, { 7, 0.6f } });
    EXPECT_EQ (wide->getDelayFrames(), (int) (0.016f * rate * 0.25f));
    Frames frames = sine ((int) rate, 440.0, rate, 0.3f);
    run (*wide, frames);
    EXPECT_LT (correlation (frames, (int) (0.5f * rate), (int) rate), 0.9);
    EXPECT_EQ (display (*wide, 2, 1.0f), "8.000 ms");
    EXPECT_EQ (display (*wide, 7, 0.0f), "Comb");
    EXPECT_EQ (name (*wide, -1), "Stereo Width");
}

// Width 0 gives both all-pass chains the same corners: only the pan trim acts (1 and 1 at its middle); a wide
// setting decorrelates the sides while each keeps its level.
TEST (StereoEnhancer, DecorrelatesAndTrims)
{
    const float rate = 48000.0f;
    auto same = made<MorFX_StereoEnh> (rate, { { 0, 0.0f }, { 5, 1.0f }, { 6, 0.5f } });
    Frames frames = sine ((int) rate, 300.0, rate, 0.3f);
    run (*same, frames);
    EXPECT_NEAR (correlation (frames, (int) (0.5f * rate), (int) rate), 1.0, 1.0e-5);
    EXPECT_NEAR (rms (frames, 0, (int) (0.5f * rate), (int) rate), 0.3 / std::sqrt (2.0), 1.0e-3);

    auto wide = made<MorFX_StereoEnh> (rate,
                                       { { 0, 1.0f }, { 2, 0.3f }, { 3, 0.5f }, { 4, 0.6f }, { 5, 1.0f }, { 6, 0.5f } });
    EXPECT_EQ (wide->getStageCount(), 3);
    Frames noisy = noise ((int) rate, 0.3f);
    for (std::size_t i = 1; i < noisy.size(); i += 2)
        noisy[i] = noisy[i - 1];
    run (*wide, noisy);
    EXPECT_LT (correlation (noisy, (int) (0.5f * rate), (int) rate), 0.8);
    EXPECT_NEAR (rms (noisy, 0, (int) (0.5f * rate), (int) rate) / rms (noisy, 1, (int) (0.5f * rate), (int) rate), 1.0,
                 0.05);
    EXPECT_EQ (display (*wide, 0, 1.0f), "R x 10.00");
    EXPECT_EQ (display (*wide, 5, 1.0f), "3");
    EXPECT_EQ (display (*wide, 6, 0.0f), "-50");
}
