/*
 * Runs compilePartModSlot over a table of slot settings and compares the five values of each
 * result with the expected ones. A row brings its own slot, wavetable flag and tempo scale, while
 * dt is shared by the whole table. Nothing carries over from row to row, so their order is free.
 */
#include "dsp/common/Curves.h"
#include "engine/parts/PartModSlots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// 32 samples at 44.1 kHz, about 0.73 ms. The expected ramp and S+H amounts are computed from it.
constexpr float dt = 32.0f / 44100.0f;

struct CompileCase
{
    const char* what;
    PartModSlotSettings slot;
    // Matters for destination 9: the same slot gets a depth factor of ln 2 when set and 1 when
    // clear.
    bool wavetable;
    float tempoScale;
    PartModSlotCompiled expected;
};

TEST (PartModSlotCompile, CompiledWordsBySourceModifierAndDestination)
{
    // The 2.0f matches the tempo scale of the two rows that use this value; it doubles the ramp
    // time and so halves the step.
    const float ramp = dt / (timeFromValue (0.5f) * 2.0f);
    // With modifier 6 a positive p shifts depth to the second source: p 0.5 and depth 0.8 give 0.4
    // each, but p -0.5 leaves the first at 0.8 and gives the second -0.4. Quant 1 at p 1 means 32
    // levels: 32 / 2 - 0.001 = 15.999 and a step of 2 / 31. With one level the divisor stays at 1,
    // hence 2.0. Log Ramp starts at 0.001 and grows by a factor whose exponent holds ln 1000, so
    // it reaches 1 after the set time.
    const CompileCase cases[] = {
        // source, modifier, parameter, destination, depth -> source, amount, depth factor, initial state, kind
        { "second source", { 3, 6, 0.5f, 2, 0.8f }, false, 1.0f, { 3, 0.4f, 0.4f, 0.0f, 0 } },
        { "second source, negative p", { 3, 6, -0.5f, 2, 0.8f }, false, 1.0f, { 3, 0.8f, -0.4f, 0.0f, 0 } },
        { "no modifier", { 3, 0, 0.5f, 2, 0.8f }, false, 1.0f, { 3, 0.8f, 0.0f, 0.0f, 0 } },
        { "amp, controller", { 6, 0, 0.0f, 5, 1.0f }, false, 1.0f, { 6, 1.0f, 0.0f, 0.0f, 100 } },
        { "amp, pitch bend", { 8, 0, 0.0f, 5, 1.0f }, false, 1.0f, { 8, 1.0f, 0.0f, 0.0f, 99 } },
        { "amp, expression", { 10, 3, 0.0f, 5, 1.0f }, false, 1.0f, { 10, 1.0f, 0.0f, 0.0f, 101 } },
        { "pitch units", { 3, 6, 0.5f, 1, 1.0f }, false, 1.0f, { 3, 0.5f * 0.6931471f, 0.5f * 0.6931471f, 0.0f, 0 } },
        { "cutoff from key", { 4, 6, 0.5f, 3, 1.0f }, false, 1.0f, { 4, 0.5f, 0.5f, 0.0f, 0 } },
        { "cutoff from LFO 1", { 23, 6, 0.5f, 3, 1.0f }, false, 1.0f, { 23, 0.5f * 13.862944f, 0.5f * 13.862944f, 0.0f, 0 } },
        { "shape of a wavetable part", { 23, 29, 0.5f, 9, 1.0f }, true, 1.0f, { 23, 1.25f, 0.6931471f, 0.0f, 1 } },
        { "shape of another part", { 23, 29, 0.5f, 9, 1.0f }, false, 1.0f, { 23, 1.25f, 1.0f, 0.0f, 1 } },
        { "Add", { 23, 29, 0.5f, 2, 1.0f }, false, 1.0f, { 23, 1.25f, 1.0f, 0.0f, 1 } },
        { "Clip + below", { 23, 32, -0.5f, 2, 1.0f }, false, 1.0f, { 23, -0.5f, 1.0f, 0.0f, 97 } },
        { "Clip - above", { 23, 33, 0.5f, 2, 1.0f }, false, 1.0f, { 23, 0.5f, 1.0f, 0.0f, 98 } },
        { "Curve", { 23, 36, -1.0f, 2, 1.0f }, false, 1.0f, { 23, -0.5847f, 1.0f, 0.0f, 8 } },
        { "Sine", { 23, 37, 0.5f, 2, 1.0f }, false, 1.0f, { 23, 12.566371f, 1.0f, 0.0f, 9 } },
        { "Exp", { 23, 38, -0.5f, 2, 1.0f }, false, 1.0f, { 23, -2.5f, 1.0f, 0.0f, 10 } },
        { "Quant 1", { 23, 41, 1.0f, 2, 1.0f }, false, 1.0f, { 23, 15.999f, 1.0f, 2.0f / 31.0f, 14 } },
        { "Quant 2", { 23, 42, 1.0f, 2, 1.0f }, false, 1.0f, { 23, 15.499f, 1.0f, 2.0f / 31.0f, 14 } },
        { "Quant 1, n = 1", { 23, 41, -1.0f, 2, 1.0f }, false, 1.0f, { 23, 0.499f, 1.0f, 2.0f, 14 } },
        { "S+H, empty source", { 0, 43, 0.0f, 2, 1.0f }, false, 1.0f, { 99, dt / timeFromValue (0.5f), 1.0f, 0.0f, 15 } },
        { "Lin Ramp down", { 23, 47, -0.5f, 2, 1.0f }, false, 2.0f, { 23, ramp, 1.0f, 0.0f, 119 } },
        { "Delay Ramp", { 23, 48, 0.5f, 2, 1.0f }, false, 2.0f, { 23, ramp * 0.5f, 1.0f, 0.0f, 20 } },
        { "Exp Ramp", { 23, 49, 0.0f, 2, 1.0f }, false, 1.0f, { 23, 1.0f, 1.0f, 0.0f, 21 } },
        { "Log Ramp",
          { 23, 50, 0.5f, 2, 1.0f },
          false,
          1.0f,
          { 23, std::exp (6.9077554f * dt / timeFromValue (0.5f)), 1.0f, 0.001f, 22 } },
        { "Peak Hold at the top", { 23, 55, 1.0f, 2, 1.0f }, false, 1.0f, { 23, 0.0f, 1.0f, 0.0f, 27 } },
        { "X-Fade", { 23, 57, 0.3f, 2, 1.0f }, false, 1.0f, { 23, 0.3f, 1.0f, 0.0f, 29 } },
        { "empty modifier", { 23, 60, 0.3f, 2, 1.0f }, false, 1.0f, { 23, 0.3f, 1.0f, 0.0f, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto got = compilePartModSlot (c.slot, c.wavetable, dt, c.tempoScale);
        EXPECT_EQ (got.source, c.expected.source) << c.what;
        // The tolerance is relative, with a small absolute floor so that rows expecting an amount
        // of 0 still have some room.
        EXPECT_NEAR (got.amount, c.expected.amount, 1e-5f * std::fabs (c.expected.amount) + 1e-7f) << c.what;
        EXPECT_FLOAT_EQ (got.depthFactor, c.expected.depthFactor) << c.what;
        EXPECT_FLOAT_EQ (got.initialState, c.expected.initialState) << c.what;
        EXPECT_EQ (got.kind, c.expected.kind) << c.what;
    }
}
} // namespace
