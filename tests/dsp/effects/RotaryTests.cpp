#include "dsp/effects/modulation/RotaryFamily.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
constexpr float slow = 1.5f / 2.9f, fast = 2.5f / 2.9f;
} // namespace

// Slow and fast horn speeds are 0.85 and 7.5 revolutions a second (at Hi Spd 0.5); the drum turns at 0.71 and
// 3.315, heard as the level of a low tone (drum band only) repeating once a revolution.
TEST (Rotary, HornAndDrumSpeeds)
{
    for (float rate : { 44100.0f, 96000.0f })
        for (auto [choice, hornHz, drumHz] : { std::tuple { slow, 0.85, 0.71 }, std::tuple { fast, 7.5, 3.315 } })
        {
            MorFX_Rotary rotary;
            configure (rotary, rate, { { 0, 1.0f }, { 2, choice }, { 6, 0.5f }, { 7, 0.5f }, { 8, 0.5f }, { 9, 0.5f } });
            const auto speeds = hornSpeeds (rotary, rate, (int) (rate / 64), 64);
            double mean = 0.0;
            for (double s : speeds)
                mean += s / (double) speeds.size();
            EXPECT_NEAR (mean, hornHz, 0.01 * hornHz) << rate;

            MorFX_Rotary drum;
            configure (drum, rate, { { 0, 1.0f }, { 2, choice }, { 7, 0.5f } });
            Frames frames = sine ((int) (4.0 * rate), 60.0, rate, 0.4f);
            run (drum, frames);
            const int window = (int) (rate / 60.0);
            const auto level = levelTrack (frames, 0, window);
            const double expected = rate / drumHz / window;
            const double period = repetitionPeriod (level, (int) (0.7 * expected), (int) (1.4 * expected));
            EXPECT_NEAR (period * window / rate, 1.0 / drumHz, 0.03 / drumHz) << rate;
        }
}

// From slow to fast the horn speeds up at its acceleration: 14000 / rate^2 of phase per control step at Hi Acc
// 0.5, about a second from 0.85 to 7.5 revolutions a second; back to slow it brakes as fast.
TEST (Rotary, HornRampsBetweenSlowAndFast)
{
    const float rate = 48000.0f;
    MorFX_Rotary rotary;
    configure (rotary, rate, { { 0, 1.0f }, { 2, slow }, { 6, 0.5f }, { 8, 0.5f } });
    const int block = 64, switchBlock = 100;
    const auto speeds = hornSpeeds (rotary, rate, 3000, block, { switchBlock }, fast);
    // Speed gained per second: acceleration per step * steps per second, in revolutions per second.
    const double gain = 14000.0 / (rate * rate) * (rate / 32.0) * (rate / 64.0);
    const double rampSeconds = (7.5 - 0.85) / gain;
    const auto at = [&] (double seconds) { return speeds[(std::size_t) (switchBlock + seconds * rate / block)]; };
    EXPECT_NEAR (at (0.0), 0.85, 0.05);
    EXPECT_NEAR (at (0.5 * rampSeconds), 0.85 + 0.5 * (7.5 - 0.85), 0.3);
    EXPECT_NEAR (at (rampSeconds + 0.2), 7.5, 0.1);
    EXPECT_NEAR (rampSeconds, 0.97, 0.02);
}

// The report keeps moving while the input is silent past the tail.
TEST (Rotary, HornKeepsTurningInSilence)
{
    const float rate = 48000.0f;
    MorFX_Rotary rotary;
    configure (rotary, rate, { { 2, fast } });
    float keyBlock[2] = { -10.0f, 0.0f };
    rotary.setKeyTrackSource (keyBlock);
    for (int b = 0; b < 50; ++b)
    {
        Frames quiet = silence (512);
        bool silent = true;
        rotary.process (quiet.data(), 512, 0.0, &silent);
    }
    const float before = keyBlock[1];
    Frames quiet = silence (512);
    bool silent = true;
    rotary.process (quiet.data(), 512, 0.0, &silent);
    EXPECT_TRUE (silent);
    rotary.process (quiet.data(), 512, 0.0, &silent);
    EXPECT_NE (keyBlock[1], before);
    EXPECT_EQ (display (rotary, 2, 0.0f), "Stop");
    EXPECT_EQ (display (rotary, 4, 1.0f), "2600 Hz");
    EXPECT_EQ (name (rotary, -1), "Rotary");
}
