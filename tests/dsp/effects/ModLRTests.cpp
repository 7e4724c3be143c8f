#include "dsp/effects/modulation/MorFX_Mod_L_R.h"
#include "tests/dsp/effects/ModulationMeasures.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace
{
// A modulator on the left and a carrier on the right.
Frames twoTones (int count, double leftHz, float leftLevel, double rightHz, float rate)
{
    Frames frames (2 * (std::size_t) count);
    for (int i = 0; i < count; ++i)
    {
        frames[2 * (std::size_t) i] = leftLevel * (float) std::sin (2.0 * M_PI * leftHz * i / rate);
        frames[2 * (std::size_t) i + 1] = 0.5f * (float) std::sin (2.0 * M_PI * rightHz * i / rate);
    }
    return frames;
}

constexpr float ringValue = 0.0f, envelopeValue = 0.3f, duckValue = 0.6f, vocoderValue = 1.0f;
} // namespace

// Ring mode with Smooth 0 multiplies the two inputs: the output is L * R (Drive 0 dB, Mix 1 drops the dry sides).
TEST (ModulateLR, RingModulatorMultiplies)
{
    const float rate = 48000.0f;
    MorFX_Mod_L_R mod;
    configure (mod, rate, { { 0, 1.0f }, { 2, ringValue }, { 3, 0.0f }, { 4, 0.0f } });
    Frames input = twoTones (9600, 300.0, 0.5f, 2000.0, rate);
    Frames output = input;
    run (mod, output);
    double product = 0.0, both = 0.0, ideal = 0.0;
    for (int i = 480; i < 9600; ++i)
    {
        const double expected = (double) input[2 * (std::size_t) i] * input[2 * (std::size_t) i + 1];
        product += expected * output[2 * (std::size_t) i];
        both += (double) output[2 * (std::size_t) i] * output[2 * (std::size_t) i];
        ideal += expected * expected;
    }
    EXPECT_GT (product / std::sqrt (both * ideal), 0.99);
    EXPECT_NEAR (std::sqrt (both / ideal), 1.0, 0.05);
    EXPECT_EQ (display (mod, 2, 0.9f), "Ring Mod"); // the mode last set, whatever value is asked about
}

// Envelope modulation lets the carrier through as loud as the modulator's envelope; ducking does the opposite:
// silence on the left lets 4 * Mix of the carrier through, a loud left ducks it away.
TEST (ModulateLR, EnvelopeModesFollowTheModulator)
{
    const float rate = 48000.0f;
    const auto carrierLevel = [&] (float modeValue, float leftLevel, float driveValue = 0.0f)
    {
        MorFX_Mod_L_R mod;
        configure (mod, rate, { { 0, 1.0f }, { 2, modeValue }, { 3, 0.5f }, { 4, driveValue } });
        Frames frames = twoTones (48000, 150.0, leftLevel, 2000.0, rate);
        run (mod, frames);
        return rms (frames, 0, 24000, 48000);
    };
    EXPECT_LT (carrierLevel (envelopeValue, 0.0f), 1.0e-4);
    EXPECT_GT (carrierLevel (envelopeValue, 0.8f), 0.1);
    EXPECT_NEAR (carrierLevel (duckValue, 0.0f), 4.0 * 0.5 / std::sqrt (2.0), 0.05);
    // The driven left input ducks while it is above 2: at +20 dB of drive all but its zero crossings.
    EXPECT_LT (carrierLevel (duckValue, 1.0f, 1.0f), 0.1 * carrierLevel (duckValue, 0.0f));
    EXPECT_GT (carrierLevel (duckValue, 1.0f, 0.0f), 0.2);
}

// The vocoder is silent without a modulator and sounds the carrier while the modulator speaks.
TEST (ModulateLR, VocoderNeedsTheModulator)
{
    const float rate = 48000.0f;
    const auto level = [&] (float leftLevel)
    {
        MorFX_Mod_L_R mod;
        configure (mod, rate, { { 0, 1.0f }, { 2, vocoderValue }, { 3, 0.5f }, { 4, 0.75f } });
        Frames frames = twoTones (48000, 1000.0, leftLevel, 1000.0, rate);
        run (mod, frames);
        return rms (frames, 0, 24000, 48000);
    };
    EXPECT_LT (level (0.0f), 1.0e-4);
    EXPECT_GT (level (0.5f), 0.01);
}

// Thru picks the dry source of each side: "Left" puts the left input on both sides.
TEST (ModulateLR, ThruChoosesTheDrySides)
{
    const float rate = 48000.0f;
    MorFX_Mod_L_R mod;
    configure (mod, rate, { { 0, 0.0f }, { 5, 0.0f } });
    Frames frames = twoTones (4800, 300.0, 0.5f, 2000.0, rate);
    const Frames input = frames;
    run (mod, frames);
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (frames[2 * (std::size_t) i + 1], input[2 * (std::size_t) i]);
    EXPECT_EQ (display (mod, 5, -1.0f), "Left");
    EXPECT_EQ (name (mod, -1), "Modulate L->R");
    EXPECT_EQ (display (mod, 4, 1.0f), "+20.0 dB");
}
