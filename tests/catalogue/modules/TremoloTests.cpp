// Tremolo and Tremolo Sync: depth, rate, square shaping, the tempo block.
#include "ModuleTestSupport.h"

#include "catalogue/modules/ModuleHelpers.h"

using namespace vantor::test;

namespace
{
// Cycles per second of a gain curve: upward crossings of its middle over the rendered stretch.
double modulationHertz (const std::vector<float>& gain, std::size_t skip)
{
    // The bounds start far outside the gains expected here, so the first sample examined replaces
    // both.
    float low = 1.0e9f;
    float high = -1.0e9f;
    for (std::size_t i = skip; i < gain.size(); ++i)
    {
        low = std::min (low, gain[i]);
        high = std::max (high, gain[i]);
    }
    // The threshold comes from the stretch's own extremes, so the count works at any depth. A
    // constant curve never lies below its middle and yields no crossings.
    const float middle = 0.5f * (low + high);
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t i = skip + 1; i < gain.size(); ++i)
        if (gain[i - 1] < middle && gain[i] >= middle)
        {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    // One crossing marks no full period, and last - first would be zero in the division below.
    if (crossings < 2)
        return 0.0;
    // n crossings enclose n - 1 periods: 5 crossings spread over 44100 frames give 4 Hz.
    return (crossings - 1) * 44100.0 / static_cast<double> (last - first);
}

std::vector<float> constantInput (std::size_t frames)
{
    // Two samples per stereo frame, all 1.0, so the rendered output is the gain curve itself.
    return std::vector<float> (2 * frames, 1.0f);
}

TEST (Tremolo, DryWetZeroLeavesTheSignalUntouched)
{
    for (const char* name : { "Tremolo", "Tremolo Sync" })
    {
        ModuleInstance tremolo (moduleNamed (name));
        tremolo.set (0, 0);
        tremolo.snap();
        std::vector<float> in (2 * 64 * 50);
        NoiseSource noise;
        for (float& x : in)
            x = noise.next();
        // Whole vectors are compared for exact equality, so even a rounding difference in one
        // sample fails.
        EXPECT_EQ (renderModule (tremolo, in), in) << name;
    }
}

TEST (Tremolo, RateFollowsTheRateCurve)
{
    for (const int rate : { 30, 60, 90 })
    {
        ModuleInstance tremolo (moduleNamed ("Tremolo"));
        tremolo.set (1, rate);
        const std::size_t frames = 64 * 2000;
        const auto gain = channelOf (renderModule (tremolo, constantInput (frames)), 0);
        // The increment is in cycles per frame; multiplying by the sample rate gives hertz.
        const double expected = lfoRateIncrement (rate * 0.01f, 0.65f) * 44100.0;
        EXPECT_NEAR (modulationHertz (gain, 4410), expected, expected * 0.03) << "Rate " << rate;
    }
}

TEST (Tremolo, DepthFollowsDryWet)
{
    for (const int dryWet : { 100, 50, 20 })
    {
        ModuleInstance tremolo (moduleNamed ("Tremolo"));
        tremolo.set (0, dryWet);
        tremolo.set (1, 40);
        const auto gain = channelOf (renderModule (tremolo, constantInput (64 * 1500)), 1);
        const float m = dryWet * 0.01f;
        // The first 4410 frames (0.1 s) are left out because the gain climbs from zero after a
        // reset, which would otherwise count as the minimum.
        const auto [low, high] = std::minmax_element (gain.begin() + 4410, gain.end());
        // Depth only cuts downwards: a setting of 20 should swing between 0.8 and 1.
        EXPECT_NEAR (*low, 1.0f - m, 0.03f) << dryWet;
        EXPECT_NEAR (*high, 1.0f, 0.03f) << dryWet;
    }
}

TEST (Tremolo, TheGainRisesFromZeroAfterReset)
{
    ModuleInstance tremolo (moduleNamed ("Tremolo"));
    const auto out = renderModule (tremolo, constantInput (64));
    // Phase 0 reads sine 0: target 0.5, so the first frame is 0.05 * 0.5.
    EXPECT_FLOAT_EQ (out[0], 0.050000012f * 0.5f);
    EXPECT_FLOAT_EQ (out[1], out[0]);
}

TEST (Tremolo, SquaringPushesTheTargetToItsEnds)
{
    ModuleInstance tremolo (moduleNamed ("Tremolo"));
    tremolo.set (1, 20);
    tremolo.set (2, 100);
    const auto gain = channelOf (renderModule (tremolo, constantInput (64 * 3000)), 0);
    std::size_t near = 0;
    for (std::size_t i = 4410; i < gain.size(); ++i)
        if (gain[i] < 0.02f || gain[i] > 0.98f)
            ++near;
    // At least four fifths of the curve must sit near an end: of 187590 frames examined, more than
    // 150072.
    EXPECT_GT (near, (gain.size() - 4410) * 8 / 10);
}

TEST (TremoloSync, FollowsTheTempoBlock)
{
    struct Case
    {
        int division;
        double samplesPerUnit;
    };
    // Divisions 9 and 12 share one tempo, while division 9 also runs at twice the unit length,
    // which halves the expected rate.
    for (const Case c : { Case { 9, 11025.0 }, Case { 12, 11025.0 }, Case { 9, 22050.0 }, Case { 6, 44100.0 } })
    {
        ModuleInstance tremolo (moduleNamed ("Tremolo Sync"));
        tremolo.set (1, c.division);
        tremolo.snap();
        const auto gain = channelOf (renderModule (tremolo, constantInput (64 * 2000), c.samplesPerUnit), 0);
        const double expected = 44100.0 / (c.samplesPerUnit * tempoDivisionLengths[c.division]);
        EXPECT_NEAR (modulationHertz (gain, 4410), expected, expected * 0.03) << c.division;
    }
}

TEST (TremoloSync, AModulationMovesTheDivisionByHalfItsRange)
{
    // Stored at 9, modulation +1: division 9 + 8 * 0.5 = 13, four times as long as division 9.
    ModuleInstance tremolo (moduleNamed ("Tremolo Sync"));
    // The division is not set here, so the result rests on the stored default of 9.
    tremolo.modulate (1, 1.0f);
    tremolo.snap();
    const auto gain = channelOf (renderModule (tremolo, constantInput (64 * 3000), 5512.5), 0);
    // 2 Hz is a period of 22050 frames, or four units of 5512.5; 0.06 is the same 3 % tolerance as
    // above.
    EXPECT_NEAR (modulationHertz (gain, 4410), 2.0, 0.06);
}
} // namespace
