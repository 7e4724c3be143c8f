// The analog voice's ladder: its small-signal response against the law of its stages and feedback, the
// resonance peak, and the saturating feedback.
#include "engine/voices/VoiceLadderFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace
{
using Complex = std::complex<double>;

// The ladder's law for small signals: four stages g (1 + z^-1) / (1 - (1 - 2g) z^-1) in a loop whose
// feedback 1.0576 k comes from the previous sample, and an input gain of k + 2.
double lawGain (double g, double k, double w)
{
    const Complex zInverse = std::polar (1.0, -w);
    const Complex stage = g * (1.0 + zInverse) / (1.0 - (1.0 - 2.0 * g) * zInverse);
    const Complex h4 = stage * stage * stage * stage;
    return std::abs ((k + 2.0) * h4 / (1.0 + 1.0576 * k * zInverse * h4));
}

// The gain of the ladder for a small sine at w (radians per sample), after it settled.
double measuredLadderGain (float x, float d, double w)
{
    VoiceLadder ladder;
    voice_ladder::setCoefficients (ladder, x, d);
    const double amplitude = 1e-3;
    const int settle = 20000, length = 20000;
    double in = 0.0, out = 0.0;
    for (int n = 0; n < settle + length; ++n)
    {
        const double s = amplitude * std::sin (w * n);
        const double y = voice_ladder::process (ladder, static_cast<float> (s), ladder.g);
        if (n >= settle)
        {
            in += s * s;
            out += y * y;
        }
    }
    return std::sqrt (out / in);
}

TEST (LadderFilter, FollowsItsSmallSignalLaw)
{
    struct Case
    {
        float x, d;
    };
    for (const Case c : { Case { 0.3f, 0.95f }, Case { 0.3f, 0.3f }, Case { 1.2f, 0.5f }, Case { 2.5f, 0.2f } })
    {
        VoiceLadder ladder;
        voice_ladder::setCoefficients (ladder, c.x, c.d);
        for (double w : { 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 1.6 })
        {
            SCOPED_TRACE (testing::Message() << "x " << c.x << " d " << c.d << " w " << w);
            const double law = 20.0 * std::log10 (lawGain (ladder.g, ladder.k, w));
            const double measured = 20.0 * std::log10 (measuredLadderGain (c.x, c.d, w));
            if (law > -80.0)
            {
                EXPECT_NEAR (measured, law, 0.1);
            }
        }
    }
}

TEST (LadderFilter, ResonancePeaksAtItsCutoff)
{
    for (float x : { 0.3f, 0.8f, 1.6f })
    {
        SCOPED_TRACE (x);
        const float d = 0.15f; // strong resonance
        VoiceLadder ladder;
        voice_ladder::setCoefficients (ladder, x, d);
        // Where the law peaks...
        double lawPeak = 0.0, lawBest = 0.0;
        for (double w = 0.005; w < 3.0; w *= 1.002)
            if (const double gain = lawGain (ladder.g, ladder.k, w); gain > lawBest)
            {
                lawBest = gain;
                lawPeak = w;
            }
        // ...the ladder peaks, a resonance well above its pass-band gain...
        double best = 0.0, bestW = 0.0;
        for (double w = lawPeak * 0.9; w < lawPeak * 1.1; w *= 1.005)
            if (const double gain = measuredLadderGain (x, d, w); gain > best)
            {
                best = gain;
                bestW = w;
            }
        EXPECT_NEAR (bestW / lawPeak, 1.0, 0.01);
        EXPECT_GT (best, 2.0 * measuredLadderGain (x, d, 0.001));
        // ...at the cutoff X in radians per sample (the digital filter's), less the warping of the loop's
        // delay at high cutoffs.
        EXPECT_GT (bestW / x, 0.8);
        EXPECT_LE (bestW / x, 1.0);
    }
}

TEST (LadderFilter, FeedbackSaturatesInsteadOfRunningAway)
{
    // No damping and a large kick: the clamped cubic feedback keeps the ladder within a few units.
    VoiceLadder ladder;
    voice_ladder::setCoefficients (ladder, 1.0f, 0.0f);
    float largest = 0.0f;
    for (int n = 0; n < 44100; ++n)
    {
        const float y = voice_ladder::process (ladder, n < 64 ? 50.0f : 0.0f, ladder.g);
        if (n > 1000)
            largest = std::max (largest, std::fabs (y));
    }
    EXPECT_TRUE (std::isfinite (largest));
    EXPECT_LT (largest, 4.0f);

    // A stage that went non-finite feeds back as 0 rather than as NaN.
    VoiceLadder bad;
    voice_ladder::setCoefficients (bad, 1.0f, 0.5f);
    bad.stage[3] = std::numeric_limits<float>::infinity();
    voice_ladder::process (bad, 0.0f, bad.g);
}
} // namespace
