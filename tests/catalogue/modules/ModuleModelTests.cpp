// The parameter model: value conversion, stored and working values, smoothing, the tempo tables.
#include "ModuleTestSupport.h"

#include <cmath>

using namespace vantor::test;

namespace
{
TEST (MapModuleParameterValue, TypeCodesConvertTheClampedScaledValue)
{
    struct Case
    {
        std::int32_t type;
        std::int32_t value;
        float minimum;
        float maximum;
        float scale;
        // A modulation of 1 moves the value up by half its range before clamping: for type 10
        // below, 9 + (14 - 6) / 2 = 13.
        float modulation;
        float expected;
    };
    // Minimum and maximum are in units of the unscaled value: 60 with scale 0.1 is 6 dB, a gain of
    // 10^0.3. Type 6 subtracts 1 from the gain, so 0 dB gives 0. Type 4 turns 100 into 4410, which
    // is 100 ms at 44100 Hz.
    const Case cases[] = {
        { 0, 50, 0, 100, 1.0f, 0.0f, 0.0f },
        { 2, 30, 0, 100, 1.0f, 0.0f, 0.3f },
        { 3, 30, 0, 100, 1.0f, 1.0f, 0.8f }, // half the range up
        { 3, 30, 0, 100, 1.0f, -1.0f, 0.0f }, // clamped from -20
        { 12, 70, 0, 100, 1.0f, 0.0f, 0.7f },
        { 4, 100, 2, 2000, 1.0f, 0.0f, 4410.0f },
        { 6, -180, -180, 180, 0.1f, 0.0f, static_cast<float> (std::pow (10.0, -18.0 / 20.0) - 1.0) },
        { 6, 0, -180, 180, 0.1f, 0.0f, 0.0f },
        { 13, 60, -180, 180, 0.1f, 0.0f, static_cast<float> (std::pow (10.0, 0.3)) },
        { 11, 52874, 32986, 65075, 1.0f, 0.0f, 52874.0f / 65535.0f },
        { 11, 70000, 32986, 65075, 1.0f, 0.0f, 65075.0f / 65535.0f },
        { 10, 9, 6, 14, 1.0f, 1.0f, 13.0f },
        { 7, 1, 0, 1, 1.0f, 0.0f, 1.0f },
        { 2 | 0x8000, 50, 0, 100, 1.0f, 0.0f, 0.5f },
        { 2, 50, 0, 100, 1.0f, NAN, 0.5f }, // a broken modulation counts as none
        { 2, 50, 0, 100, 1.0f, INFINITY, 0.5f },
    };
    // The tolerance grows with the expected value, since 1e-5 is finer than a float can resolve
    // near 4410.
    for (const Case& c : cases)
        EXPECT_NEAR (mapModuleParameterValue (c.type, c.value, c.minimum, c.maximum, c.scale, c.modulation), c.expected,
                     1.0e-5f * std::max (1.0f, std::abs (c.expected)))
            << "type " << c.type << " value " << c.value;
}

TEST (ModuleParameters, TruncationSaturatesInsteadOfOverflowing)
{
    EXPECT_EQ (truncateToInt32 (3.9f), 3);
    EXPECT_EQ (truncateToInt32 (-3.9f), -3);
    // INT32_MAX has no exact float; it rounds up to 2^31, which is already out of range for the
    // conversion.
    EXPECT_EQ (truncateToInt32 (1.0e20f), INT32_MAX);
    EXPECT_EQ (truncateToInt32 (-1.0e20f), INT32_MIN);
    EXPECT_EQ (truncateToInt32 (NAN), 0);
}

TEST (ModuleParameters, TempoTablesAreReciprocal)
{
    EXPECT_EQ (tempoDivisionLengths[0], 1.0f);
    EXPECT_EQ (tempoDivisionRates[0], 1.0f);
    EXPECT_EQ (tempoDivisionLengths[9], 1.0f);
    // Entry 0 is checked exactly above. A reciprocal rounded to float need not multiply back to
    // exactly 1, hence the tolerance.
    for (int d = 1; d < 16; ++d)
        EXPECT_NEAR (tempoDivisionLengths[d] * tempoDivisionRates[d], 1.0f, 1.0e-6f) << d;
}

TEST (ModuleParameters, TheSharedEntryPointsDoWhatTheirNamesSay)
{
    int x = 0;
    doNothing (&x);
    EXPECT_EQ (returnZero (&x), 0);
    EXPECT_EQ (returnArgument (&x), &x);
}
} // namespace

namespace
{
// Scales one block of a constant input through a fresh "Delay Mono" (its line still silent, so the
// output is (1 - m) times the input) after "DryWet" moved from 100 to 0.
float dryShareAfterChange (int blocksAfter)
{
    ModuleInstance delay (moduleNamed ("Delay Mono"));
    delay.set (0, 100);
    // Settles the working value at 100, so the change to 0 starts from a known point.
    delay.snap();
    delay.set (0, 0);
    ModuleBlock block {};
    for (int b = 0; b < blocksAfter; ++b)
    {
        // Processing is in place, so each block needs fresh input. With no blocks at all the
        // function would return 0.
        block.fill (1.0f);
        delay.process (block.data());
    }
    return block[0];
}

TEST (ModuleSmoothing, WithoutSmoothingAChangeIsInEffectInTheNextBlock)
{
    EXPECT_EQ (dryShareAfterChange (1), 1.0f);
}

TEST (ModuleSmoothing, TheCatalogueCoefficientMovesTheSmoothedValuesOncePerBlock)
{
    moduleSmoothingCoefficient.store (0.5f);
    const float first = dryShareAfterChange (1);
    const float second = dryShareAfterChange (2);
    // The coefficient is shared by all instances, and the test above relies on 0, so it is put
    // back before the results are checked.
    moduleSmoothingCoefficient.store (0.0f);
    // The wet share halves with each block, 1, 0.5, 0.25, which leaves dry shares of 0.5 and 0.75.
    EXPECT_FLOAT_EQ (first, 0.5f);
    EXPECT_FLOAT_EQ (second, 0.75f);
}
} // namespace
