// Autopan, Auto Wah and the choruses: what is special to each.
#include "ModuleTestSupport.h"

using namespace vantor::test;

namespace
{
TEST (Autopan, TheTwoGainsAlwaysSumToOne)
{
    for (const char* name : { "Autopan", "Autopan Sync" })
    {
        ModuleInstance autopan (moduleNamed (name));
        // Index 7 is the terminator of "Autopan" but the space in "Autopan Sync", so the plain
        // module gets 60 and the synced one 7.
        autopan.set (1, name[7] == 0 ? 60 : 7);
        autopan.snap();
        // A constant 1.0 on both channels makes the output samples equal to the two gains, so they
        // can be summed and tracked directly.
        const auto out = renderModule (autopan, std::vector<float> (2 * 64 * 800, 1.0f));
        float lowest = 1.0f;
        float highest = 0.0f;
        float largestLeft = 0.0f;
        // Skips the first 2000 frames, about 45 ms, before judging the gains.
        for (std::size_t i = 2000; i < out.size() / 2; ++i)
        {
            EXPECT_NEAR (out[2 * i] + out[2 * i + 1], 1.0f, 0.002f) << name << " frame " << i;
            lowest = std::min (lowest, out[2 * i]);
            highest = std::max (highest, out[2 * i]);
            largestLeft = std::max (largestLeft, out[2 * i]);
        }
        EXPECT_LT (lowest, 0.1f) << name << " pans fully";
        EXPECT_GT (highest, 0.9f) << name << " pans fully";
    }
}

TEST (Autopan, DryWetZeroLeavesTheSignalUntouched)
{
    for (const char* name : { "Autopan", "Autopan Sync", "Auto Wah", "Chorus 4-voice", "Chorus 2-voice" })
    {
        ModuleInstance module (moduleNamed (name));
        module.set (0, 0);
        module.snap();
        std::vector<float> in (2 * 64 * 200);
        NoiseSource noise;
        for (float& x : in)
            x = noise.next();
        // Exact equality: at dry/wet 0 not even a rounding error may reach the output.
        EXPECT_EQ (renderModule (module, in), in) << name;
    }
}

TEST (AutoWah, ALouderEnvelopeOpensTheFilter)
{
    const auto in = sineInput (64 * 300, 3000.0, 0.05f);
    ModuleInstance closed (moduleNamed ("Auto Wah"));
    closed.set (5, 0);
    ModuleInstance open (moduleNamed ("Auto Wah"));
    open.set (5, 50);
    // Both gains are measured after the first 100 blocks. The sine is the same, so a difference of
    // more than 6 dB can come only from parameter 5.
    EXPECT_GT (gainDb (in, renderModule (open, in), 64 * 100), gainDb (in, renderModule (closed, in), 64 * 100) + 6.0);
}

TEST (Chorus, TheFirstFramesAfterResetAreDryAndTheChannelsCross)
{
    for (const char* name : { "Chorus 4-voice", "Chorus 2-voice" })
    {
        ModuleInstance chorus (moduleNamed (name));
        // The impulse enters the left channel alone, so whatever appears on the right must have
        // crossed over.
        const auto in = impulse (64 * 200, 1.0f, 0.0f);
        const auto out = renderModule (chorus, in);
        EXPECT_EQ (out[0], 1.0f) << name;
        // The wet voices must stay exactly silent for the first 800 frames, about 18 ms. Only the
        // dry impulse at frame 0 may sound on the left.
        for (std::size_t i = 1; i < 800; ++i)
            ASSERT_EQ (out[2 * i], 0.0f) << name << " frame " << i;
        float right = 0.0f;
        for (std::size_t i = 0; i < out.size() / 2; ++i)
            right = std::max (right, std::abs (out[2 * i + 1]));
        EXPECT_GT (right, 0.01f) << name << ": the left input reaches the right side";
    }
}
} // namespace
