#include "dsp/effects/modulation/MorFX_ScannerVib.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
constexpr float v1 = 2.5f / 6.9f, v3 = 0.5f / 6.9f, off = 3.5f / 6.9f, c1 = 4.5f / 6.9f;
} // namespace

// In a vibrato mode the delay walks the table row up and down once per scanner cycle, which runs at the
// shown rate: V1 swings over eight depth units.
TEST (ScannerVibrato, VibratoSweepsAtTheShownRate)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        const float rateValue = 0.3f, depthValue = 1.0f;
        MorFX_ScannerVib vib;
        configure (vib, rate, { { 0, v1 }, { 2, rateValue }, { 3, depthValue } });
        EXPECT_EQ (display (vib, 0, -1.0f), "V1");
        const double hz = displayedNumber (vib, 2, rateValue);
        const double tone = 300.0;
        Frames frames = sine ((int) (3.0 * rate), tone, rate, 0.4f);
        run (vib, frames);
        const int window = (int) std::lround (rate / tone);
        const auto track = delayTrack (frames, 0, tone, rate, window, 4800);
        const double expected = rate / hz / window;
        const double period = repetitionPeriod (track, (int) (0.7 * expected), (int) (1.4 * expected));
        EXPECT_NEAR (period * window / rate, 1.0 / hz, 0.03 / hz) << rate;
        const double unit = 1.24e-4 * rate * depthValue;
        EXPECT_NEAR (rangeOf (track), 8.0 * unit, 0.1 * 8.0 * unit) << rate;
    }
}

// OFF passes the dry signal; a switch between modes first fades the wet path out, then in with the new row.
TEST (ScannerVibrato, ModeChangesFadeThroughSilenceOfTheWetPath)
{
    const float rate = 48000.0f;
    MorFX_ScannerVib vib;
    configure (vib, rate, { { 0, off } });
    Frames input = sine (4800, 440.0, rate, 0.4f);
    Frames output = input;
    run (vib, output);
    EXPECT_LE (largestDifference (input, output, 0, 4800), 1.0e-6f);

    configure (vib, rate, { { 0, v3 } });
    takeChanges (vib);
    EXPECT_EQ (vib.getCurrentMode(), -3);
    vib.setParameter (0, c1);
    float lowest = 1.0f;
    Frames block = sine (256, 440.0, rate, 0.4f);
    for (int b = 0; b < 100; ++b)
    {
        bool silent = false;
        vib.process (block.data(), 256, 0.0, &silent);
        if (vib.getCurrentMode() == -3)
            lowest = std::min (lowest, vib.getEffectGain());
    }
    EXPECT_EQ (vib.getCurrentMode(), 1);
    EXPECT_LT (lowest, 0.02f);
    EXPECT_GT (vib.getEffectGain(), 0.99f);
}

// A switch to OFF fades out even in blocks of one frame.
TEST (ScannerVibrato, OffFadesOutInTinyBlocks)
{
    MorFX_ScannerVib vib;
    configure (vib, 48000.0f, { { 0, c1 } });
    takeChanges (vib);
    vib.setParameter (0, off);
    float frame[2] = { 0.1f, 0.1f };
    for (int i = 0; i < 20000; ++i)
    {
        bool silent = false;
        vib.process (frame, 1, 0.0, &silent);
    }
    EXPECT_LT (vib.getEffectGain(), 0.01f);
}
