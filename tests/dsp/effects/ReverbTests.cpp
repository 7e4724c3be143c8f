// What is special to the four-line reverbs: decay times that rise with Time, the send-effect form without
// its dry path, and the Time texts.
#include "dsp/effects/reverbs/FourLineFamily.h"
#include "tests/dsp/effects/ReverbMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;

namespace
{
// Seconds until the output's level (RMS over 10 ms windows) has fallen 30 dB below its loudest window, after
// a short burst of noise.
double decaySeconds (MorFX& effect, float rate)
{
    Frames frames = noise ((int) (0.05f * rate), 0.5f);
    frames.resize (2 * (std::size_t) (6.0f * rate), 0.0f);
    run (effect, frames);
    const int window = (int) (0.01f * rate);
    double loudest = 0.0;
    int loudestAt = 0;
    std::vector<double> levels;
    for (int start = 0; start + window <= (int) (frames.size() / 2); start += window)
    {
        levels.push_back (monoRms (frames, start, start + window));
        if (levels.back() > loudest)
        {
            loudest = levels.back();
            loudestAt = (int) levels.size() - 1;
        }
    }
    for (std::size_t i = (std::size_t) loudestAt; i < levels.size(); ++i)
        if (levels[i] < loudest * std::pow (10.0, -30.0 / 20.0))
            return (double) (i - (std::size_t) loudestAt) * window / rate;
    return 6.0;
}
} // namespace

TEST (Reverb, DecayTimeRisesWithTime)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        double previous = 0.0;
        for (float time : { 0.0f, 0.5f, 1.0f })
        {
            MorFX_Reverb reverb;
            configure (reverb, rate, { { 0, 1.0f }, { 2, time } });
            const double seconds = decaySeconds (reverb, rate);
            EXPECT_GT (seconds, previous * 1.2) << "time " << time << " at " << rate;
            previous = seconds;
        }
        EXPECT_GT (previous, 0.5) << rate;
    }
}

// As a send effect the reverb returns only its wet signal: Mix 1 and Mix 0.5 differ only in level, and the
// insert form adds the dry signal to the same wet one.
TEST (Reverb, SendEffectDropsTheDry)
{
    expectSendFormDropsTheDry (0, MorFX_Reverb::sendEffectTag);
}

TEST (Reverb, LoopGainNamesAndTimeTexts)
{
    MorFX_Reverb reverb;
    configure (reverb, 44100.0f, {});
    reverb.setParameter (2, 0.0f);
    takeChanges (reverb);
    EXPECT_FLOAT_EQ (reverb.getLoopGain(), 0.16f);
    reverb.setParameter (2, 1.0f);
    takeChanges (reverb);
    EXPECT_FLOAT_EQ (reverb.getLoopGain(), 0.66f);

    EXPECT_EQ (name (reverb, -1), "Reverb");
    EXPECT_EQ (name (reverb, 3), "Low EQ");
    EXPECT_EQ (name (reverb, 4), "High EQ");
    EXPECT_EQ (display (reverb, 2, 1.0f), "10.00 s");
    EXPECT_EQ (display (reverb, 2, 0.0f), "0.50 s");
    EXPECT_FLOAT_EQ (reverb.parseParameterText (2, "10"), 1.0f);
    EXPECT_FLOAT_EQ (reverb.parseParameterText (2, "0.5"), 0.0f);
    EXPECT_FLOAT_EQ (reverb.parseParameterText (2, "abc"), 0.0f);
}
