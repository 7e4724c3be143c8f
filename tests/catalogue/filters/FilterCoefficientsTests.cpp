/*
 * Checks the lookup tables and the functions that turn a kernel's cutoff and resonance into filter
 * coefficients. A coefficient test builds a kernel with kernelAt, runs an update function on it
 * and compares what was written with a formula worked out again in the test or with a second run.
 * The table tests support these: lookups must clamp and interpolate, and entries must stay in the
 * ranges the formulas need.
 */
#include "catalogue/filters/FilterCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
FilterKernel kernelAt (float cutoff, float resonance)
{
    FilterKernel kernel;
    // Zeroes the whole kernel first, so slots that an update function leaves alone are equal in
    // two kernels and memcmp can compare whole arrays.
    std::memset (&kernel, 0, sizeof kernel);
    kernel.cutoff = cutoff;
    kernel.resonance = resonance;
    return kernel;
}

const CutoffTable* const allTables[] = { &allpassTable, &onePoleLowPassTable, &onePoleHighPassTable,
                                         &stateVariableTable, &ladderTable };

// Positions 0 to 1 span 1024 steps, so 1 reads entry 1024. 512.5 / 1024 is exact in binary and
// falls halfway between entries 512 and 513, so the result is their mean.
TEST (CutoffTables, LookupIsExactOnEntriesAndInterpolatesBetween)
{
    for (const CutoffTable* table : allTables)
    {
        EXPECT_EQ (lookupCutoffTable (*table, 0.0f), (*table)[0]);
        EXPECT_EQ (lookupCutoffTable (*table, 512.0f / 1024.0f), (*table)[512]);
        EXPECT_FLOAT_EQ (lookupCutoffTable (*table, 512.5f / 1024.0f), ((*table)[512] + (*table)[513]) / 2.0f);
        EXPECT_EQ (lookupCutoffTable (*table, 1.0f), (*table)[1024]);
    }
}

TEST (CutoffTables, OutOfRangePositionsAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const CutoffTable* table : allTables)
    {
        EXPECT_EQ (lookupCutoffTable (*table, -3.0f), (*table)[0]);
        EXPECT_EQ (lookupCutoffTable (*table, nan), (*table)[0]);
        EXPECT_EQ (lookupCutoffTable (*table, 7.0f), (*table)[1024]);
    }
}

TEST (CutoffTables, ValuesStayInTheRangesTheKernelsAccept)
{
    for (int i = 0; i < CutoffTable::size; ++i)
    {
        EXPECT_LT (std::fabs (allpassTable[i]), 1.0f);
        EXPECT_GT (onePoleLowPassTable[i], 0.0f);
        EXPECT_LE (onePoleLowPassTable[i], 1.0f);
        EXPECT_GE (onePoleHighPassTable[i], 0.0f);
        EXPECT_LT (onePoleHighPassTable[i], 1.0f);
        EXPECT_GT (stateVariableTable[i], 0.0f);
        EXPECT_TRUE (std::isfinite (stateVariableTable[i]));
        // 0.9702825 is the factor ladderCoefficients9 applies, so this bounds the coefficient it
        // stores; ladderCoefficients11 uses a smaller factor and so stays inside too.
        EXPECT_GT (0.9702825f * ladderTable[i], 0.0f);
        EXPECT_LT (0.9702825f * ladderTable[i], 1.0f);
    }
    for (int i = 1; i <= 1024; ++i)
        EXPECT_GE (stateVariableTable[i], stateVariableTable[i - 1]);
}

struct DampingCase
{
    FilterUpdateCoefficients function;
    float atZero;
    float atOne;
    float atPointThree;
};

TEST (StateVariableCoefficients, DampingLawPerSlope)
{
    // The expected values follow 1 / (7.5 * resonance + 0.5), raised to the power 1 / n for the
    // function numbered n. Resonance 0.3 gives 1 / 2.75 = 0.363636 for n = 1 and its square root,
    // 0.603023, for n = 2.
    const DampingCase cases[] = { { &stateVariableCoefficients1, 2.0f, 0.125f, 0.363636f },
                                  { &stateVariableCoefficients2, 1.414214f, 0.353553f, 0.603023f },
                                  { &stateVariableCoefficients3, 1.259921f, 0.5f, 0.713766f },
                                  { &stateVariableCoefficients4, 1.189207f, 0.594604f, 0.776545f } };
    for (const DampingCase& c : cases)
    {
        const std::pair<float, float> points[] = { { 0.0f, c.atZero }, { 1.0f, c.atOne }, { 0.3f, c.atPointThree } };
        for (auto [resonance, damping] : points)
        {
            FilterKernel kernel = kernelAt (0.6f, resonance);
            c.function (&kernel);
            const float g = kernel.coefficients[0];
            const float k = kernel.coefficients[1];
            EXPECT_NEAR (k, damping, 2e-6f);
            EXPECT_EQ (g, lookupCutoffTable (stateVariableTable, 0.6f));
            // g / 2 acts as the integrator gain of a trapezoidal state-variable filter, and this
            // reciprocal solves its feedback loop without a delay.
            EXPECT_FLOAT_EQ (kernel.coefficients[2], 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k)));
        }
    }
}

