// The peak picker, the adaptive envelope and the transient gain built on them.
#include "catalogue/modules/ModuleHelpers.h"
#include "catalogue/modules/TransientDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST (PeakPicker, HoldsTheLastLocalMaximumAndRestartsAfterAValley)
{
    TransientDetectorState d {};
    resetTransientDetector (d);
    float x[moduleBlockFrames] = { 0.1f, 0.5f, 0.3f, 0.2f, 0.4f, 0.8f, 0.6f, 0.7f, 0.65f };
    peakPicker (d, x);
    const float expected[] = { 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.8f, 0.8f, 0.7f };
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ (x[k], expected[k]) << k;
    // The valley at 0.6 restarted the running maximum, so the fall after 0.7 holds 0.7.
    EXPECT_EQ (d.heldPeak, 0.7f);
}

TEST (PeakPicker, ARisingInputNeverUpdatesTheHeldPeak)
{
    TransientDetectorState d {};
    resetTransientDetector (d);
    float x[moduleBlockFrames];
    for (int k = 0; k < moduleBlockFrames; ++k)
        x[k] = 0.01f * static_cast<float> (k);
    peakPicker (d, x);
    for (float v : x)
        EXPECT_EQ (v, 0.0f);
}

TEST (AdaptiveEnvelope, CoefficientsOfRisesAndDrops)
{
    struct Case
    {
        float envelope;
        float input;
        float expected;
    };
    // Bases of the transient detector: attack 0.9, release 0.9995, ceiling 0.99999, fallback 0.9.
    const Case cases[] = {
        { 0.0f, 0.5f, 0.903f }, // a rise slows the attack a little
        { 0.0f, 100.0f, 0.99999f }, // never above the ceiling
        { 1.0f, 0.0f, 0.9991f }, // a drop of 1 still releases slowly
        { 998.0f, 0.0f, 0.6003f }, // just above the floor
        { 999.0f, 0.0f, 0.9f }, // below 0.6 the fallback takes over
    };
    for (const Case& c : cases)
        EXPECT_NEAR (adaptiveEnvelopeCoefficient (c.envelope, c.input, 0.9f, 0.9995f, 0.99999f, 0.9f), c.expected, 1.0e-5f)
            << c.envelope << " " << c.input;
}

TEST (AdaptiveEnvelope, ABrokenEnvelopeStartsAgain)
{
    TransientDetectorState d {};
    resetTransientDetector (d);
    d.envelope = std::numeric_limits<float>::quiet_NaN();
    float x[moduleBlockFrames] = {};
    adaptiveEnvelope (d, x, 0.9f, 0.9995f, 0.99999f, 0.9f);
    EXPECT_EQ (d.envelope, 0.0f);
    for (float v : x)
        EXPECT_EQ (v, 0.0f);
}

struct Detector
{
    TransientDetectorState state {};
    TransientDetectorSlots slots {};

    Detector()
    {
        resetTransientDetector (state);
        initTransientDetectorSlots (slots);
    }

    // Gains of one block of a constant rectified level.
    void run (float level, float* gains, float attack = 1.0f, float release = 1.0f)
    {
        for (int k = 0; k < moduleBlockFrames; ++k)
            gains[k] = level;
        transientDetector (state, slots, gains, attack, release);
    }
};

TEST (TransientDetector, SilenceLetsTheGainSettleAtUnity)
{
    Detector d;
    float g[moduleBlockFrames];
    for (int b = 0; b < 2000; ++b)
        d.run (0.0f, g);
    EXPECT_EQ (d.state.heldPeak, 0.0f);
    EXPECT_NEAR (g[63], 1.0f, 1.0e-3f);
}

TEST (TransientDetector, AnAttackRaisesTheGainAndASteadyLevelGivesTheFixedExcess)
{
    Detector d;
    float g[moduleBlockFrames];
    for (int b = 0; b < 200; ++b)
        d.run (0.0f, g);

    // A step to a steady rectified level with one peak, so that the picker holds it.
    float x[moduleBlockFrames] = {};
    x[0] = 0.5f;
    x[1] = 0.45f;
    for (int k = 2; k < moduleBlockFrames; ++k)
        x[k] = 0.45f;
    transientDetector (d.state, d.slots, x, 1.0f, 0.0f);
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, v);
    EXPECT_GT (peak, 1.05f) << "the rise of the envelope over its average shows as gain";

    // Held steady for a long time: E = A = B, so the gain is 1 + 0.04 E with the attack weight alone.
    for (int b = 0; b < 3000; ++b)
        d.run (0.0f, g, 1.0f, 0.0f), (void) 0;
    const float held = d.state.heldPeak;
    const float e = d.state.envelope;
    EXPECT_EQ (held, 0.5f);
    EXPECT_NEAR (g[63], 1.0f + 0.04f * e, 1.0e-4f);
}
} // namespace
