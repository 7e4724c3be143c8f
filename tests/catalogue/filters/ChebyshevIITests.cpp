/*
 * Checks a Chebyshev type II low-pass design on its way from analogue prototype to running
 * biquads. prototype.design writes analogue root pairs, lowPassTransform maps them to digital ones
 * and cascade.setLayout turns those into sections, so the steps must run in that order. Some tests
 * take all three through build, others stop part way to look at the roots. Frequencies are
 * fractions of the sample rate, so 0.5 is Nyquist.
 */
#include "catalogue/filters/ChebyshevII.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double decibels (ComplexDouble h)
{
    return 20.0 * std::log10 (std::abs (h));
}

// Prototype, digital layout and cascade with their storage, as an owner keeps them.
struct AntiAliasFilter
{
    RootPair analogRoots[8];
    RootPair digitalRoots[8];
    BiquadSection sections[8];
    ChebyshevIIPrototype prototype;
    RootLayout digital;
    BiquadCascade cascade;

    AntiAliasFilter()
    {
        // The layouts count single roots and a RootPair holds two, so eight pairs make a capacity
        // of 16; the cascade counts whole sections, hence 8. The pointers lead into this object's
        // own arrays.
        prototype.capacity = 16;
        prototype.storage = analogRoots;
        digital.capacity = 16;
        digital.storage = digitalRoots;
        cascade.capacity = 8;
        cascade.storage = sections;
    }

    void build (int order, double stopBandDb, double edge)
    {
        prototype.design (order, stopBandDb);
        lowPassTransform (edge, digital, prototype);
        cascade.setLayout (digital);
    }

    double worstStopBandDb (double from) const
    {
        // Takes the highest level over 2001 evenly spaced points up to Nyquist, both ends
        // included; from 0.25 the step is 0.000125.
        double worst = -1000.0;
        for (int i = 0; i <= 2000; ++i)
            worst = std::max (worst, decibels (cascade.response (from + (0.5 - from) * i / 2000.0)));
        return worst;
    }
};

struct DesignCase
{
    int order;
    double stopBandDb;
    double edge;
    // half the order, rounded up: 8 gives 4, 5 gives 3
    int sections;
    double passBandRatio; // below this fraction of the edge less than 0.5 dB is lost (0: not checked)
};

class ChebyshevIIDesign : public ::testing::TestWithParam<DesignCase>
{
};

TEST_P (ChebyshevIIDesign, UnityAtDcAndAttenuationFromTheStopBandEdge)
{
    const DesignCase c = GetParam();
    AntiAliasFilter filter;
    filter.build (c.order, c.stopBandDb, c.edge);

    EXPECT_EQ (filter.cascade.count, c.sections);
    EXPECT_NEAR (std::abs (filter.cascade.response (0.0)), 1.0, 1e-12);
    EXPECT_NEAR (decibels (filter.cascade.response (c.edge)), -c.stopBandDb, 1e-6);
    EXPECT_LE (filter.worstStopBandDb (c.edge), -c.stopBandDb + 1e-6);
    // A ratio of 0 ends the loop at once. Otherwise twenty points run up to ratio times edge, for
    // the first design 0.8 * 0.4694 = 0.3755.
    for (int i = 1; c.passBandRatio > 0.0 && i <= 20; ++i)
        EXPECT_GT (decibels (filter.cascade.response (c.edge * c.passBandRatio * i / 20.0)), -0.5);
    for (int i = 0; i < filter.cascade.count; ++i)
    {
        const BiquadSection& s = filter.sections[i];
        EXPECT_EQ (s.a0, 1.0);
        EXPECT_LT (std::fabs (s.a2), 1.0); // poles inside the unit circle
        // With the line above this forms the stability triangle of a second-order section; in a
        // first-order one a2 is 0 and it becomes |a1| < 1.
        EXPECT_LT (std::fabs (s.a1), 1.0 + s.a2);
    }
}

INSTANTIATE_TEST_SUITE_P (Designs, ChebyshevIIDesign,
                          ::testing::Values (DesignCase { 8, 60.0, 0.46938775510204084, 4, 0.8 },
                                             DesignCase { 6, 20.0, 20000.0 / 44100.0, 3, 0.8 },
                                             DesignCase { 5, 40.0, 0.25, 3, 0.55 }, DesignCase { 1, 30.0, 0.1, 1, 0.0 },
                                             DesignCase { 2, 80.0, 0.01, 1, 0.0 }));

TEST (ChebyshevIIDesign, OddOrderEndsWithFirstOrderSectionOfZeroAtNyquist)
{
    AntiAliasFilter filter;
    filter.build (5, 40.0, 0.25);
    const BiquadSection& last = filter.sections[2];
    EXPECT_EQ (last.a2, 0.0);
    EXPECT_EQ (last.b2, 0.0);
    EXPECT_EQ (last.b0, last.b1); // 1 + z^-1 (times nothing: the scale goes to the first section)
    EXPECT_NEAR (decibels (filter.cascade.response (0.125)), -0.04, 0.02);
    // Levels from -1900 to -100 dB pass, so the rounding residue left at the zero is enough.
    EXPECT_NEAR (decibels (filter.cascade.response (0.5)), -1000.0, 900.0); // a true zero at Nyquist
}

// The bilinear transform brings the prototype's response at infinite frequency to Nyquist. For an
// even order that is the stop-band level itself, not a zero, so exactly -20 dB is expected.
TEST (ChebyshevIIDesign, SixthOrderTwentyDbHoldsAtNyquistToo)
{
    AntiAliasFilter filter;
    filter.build (6, 20.0, 20000.0 / 44100.0);
    EXPECT_NEAR (decibels (filter.cascade.response (0.5)), -20.0, 1e-6);
}