TEST (LadderCoefficients, NoFeedbackWithoutResonance)
{
    for (FilterUpdateCoefficients function : { &ladderCoefficients9, &ladderCoefficients11 })
        for (float cutoff : { 0.0f, 0.4f, 0.99f })
        {
            FilterKernel kernel = kernelAt (cutoff, 0.0f);
            function (&kernel);
            // The feedback is a negative factor scaled by resonance, so it may come out as -0,
            // which EXPECT_EQ takes as equal to 0.
            EXPECT_EQ (kernel.coefficients[1], 0.0f);
            EXPECT_GT (kernel.coefficients[0], 0.0f);
        }
    FilterKernel kernel = kernelAt (0.5f, 1.0f);
    ladderCoefficients9 (&kernel);
    const float t = lookupCutoffTable (ladderTable, 0.5f);
    EXPECT_EQ (kernel.coefficients[0], 0.9702825f * t);
    EXPECT_FLOAT_EQ (kernel.coefficients[1], -4.5f * (0.75f * t + 1.0f));
    // Reuses the kernel, so the first call must have left cutoff and resonance as they were.
    ladderCoefficients11 (&kernel);
    const float g = 0.5537245f * t;
    EXPECT_FLOAT_EQ (kernel.coefficients[1], -9.0999994f * (g + 1.0f) * (g + 1.0f));
}

TEST (FormantCoefficients, WriteOnlyTheirBandSlots)
{
    struct Case
    {
        FilterUpdateCoefficients function;
        int bands;
    };
    for (const Case c :
         { Case { &formantCoefficients12, 3 }, Case { &formantCoefficients13, 3 }, Case { &formantCoefficients14, 4 } })
    {
        FilterKernel kernel = kernelAt (0.7f, 0.4f);
        // The first slots hold g for each band and as many after them the matching reciprocals;
        // three bands fill slots 0 to 5. The marker shows that an update leaves the slots from
        // there up alone, so it does not disturb what a running filter keeps in them.
        for (float& w : kernel.working)
            w = 123.0f;
        c.function (&kernel);
        for (int i = 2 * c.bands; i < filterKernelWorkingValues; ++i)
            EXPECT_EQ (kernel.working[i], 123.0f);
        const float k = 1.0f / (7.5f * 0.4f + 0.5f);
        EXPECT_EQ (kernel.coefficients[1], k);
        // The common coefficients repeat the values of the last band, while the damping k is
        // shared by all bands.
        EXPECT_EQ (kernel.coefficients[0], kernel.working[c.bands - 1]);
        EXPECT_EQ (kernel.coefficients[2], kernel.working[2 * c.bands - 1]);
        for (int j = 0; j < c.bands; ++j)
        {
            const float g = kernel.working[j];
            EXPECT_GT (g, 0.0f);
            EXPECT_FLOAT_EQ (kernel.working[c.bands + j], 1.0f / (1.0f + (g / 2.0f) * (g / 2.0f + k)));
            if (j > 0)
            {
                EXPECT_GT (g, kernel.working[j - 1]); // bands rise in frequency
            }
        }
    }
}

TEST (CoefficientFunctions, RepeatableAndFiniteForAnyControlValues)
{
    const FilterUpdateCoefficients functions[] = { &allpassCoefficients,         &onePoleLowPassCoefficients,
                                                   &onePoleHighPassCoefficients, &stateVariableCoefficients1,
                                                   &stateVariableCoefficients2,  &stateVariableCoefficients3,
                                                   &stateVariableCoefficients4,  &ladderCoefficients9,
                                                   &ladderCoefficients11,        &formantCoefficients12,
                                                   &formantCoefficients13,       &formantCoefficients14 };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Taken unclamped, resonance -5 would give 7.5 * -5 + 0.5 = -37, which has no real square
    // root, so finite results depend on the controls being limited first.
    const std::pair<float, float> controls[] = { { 0.3f, 0.2f }, { nan, nan },   { -1.0f, -5.0f },
                                                 { 1.0f, 1.0f }, { 9.0f, 9.0f }, { 0.0f, 0.0f } };
    for (FilterUpdateCoefficients function : functions)
        for (auto [cutoff, resonance] : controls)
        {
            FilterKernel a = kernelAt (cutoff, resonance);
            FilterKernel b = kernelAt (cutoff, resonance);
            function (&a);
            function (&b);
            // The second call on b shows that an update depends on the controls and not on its own
            // earlier results.
            function (&b);
            EXPECT_EQ (std::memcmp (a.coefficients, b.coefficients, sizeof a.coefficients), 0);
            EXPECT_EQ (std::memcmp (a.working, b.working, sizeof a.working), 0);
            for (float v : a.coefficients)
                EXPECT_TRUE (std::isfinite (v));
            for (float v : a.working)
                EXPECT_TRUE (std::isfinite (v));
        }
}
} // namespace
