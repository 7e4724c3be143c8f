// Filter slots: binding a kernel, unsupported pairs, the frequency-position scale.
#include "ModuleTestSupport.h"

#include "catalogue/modules/FilterSlot.h"

using namespace vantor::test;

namespace
{
// Gain in dB of a mono slot for a steady sine.
double slotGainDb (FilterSlot& slot, double hertz)
{
    // Runs 200 blocks of 64 samples and measures only the second half, so the first 6400 samples
    // give the filter time to settle. The slot keeps its state between calls.
    const std::size_t blocks = 200;
    std::vector<float> in (blocks * 64);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float> (std::sin (2.0 * M_PI * hertz * static_cast<double> (i) / 44100.0));
    std::vector<float> out (in);
    for (std::size_t b = 0; b < blocks; ++b)
        runFilterSlot (slot, out.data() + b * 64);
    double a = 0.0;
    double y = 0.0;
    for (std::size_t i = in.size() / 2; i < in.size(); ++i)
    {
        a += static_cast<double> (in[i]) * in[i];
        y += static_cast<double> (out[i]) * out[i];
    }
    // A ratio of summed squares is a power ratio, hence the factor 10 rather than 20.
    return 10.0 * std::log10 (y / a);
}

TEST (CutoffPosition, FrequenciesOnTheLogarithmicScale)
{
    // The expected values follow ln(f / 0.04) / ln(44100 / 0.04): for 100 Hz that is 7.824 /
    // 13.913 = 0.5624, with 0.04 Hz at 0 and 44100 Hz at 1.
    EXPECT_FLOAT_EQ (cutoffPosition (100.0f), 0.56235141f);
    EXPECT_FLOAT_EQ (cutoffPosition (240.0f), 0.62527549f);
    EXPECT_FLOAT_EQ (cutoffPosition (44100.0f), 1.0f);
    EXPECT_NEAR (cutoffPosition (0.04f), 0.0f, 1.0e-6f);
}

TEST (FilterSlot, AnUnsupportedKernelLeavesTheBlockUnchanged)
{
    FilterSlot slot;
    initFilterSlot (slot, 0, 1, true, 0.5f, 0.0f, 0.0f);
    NoiseSource noise;
    ModuleBlock block;
    noise.fill (block);
    const ModuleBlock before = block;
    runFilterSlot (slot, block.data());
    EXPECT_EQ (block, before);
}

TEST (FilterSlot, AOnePoleLowPassIsThreeDecibelsDownAtItsPosition)
{
    for (const float hertz : { 200.0f, 1000.0f, 5000.0f })
    {
        FilterSlot slot;
        initFilterSlot (slot, 1, 0, false, cutoffPosition (hertz), 0.0f, 0.0f);
        EXPECT_NEAR (slotGainDb (slot, hertz), -3.0, 0.3) << hertz;
        // A fresh init keeps the first sine's filter state out of the second measurement. A decade
        // below the corner a one-pole loses only about 0.04 dB, inside the 0.1 tolerance.
        initFilterSlot (slot, 1, 0, false, cutoffPosition (hertz), 0.0f, 0.0f);
        EXPECT_NEAR (slotGainDb (slot, hertz / 10.0), 0.0, 0.1) << hertz;
    }
}

TEST (FilterSlot, AFrequencyChangeWaitsForTheDirtyFlag)
{
    FilterSlot slot;
    initFilterSlot (slot, 1, 0, false, cutoffPosition (200.0f), 0.0f, 0.0f);
    // Settles the 200 Hz coefficients first, so the bare write to cutoff has something to be
    // ignored in favour of. At 2000 Hz a 200 Hz one-pole gives about -20 dB, a 5000 Hz one about
    // -0.6 dB, so the two bounds tell them apart.
    refreshFilterSlot (slot);
    slot.cutoff = cutoffPosition (5000.0f); // without marking it
    EXPECT_LT (slotGainDb (slot, 2000.0), -15.0);
    setSlotFrequency (slot, cutoffPosition (5000.0f));
    EXPECT_GT (slotGainDb (slot, 2000.0), -1.0);
}
} // namespace
