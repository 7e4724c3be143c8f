// What is special to the vintage filter, the hi/lo filter, the shelf EQ and the enhancer: corners and gains
// against their laws and texts, the neutral settings, and sections held stable at low rates.
#include "dsp/effects/filters/FilterFamily.h"
#include "tests/dsp/effects/EffectMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
// Steady-state gain (dB) of a sine of `hz` through a fresh effect, left channel.
template <typename Effect>
double gainAt (float rate, std::initializer_list<Setting> settings, double hz, float level = 0.1f)
{
    auto effect = made<Effect> (rate, settings);
    const int count = (int) (0.5f * rate);
    Frames frames = sine (count, hz, rate, level);
    run (*effect, frames, 256);
    return 20.0 * std::log10 (rms (frames, 0, count / 2, count) / (level / std::sqrt (2.0)));
}

double onePoleCorner (double coefficient, double rate)
{
    return -std::log (1.0 - coefficient) * rate / (2.0 * M_PI);
}
} // namespace

// The ladder's 24 dB low-pass is 3 dB down near the frequency its Cutoff text shows, in stereo and mono mode.
TEST (VintageFilter, LowPassCornerMatchesItsText)
{
    const float rate = 48000.0f;
    for (float stereo : { 0.0f, 1.0f })
        for (float cutoff : { 0.2f, 0.35f, 0.5f })
        {
            const std::initializer_list<Setting> settings = { { 0, 1.0f }, { 3, 0.0f },    { 4, 0.0f },  { 6, 0.5f },
                                                              { 7, 0.5f }, { 11, stereo }, { 2, cutoff } };
            const double shown = cutoff < 0.5f ? std::exp (6.9 * cutoff + 3.426)
                                               : 1000.0 * std::exp (6.9 * cutoff - 3.481);
            // The gain 3 dB below the pass band's, found by bisection in log frequency.
            const double pass = gainAt<MorFX_Filter> (rate, settings, shown / 8.0);
            double lo = shown / 4.0, hi = shown * 4.0;
            for (int i = 0; i < 12; ++i)
            {
                const double mid = std::sqrt (lo * hi);
                (gainAt<MorFX_Filter> (rate, settings, mid) > pass - 3.0 ? lo : hi) = mid;
            }
            EXPECT_NEAR (std::log2 (lo / shown), 0.0, 0.5)
                << "cutoff " << cutoff << " stereo " << stereo << ": " << lo << " Hz against " << shown;
        }
    MorFX_Filter filter;
    EXPECT_EQ (display (filter, 2, 0.0f), "30.8 Hz");
    EXPECT_EQ (display (filter, 4, 0.5f), "LP24");
    filter.setParameter (6, 0.5f);
    EXPECT_EQ (display (filter, 6, 0.5f), "Sine 0%");
}

// Mono mode writes the same filtered signal to both sides, each with its own dry share.
TEST (VintageFilter, MonoModeFiltersTheLeftChannelForBoth)
{
    auto filter = made<MorFX_Filter> (44100.0f, { { 0, 1.0f }, { 6, 0.5f }, { 11, 0.0f } });
    Frames frames = sine (4410, 220.0, 44100.0, 0.3f);
    for (std::size_t i = 1; i < frames.size(); i += 2)
        frames[i] = 0.0f;
    run (*filter, frames);
    for (int i = 0; i < 4410; ++i)
        ASSERT_EQ (frames[2 * (std::size_t) i], frames[2 * (std::size_t) i + 1]) << i;
    EXPECT_GT (peak (frames, 2000, 4410), 0.05f);
}

// The hi/lo filter's low cut and high cut sit at the corners of their one-pole laws; a jump of a corner is
// covered 0.1 % per frame in blocks up to 1000 frames.
TEST (HiLoFilter, CornersFollowTheirLaws)
{
    const float rate = 48000.0f;
    for (float loCut : { 0.0f, 0.1f, 0.2f })
    {
        const double corner = onePoleCorner ((20000.0 * loCut * loCut + 20.0) / rate, rate);
        const double g = gainAt<MorFX_HiLoFilter> (rate, { { 2, loCut }, { 3, 1.0f } }, std::max (corner, 40.0));
        const double pass = gainAt<MorFX_HiLoFilter> (rate, { { 2, loCut }, { 3, 1.0f } }, 8.0 * std::max (corner, 40.0));
        if (corner > 40.0)
        {
            EXPECT_NEAR (g - pass, -3.0, 1.0) << "lo cut " << loCut;
        }
        EXPECT_NEAR (pass, 0.0, 0.6) << loCut;
    }
    for (float hiCut : { 0.0f, 0.3f })
    {
        const double c = 1.0 - std::exp (-(95000.0 * std::pow (hiCut, 4.0) + 2000.0) / rate);
        const double corner = onePoleCorner (c, rate);
        const double g = gainAt<MorFX_HiLoFilter> (rate, { { 2, 0.0f }, { 3, hiCut } }, corner);
        EXPECT_NEAR (g, -3.0, 1.0) << "hi cut " << hiCut << " corner " << corner;
    }

    auto filter = made<MorFX_HiLoFilter> (rate, { { 2, 0.0f } });
    const float before = filter->getLowCutCoefficient();
    filter->setParameter (2, 1.0f);
    Frames block = silence (64);
    run (*filter, block, 64);
    const float target = std::min ((20000.0f + 20.0f) / rate, 1.0f);
    EXPECT_NEAR ((filter->getLowCutCoefficient() - before) / (target - before), 0.064, 0.001);
    EXPECT_EQ (display (*filter, 4, 0.0f), "6dB/oct");
    EXPECT_EQ (display (*filter, 4, 0.5f), "ERROR");
    EXPECT_EQ (display (*filter, 0, 1.0f), "+12.0 dB");
}

