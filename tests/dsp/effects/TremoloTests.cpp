#include "dsp/effects/modulation/MorFX_PanTrem.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

// The level of each side repeats at exactly the shown rate.
TEST (PanTremolo, LevelRepeatsAtTheShownRate)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (float rateValue : { 0.55f, 0.8f })
        {
            MorFX_PanTrem trem;
            configure (trem, rate, { { 0, 1.0f }, { 2, rateValue }, { 3, 0.0f }, { 4, 0.25f } });
            const double lfoHz = displayedNumber (trem, 2, rateValue);
            Frames frames = sine ((int) (3.0 * rate), 1000.0, rate, 0.4f);
            run (trem, frames);
            const int window = (int) (rate / 1000.0) * 2;
            const auto level = levelTrack (frames, 0, window);
            const double expected = rate / lfoHz / window;
            const double period = repetitionPeriod (level, (int) (0.7 * expected), (int) (1.4 * expected));
            EXPECT_NEAR (period * window / rate, 1.0 / lfoHz, 0.02 / lfoHz) << rate << " " << rateValue;
        }
}

// Phase 0 moves both sides together (tremolo); Phase 0.5 against each other (auto-pan): with the narrow pulse
// of Shape 1 the two sides are never loud at once. Mix 0 leaves the signal untouched.
TEST (PanTremolo, PhaseTurnsTremoloIntoPan)
{
    const float rate = 48000.0f;
    for (float phase : { 0.0f, 0.5f })
    {
        MorFX_PanTrem trem;
        configure (trem, rate, { { 0, 1.0f }, { 2, 0.6f }, { 3, phase }, { 4, 1.0f } });
        Frames frames = sine (96000, 1000.0, rate, 0.4f);
        run (trem, frames);
        const auto left = levelTrack (frames, 0, 96), right = levelTrack (frames, 1, 96);
        double loudest = 0.0, bothLoud = 0.0, apart = 0.0;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            loudest = std::max (loudest, left[i]);
            bothLoud = std::max (bothLoud, std::min (left[i], right[i]));
            apart = std::max (apart, std::fabs (left[i] - right[i]));
        }
        if (phase == 0.0f)
            EXPECT_LT (apart, 1.0e-6);
        else
            EXPECT_LT (bothLoud, 0.05 * loudest);
        EXPECT_GT (loudest, 0.4);
    }
    MorFX_PanTrem still;
    configure (still, rate, { { 0, 0.0f } });
    Frames input = sine (4800, 1000.0, rate, 0.4f);
    Frames output = input;
    run (still, output);
    EXPECT_LE (largestDifference (input, output, 0, 4800), 1.0e-6f);
}

// The wave's shape: Shape 1 is 0 over the lower 60 % of the triangle and reaches 2.0625 at 87.5 %; Shape 0
// reaches its ceiling 1.3125 within the first 29 % of each half cycle.
TEST (PanTremolo, ShapeOfTheWave)
{
    MorFX_PanTrem trem;
    trem.setSampleRate (48000.0f);
    trem.setParameter (0, 1.0f);
    trem.setParameter (4, 1.0f);
    takeChanges (trem);
    EXPECT_FLOAT_EQ (trem.gainAt (0.59f), 0.0f - 1.0f + 1.0f);
    EXPECT_NEAR (trem.gainAt (0.875f), 2.0625f, 1.0e-5f);
    trem.setParameter (4, 0.0f);
    takeChanges (trem);
    EXPECT_NEAR (trem.gainAt (0.29f), 1.3125f, 0.01f);
    EXPECT_NEAR (trem.gainAt (1.0f), 1.3125f, 1.0e-5f);
    EXPECT_EQ (name (trem, -1), "Pan / Tremolo");
    EXPECT_EQ (display (trem, 3, 0.5f), "180 deg");
}