TEST (ChebyshevIIPrototype, FirstEntryOfEighthOrderSixtyDb)
{
    AntiAliasFilter filter;
    filter.prototype.design (8, 60.0);
    EXPECT_EQ (filter.prototype.count, 8);
    const RootPair& first = filter.analogRoots[0];
    EXPECT_NEAR (first.pole1.real(), -0.098809, 1e-6);
    EXPECT_NEAR (first.pole1.imag(), -0.671429, 1e-6);
    EXPECT_EQ (first.pole2, std::conj (first.pole1));
    EXPECT_EQ (first.zero1.real(), 0.0);
    // With the stop-band edge at 1 the zeros lie on the imaginary axis, the first at 1 / cos (pi /
    // 16) = 1.019591.
    EXPECT_NEAR (first.zero1.imag(), 1.019591, 1e-6);
    EXPECT_EQ (first.zero2, std::conj (first.zero1));
}

// A repeated order and attenuation must return without rewriting the roots, so the marker
// survives; a changed order must rebuild them and overwrite it.
TEST (ChebyshevIIPrototype, RepeatedDesignKeepsRootsAndNewOrderRebuilds)
{
    AntiAliasFilter filter;
    filter.prototype.design (8, 60.0);
    filter.analogRoots[0].pole1 = { 42.0, 0.0 }; // a marker the cached call must leave alone
    filter.prototype.design (8, 60.0);
    EXPECT_EQ (filter.analogRoots[0].pole1, ComplexDouble (42.0, 0.0));
    EXPECT_EQ (filter.prototype.count, 8);

    filter.prototype.design (6, 60.0);
    EXPECT_EQ (filter.prototype.count, 6);
    EXPECT_NE (filter.analogRoots[0].pole1, ComplexDouble (42.0, 0.0));
    EXPECT_EQ (filter.prototype.cachedOrder, 6);
}

TEST (ChebyshevIIPrototype, OddOrderEndsWithRealPoleAndZeroAtInfinity)
{
    AntiAliasFilter filter;
    filter.prototype.design (3, 40.0);
    EXPECT_EQ (filter.prototype.count, 3);
    const RootPair& last = filter.analogRoots[1];
    EXPECT_LT (last.pole1.real(), 0.0);
    EXPECT_EQ (last.pole1.imag(), 0.0);
    EXPECT_EQ (last.pole2, ComplexDouble (0.0, 0.0));
    EXPECT_TRUE (std::isinf (last.zero1.real()));
    EXPECT_EQ (last.zero2, ComplexDouble (0.0, 0.0));
}

TEST (ChebyshevIITransform, MapsRootsIntoTheUnitCircleAndCopiesTheReference)
{
    AntiAliasFilter filter;
    // Set before the design to show that the gain passes through design and transform and becomes
    // the cascade's level at DC, 2 instead of 1.
    filter.prototype.referenceGain = 2.0;
    filter.prototype.design (5, 40.0);
    const double k = lowPassTransform (0.25, filter.digital, filter.prototype);
    EXPECT_NEAR (k, 1.0, 1e-15);
    EXPECT_EQ (filter.digital.count, 5);
    EXPECT_EQ (filter.digital.referenceGain, 2.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT (std::abs (filter.digitalRoots[i].pole1), 1.0);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR (std::abs (filter.digitalRoots[i].zero1), 1.0, 1e-12);
    EXPECT_EQ (filter.digitalRoots[2].zero1, ComplexDouble (-1.0, 0.0));
    EXPECT_EQ (filter.digitalRoots[2].pole2, ComplexDouble (0.0, 0.0));

    filter.cascade.setLayout (filter.digital);
    EXPECT_NEAR (std::abs (filter.cascade.response (0.0)), 2.0, 1e-12);
}

TEST (BiquadSection, RealRootsBuildProductPolynomials)
{
    BiquadSection s;
    // The poles give (1 - 0.5 z^-1)(1 + 0.25 z^-1) = 1 - 0.25 z^-1 - 0.125 z^-2 and the zeros 1 -
    // z^-2. These values are exact in binary, hence the exact comparisons.
    s.setFromRootPair ({ { 0.5, 0.0 }, { -0.25, 0.0 }, { 1.0, 0.0 }, { -1.0, 0.0 } });
    EXPECT_EQ (s.a1, -0.25);
    EXPECT_EQ (s.a2, -0.125);
    EXPECT_EQ (s.b0, 1.0);
    EXPECT_EQ (s.b1, 0.0);
    EXPECT_EQ (s.b2, -1.0);
}

TEST (BiquadCascade, DegenerateLayoutGivesNaNNotACrash)
{
    BiquadSection sections[1];
    BiquadCascade cascade;
    cascade.capacity = 1;
    cascade.storage = sections;
    // At DC the denominator is 1 - 2 + 1 = 0, so no finite scale can bring the gain there to the
    // reference.
    RootPair pair { { 1.0, 0.0 }, { 1.0, 0.0 }, { 0.0, 1.0 }, { 0.0, -1.0 } }; // double pole on the unit circle at DC
    RootLayout layout;
    layout.count = 2;
    layout.capacity = 2;
    layout.storage = &pair;
    cascade.setLayout (layout);
    EXPECT_TRUE (std::isnan (sections[0].b0));
}
} // namespace