// Bass and treble at the middle leave the signal alone (times Output); full bass boost is the +12 dB its text
// shows; bass 0 cuts deep below its corner.
TEST (ShelfEQ, GainsAgainstTheirTexts)
{
    const float rate = 44100.0f;
    EXPECT_NEAR (gainAt<MorFX_ShelfEQ> (rate, {}, 1000.0), 0.0, 0.01);
    EXPECT_NEAR (gainAt<MorFX_ShelfEQ> (rate, { { 0, 0.75f } }, 1000.0),
                 20.0 * std::log10 (std::exp (2.7631 * 0.75 - 1.38155)), 0.01);
    EXPECT_NEAR (gainAt<MorFX_ShelfEQ> (rate, { { 2, 1.0f } }, 20.0), 12.0, 0.3);
    EXPECT_LT (gainAt<MorFX_ShelfEQ> (rate, { { 2, 0.0f } }, 30.0), -20.0);
    EXPECT_GT (gainAt<MorFX_ShelfEQ> (rate, { { 3, 1.0f } }, 15000.0), 6.0);
    MorFX_ShelfEQ eq;
    EXPECT_EQ (display (eq, 2, 1.0f), "+12.0 dB");
    EXPECT_EQ (display (eq, 3, 0.0f), "-12.0 dB");
}

// Below 33.5 kHz the treble boost's law would make its section diverge; it stays bounded there.
TEST (ShelfEQ, TrebleBoostStaysStableAtLowRates)
{
    for (float rate : { 8000.0f, 22050.0f, 32000.0f })
    {
        auto eq = made<MorFX_ShelfEQ> (rate, { { 3, 1.0f } });
        EXPECT_LT (eq->getTrebleCoefficient(), 2.0f);
        Frames frames = noise ((int) rate, 0.5f);
        run (*eq, frames);
        EXPECT_TRUE (allFinite (frames));
        EXPECT_LT (peak (frames, 0, (int) rate), 30.0f) << rate;
    }
}

// At Hi Depth and Lo Depth 0 the enhancer passes its input; the high band rises with Hi Depth; at low rates
// the state-variable section stays stable at every Hi Tune.
TEST (Enhancer, NeutralAtZeroDepthAndStableEverywhere)
{
    auto neutral = made<MorFX_Enhancer> (44100.0f, { { 0, 0.0f }, { 3, 0.0f } });
    Frames frames = noise (4410, 0.5f);
    const Frames input = frames;
    run (*neutral, frames);
    EXPECT_LE (largestDifference (frames, input, 0, 4410), 1.0e-6f);

    const double flat = gainAt<MorFX_Enhancer> (44100.0f, { { 0, 0.0f }, { 3, 0.0f } }, 8000.0);
    const double lifted = gainAt<MorFX_Enhancer> (44100.0f, { { 0, 1.0f }, { 3, 0.0f } }, 8000.0);
    EXPECT_GT (lifted - flat, 1.0);

    for (float rate : { 8000.0f, 22050.0f, 32000.0f, 44100.0f })
        for (float tune : { 0.0f, 0.5f, 1.0f })
        {
            auto enhancer = made<MorFX_Enhancer> (rate, { { 0, 1.0f }, { 2, tune }, { 3, 1.0f } });
            Frames loud = noise ((int) rate, 0.5f);
            run (*enhancer, loud);
            EXPECT_LT (peak (loud, (int) (0.5f * rate), (int) rate), 20.0f) << rate << " tune " << tune;
        }
    MorFX_Enhancer enhancer;
    EXPECT_EQ (display (enhancer, 2, 1.0f), "12 kHz");
    EXPECT_EQ (display (enhancer, 4, 1.0f), "120 Hz");
}
