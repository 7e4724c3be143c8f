// The three flangers: the comb their two taps form, and the settings that leave the input untouched.
#include "ModuleTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace vantor::test;

namespace
{
TEST (Flangers, TheTwoTapsFormACombWhoseSpacingFollowsTheSwing)
{
    // "Flanger Sync" with its division phase held still: the left sweep settles at 0.999999 x the triangle
    // at that phase x the depth, and the taps sit that far either side of the base delay.
    struct Case
    {
        int width;
        float phase;
    };
    for (const Case& c : { Case { 50, 0.25f }, Case { 80, 0.125f }, Case { 20, 0.25f } })
    {
        ModuleInstance instance (moduleNamed ("Flanger Sync"));
        instance.set (3, 100); // base delay 512 samples
        instance.set (4, c.width);
        TempoSyncBlock& sync = *instance.sync();
        sync.divisionPhase[9] = c.phase;

        // Let the sweep settle in silence, then send one impulse.
        std::vector<float> quiet (2 * 64 * 100, 0.0f);
        for (std::size_t b = 0; b < quiet.size(); b += moduleBlockFloats)
            instance.process (quiet.data() + b);
        std::vector<float> response = impulse (2048, 1.0f, 0.0f);
        for (std::size_t b = 0; b < response.size(); b += moduleBlockFloats)
            instance.process (response.data() + b);

        const std::vector<float> left = channelOf (response, 0);
        // Centroids of the positive and the negative echo.
        double early = 0.0;
        double earlyWeight = 0.0;
        double late = 0.0;
        double lateWeight = 0.0;
        for (std::size_t i = 1; i < left.size(); ++i)
        {
            if (left[i] > 0.0f)
            {
                early += static_cast<double> (i) * left[i];
                earlyWeight += left[i];
            }
            else
            {
                late -= static_cast<double> (i) * left[i];
                lateWeight -= left[i];
            }
        }
        EXPECT_NEAR (earlyWeight, 0.707, 0.01);
        EXPECT_NEAR (lateWeight, 0.707, 0.01);
        const double shape = c.phase == 0.25f ? 1024.0 / 1025.0 : 0.5 * 1024.0 / 1025.0;
        const double swing = 0.999999 * shape * (c.width * 0.01 * 0.98) * 512.0;
        const double spacing = 44100.0 / (late / lateWeight - early / earlyWeight);
        EXPECT_NEAR (spacing, 44100.0 / (2.0 * swing), 0.01 * 44100.0 / (2.0 * swing)) << c.width;
    }
}

TEST (Flangers, SettingsWithoutAnEffectPassTheInput)
{
    struct Case
    {
        const char* name;
        int index;
        int value;
    };
    const Case cases[] = {
        { "Flanger", 3, 0 }, // "Delay" 0: both taps coincide
        { "Flanger", 4, 0 }, // "Width" 0: no swing
        { "Flanger 2", 2, 0 }, // "Flanger 2" sounds only through its feedback
        { "Flanger Sync", 3, 0 },
    };
    const std::vector<float> in = sineInput (8192, 700.0, 0.5f);
    for (const Case& c : cases)
    {
        ModuleInstance instance (moduleNamed (c.name));
        instance.set (c.index, c.value);
        if (c.index == 4)
            instance.set (3, 50);
        const std::vector<float> out = renderModule (instance, in);
        float worst = 0.0f;
        for (std::size_t i = 2 * 4096; i < in.size(); ++i)
            worst = std::max (worst, std::abs (out[i] - in[i]));
        EXPECT_LT (worst, 1.0e-4f) << c.name << " " << c.index;
    }
}

TEST (Flangers, AResetLineReadsSilenceWhateverItsMemoryHeld)
{
    ModuleInstance instance (moduleNamed ("Flanger"));
    instance.set (2, 100);
    renderModule (instance, sineInput (16384, 300.0, 0.8f));
    instance.reset();
    const std::vector<float> out = renderModule (instance, std::vector<float> (2 * 4096, 0.0f));
    for (float x : out)
        ASSERT_EQ (x, 0.0f);
}
} // namespace
