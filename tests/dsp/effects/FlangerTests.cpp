#include "dsp/effects/modulation/SweptDelayFamily.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

// With the sweep still (Depth 0) the flanger is a comb: echoes every Pre Del, the shown time, each the last one
// times the negative feedback. The teeth of the comb so lie rate / delay apart.
TEST (Flanger, CombSpacingIsThePreDelay)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float preDelay : { 0.3f, 0.8f })
        {
            MorFX_Flanger flanger;
            configure (flanger, rate, { { 0, 1.0f }, { 3, 0.0f }, { 4, 0.6f }, { 5, preDelay } });
            const int at = 1024;
            Frames frames = impulse (at + (int) (0.1 * rate));
            std::rotate (frames.rbegin(), frames.rbegin() + 2 * at, frames.rend());
            run (flanger, frames);
            const double shownSamples = displayedNumber (flanger, 5, preDelay) * 0.001 * rate;
            // Echoes: the largest pulses after the impulse, one per spacing.
            const int first = firstFrameAbove (frames, 0.05f, at);
            ASSERT_GE (first, 0);
            const int second = firstFrameAbove (frames, 0.05f, first + 3);
            EXPECT_NEAR (first - at, shownSamples, 1.5) << rate;
            EXPECT_NEAR (second - first, shownSamples, 1.5) << rate;
            // Mix 1 gives -0.5 times the tap; the next echo carries the feedback -0.95 * 0.6 once more.
            const auto pulse = [&] (int centre)
            {
                double sum = 0.0;
                for (int i = centre - 2; i <= centre + 2; ++i)
                    sum += frames[2 * (std::size_t) i];
                return sum;
            };
            EXPECT_NEAR (pulse (first + 1), -0.5, 0.02) << rate;
            EXPECT_NEAR (pulse (second + 1) / pulse (first + 1), -0.57, 0.02) << rate;
        }
}

// The sine sweep runs at exactly the shown rate and swings by the Depth either side of the Pre Del.
TEST (Flanger, SweepFollowsTheShownRateAndDepth)
{
    const float rate = 48000.0f, rateValue = 0.6f;
    MorFX_Flanger flanger;
    configure (flanger, rate, { { 0, 1.0f }, { 2, rateValue }, { 3, 0.2f }, { 4, 0.0f }, { 5, 0.5f } });
    const double lfoHz = displayedNumber (flanger, 2, rateValue);
    const double hz = 400.0;
    Frames frames = sine ((int) (4.0 * rate), hz, rate, 0.4f);
    run (flanger, frames);
    const int window = 240;
    const auto track = delayTrack (frames, 0, hz, rate, window, 4800);
    const double expected = rate / lfoHz / window;
    const double period = repetitionPeriod (track, (int) (0.7 * expected), (int) (1.4 * expected));
    EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.02 / lfoHz);
    EXPECT_NEAR (rangeOf (track), 2.0 * 0.012 * rate * 0.2, 3.0);
}

TEST (Flanger, NamesAndTexts)
{
    MorFX_Flanger flanger;
    MorFX_StepFlange step;
    EXPECT_EQ (name (flanger, -1), "Flanger");
    EXPECT_EQ (name (step, -1), "Step Flanger");
    EXPECT_EQ (name (step, 6), "Step Rate");
    EXPECT_EQ (display (flanger, 3, 0.5f), "6.00 ms");
    EXPECT_EQ (display (step, 5, 1.0f), "4.00 ms");
    EXPECT_EQ (display (step, 6, 0.0f), "0.05 Hz");
    EXPECT_TRUE (step.isSwitch (1));
    step.setParameter (1, 1.0f);
    EXPECT_EQ (display (step, 6, 0.0f), "3/4");
    EXPECT_EQ (display (step, 6, 1.0f), "1/64");
}

// At Step Depth 1 the delay is purely stepped: it holds between steps that come at the Step Rate, each step
// cross-fading in 64 frames.
TEST (StepFlanger, StepsComeAtTheStepRate)
{
    const float rate = 48000.0f, stepRateValue = 0.8f;
    MorFX_StepFlange step;
    configure (step, rate,
               { { 0, 1.0f }, { 2, 0.3f }, { 3, 1.0f }, { 4, 0.0f }, { 5, 0.5f }, { 6, stepRateValue }, { 7, 1.0f } });
    const double stepHz = displayedNumber (step, 6, stepRateValue);
    const double hz = 500.0;
    Frames frames = sine ((int) (3.0 * rate), hz, rate, 0.4f);
    run (step, frames);
    const int window = 96; // one period of the tone
    const auto track = delayTrack (frames, 0, hz, rate, window, 4800);
    // A jump may straddle two windows: windows that jump after one that held count once.
    int jumps = 0;
    bool jumping = false;
    for (std::size_t n = 1; n < track.size(); ++n)
    {
        const bool now = std::fabs (track[n] - track[n - 1]) > 2.0;
        jumps += now && ! jumping ? 1 : 0;
        jumping = now;
    }
    const double seconds = track.size() * (double) window / rate;
    EXPECT_NEAR (jumps / seconds, stepHz, 0.25 * stepHz);
    EXPECT_GT (jumps, 5);
}

// With Sync on the steps lock to the song position: blocks that start on a division boundary step there.
TEST (StepFlanger, SyncedStepsFollowTheSongPosition)
{
    const float rate = 48000.0f;
    MorFX_StepFlange step;
    // Step Rate 0 with sync: division "3/4", 0.333 steps per beat; the sweep barely moves.
    configure (step, rate, { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f }, { 4, 0.0f }, { 6, 0.0f }, { 7, 1.0f } });
    const int block = 512;
    Frames frames = sine (block * 200, 500.0, rate, 0.4f);
    const double beatsPerFrame = 120.0 / 60.0 / rate;
    for (int b = 0; b < 200; ++b)
    {
        bool silent = false;
        step.process (frames.data() + 2 * b * block, block, 2.9 + b * block * beatsPerFrame, &silent);
    }
    // The song position crosses 3 beats in the first block: the step phase is set just below 1 there and a step
    // fires within the first control steps; a free-running step phase at 0.05 Hz would not step for 20 seconds.
    const auto track = delayTrack (frames, 0, 500.0, rate, 96, 0);
    EXPECT_GT (rangeOf (track, 2), 5.0);
}
