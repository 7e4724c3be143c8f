#include "dsp/effects/modulation/RotaryFamily.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
constexpr float slowSwitch = 0.5f / 4.9f, stopSwitch = 2.5f / 4.9f, fastSwitch = 4.5f / 4.9f;

double mean (const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / (double) values.size();
}
} // namespace

// Slow and fast: horn 0.85 and 6.52, drum 1.42 and 5.77 revolutions a second (at speed settings 0.5); the drum
// heard as the level of a low tone repeating once a revolution.
TEST (Rotary2, HornAndDrumSpeeds)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (auto [choice, hornHz, drumHz] :
             { std::tuple { slowSwitch, 0.85, 1.42 }, std::tuple { fastSwitch, 6.52, 5.77 } })
        {
            MorFX_Rotary2 rotary;
            configure (rotary, rate, { { 0, 1.0f }, { 2, choice }, { 7, 0.5f }, { 8, 0.5f } });
            EXPECT_NEAR (mean (hornSpeeds (rotary, rate, (int) (rate / 64), 64)), hornHz, 0.01 * hornHz) << rate;

            MorFX_Rotary2 drum;
            configure (drum, rate, { { 0, 1.0f }, { 2, choice }, { 4, 0.0f }, { 7, 0.5f }, { 8, 0.5f } });
            Frames frames = sine ((int) (3.0 * rate), 80.0, rate, 0.2f);
            run (drum, frames);
            const int window = (int) (rate / 80.0);
            const auto level = levelTrack (frames, 0, window, (int) (0.5 * rate));
            const double expected = rate / drumHz / window;
            const double period = repetitionPeriod (level, (int) (0.7 * expected), (int) (1.4 * expected));
            EXPECT_NEAR (period * window / rate, 1.0 / drumHz, 0.04 / drumHz) << rate << " " << drumHz;
        }
}

// From slow to fast the horn gains 22000 / rate^2 of speed per 16-frame step: about a second at speed settings
// 0.5; "Stop" brakes it likewise and then parks it.
TEST (Rotary2, HornRampsAndStops)
{
    const float rate = 48000.0f;
    MorFX_Rotary2 rotary;
    configure (rotary, rate, { { 2, slowSwitch }, { 7, 0.5f }, { 8, 0.5f } });
    const int block = 64, switchBlock = 100;
    const auto speeds = hornSpeeds (rotary, rate, 2500, block, { switchBlock }, fastSwitch);
    const double gain = 22000.0 / (rate * rate) * (rate / 16.0) * (rate / 256.0); // revolutions per second, per second
    const double rampSeconds = (6.52 - 0.85) / gain;
    const auto at = [&] (double seconds) { return speeds[(std::size_t) (switchBlock + seconds * rate / block)]; };
    EXPECT_NEAR (rampSeconds, 1.056, 0.01);
    EXPECT_NEAR (at (0.0), 0.85, 0.05);
    EXPECT_NEAR (at (0.5 * rampSeconds), 0.5 * (0.85 + 6.52), 0.3);
    EXPECT_NEAR (at (rampSeconds + 0.3), 6.52, 0.1);

    // Stopped, the horn drifts to its rest position and stays there.
    const auto braking = hornSpeeds (rotary, rate, 4000, block, { 0 }, stopSwitch);
    EXPECT_LT (std::fabs (mean ({ braking.end() - 100, braking.end() })), 0.02);
    EXPECT_EQ (display (rotary, 2, -1.0f), "Stop");
    EXPECT_EQ (name (rotary, -1), "Rotary Speaker 2");
}

// Width 0 gives both sides the same wet sound (only the dry signal differs).
TEST (Rotary2, WidthZeroIsCentred)
{
    const float rate = 48000.0f;
    MorFX_Rotary2 rotary;
    configure (rotary, rate, { { 0, 1.0f }, { 2, fastSwitch }, { 5, 0.0f }, { 6, 0.5f } });
    Frames frames = noise (9600, 0.3f);
    for (std::size_t i = 1; i < frames.size(); i += 2)
        frames[i] = frames[i - 1];
    run (rotary, frames);
    for (int i = 0; i < 9600; ++i)
        ASSERT_NEAR (frames[2 * (std::size_t) i], frames[2 * (std::size_t) i + 1], 1.0e-6f);
}
