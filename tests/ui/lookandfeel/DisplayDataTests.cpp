/*
 * Checks the numbers behind faders, meters and colours against values worked out separately. The
 * gain laws supply constants that the fader law and the scales build on: the fader law is a table
 * of rising gains read in both directions, and the scales turn decibels into positions counted
 * from the top, so a mark lies at one minus the position the law gives. Constants and table ends
 * are compared exactly, while values that pass through logarithms or interpolation get a small
 * tolerance. The tests share no state and can run in any order.
 */
#include "ui/lookandfeel/FaderLaw.h"
#include "ui/lookandfeel/GainLaws.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/ScaleMarks.h"
#include "ui/lookandfeel/SharedTexts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (GainLaws, ConstantsAreTheSinglePrecisionPowersAndRoots)
{
    // 20 times 1.2 is 24 dB of gain at full scale, and 20 times 0.3 below is 6 dB. Under a
    // fourth-power law a gain of 1 lies at one over the fourth root of full scale, about 0.501.
    const auto quartic = std::pow (10.0f, 1.2f);
    const auto square = std::pow (10.0f, 0.3f);

    EXPECT_EQ (quarticLawFullScaleGain, quartic);
    EXPECT_EQ (quarticLawFourthRoot, std::pow (quartic, 0.25f));
    EXPECT_EQ (quarticLawUnityPosition, 1.0f / quarticLawFourthRoot);
    EXPECT_EQ (squareLawFullScaleGain, square);
    EXPECT_EQ (squareLawSquareRoot, std::sqrt (square));
    EXPECT_EQ (squareLawUnityPosition, 1.0f / squareLawSquareRoot);
    EXPECT_EQ (maxFaderGain, squareLawFullScaleGain);

    // Written-out decimals catch a mistake that the constants and the formulas above might share.
    EXPECT_NEAR (quarticLawFullScaleGain, 15.848933f, 1e-5f);
    EXPECT_NEAR (quarticLawUnityPosition, 0.50118721f, 1e-7f);
    EXPECT_NEAR (squareLawSquareRoot, 1.4125376f, 1e-7f);
    EXPECT_NEAR (squareLawUnityPosition, 0.70794576f, 1e-7f);
}

TEST (FaderLaw, PointsOfTheLaw)
{
    const auto& g = faderLawGains();
    const auto dB = [&] (int i) { return 20.0 * std::log10 ((double) g[(size_t) i]); };

    // The ends of the table are about -70 dB and +6 dB, and index 85 is exactly unity.
    EXPECT_EQ (g[0], 3.1623e-4f);
    EXPECT_EQ (g[100], 1.9952623f);
    EXPECT_EQ (g[85], 1.0f);

    const struct
    {
        int index;
        double decibels;
    } points[] = { { 1, -66.4 },  { 2, -63.373 }, { 3, -60.92 }, { 4, -59.04 }, { 36, -20.0 },
                   { 40, -18.0 }, { 41, -17.6 },  { 85, 0.0 },   { 99, 5.6 } };

    for (const auto& p : points)
        EXPECT_NEAR (dB (p.index), p.decibels, 1e-5) << p.index;

    // The rise must be strict, because two equal neighbours would leave the way back from gain to
    // position undecided.
    for (int i = 1; i <= 100; ++i)
        EXPECT_LT (g[(size_t) i - 1], g[(size_t) i]) << "the law rises at " << i;
}

TEST (FaderLaw, PositionAndGainAreInverse)
{
    EXPECT_EQ (faderGainForPosition (0.85f), 1.0f);
    EXPECT_FLOAT_EQ (faderPositionForGain (1.0f, 0, 100), 0.85f);
    // A gain of 0.1 is -20 dB, which the table holds at index 36, hence 0.36.
    EXPECT_FLOAT_EQ (faderPositionForGain (0.1f, 0, 100), 0.36f);
    EXPECT_EQ (faderPositionForGain (1.9952623f, 0, 100), 1.0f);
    EXPECT_EQ (faderPositionForGain (3.1623e-4f, 0, 100), 0.0f);

    // 0.0625 is a power of two, so the steps add up without rounding and the loop reaches 1.0
    // exactly.
    for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
        EXPECT_NEAR (faderPositionForGain (faderGainForPosition (x), 0, 100), x, 1e-5f) << x;

    EXPECT_EQ (faderGainForPosition (-1.0f), faderLawGains().front());
    EXPECT_EQ (faderGainForPosition (2.0f), faderLawGains().back());
}

TEST (FaderLaw, GainsOutsideTheLawExtrapolateAndBadInputIsNeutral)
{
    EXPECT_LT (faderPositionForGain (0.0f, 0, 100), 0.0f) << "a gain of 0 lies a little below the bottom";
    EXPECT_GT (faderPositionForGain (0.0f, 0, 100), -0.05f);
    EXPECT_GT (faderPositionForGain (4.0f, 0, 100), 1.0f);
    EXPECT_EQ (faderPositionForGain (std::nanf (""), 0, 100), 0.0f);
    EXPECT_FLOAT_EQ (faderPositionForGain (1.0f, 100, 0), 0.85f) << "indexes are taken in rising order";
    EXPECT_FLOAT_EQ (faderPositionForGain (1.0f, -5, 500), 0.85f) << "indexes are clamped";
    // With both indexes equal there is nothing to interpolate, so the result is 40 / 100 whatever
    // the gain.
    EXPECT_EQ (faderPositionForGain (1.0f, 40, 40), 0.4f);
}

struct ExpectedMark
{
    const char* label;
    bool major;
    float position; // negative: only checked for the order of the marks
};

void expectMarks (const std::vector<ScaleMark>& marks, std::initializer_list<ExpectedMark> expected)
{
    // A fatal check, since the loop indexes marks by the position in the expected list.
    ASSERT_EQ (marks.size(), expected.size());
    size_t i = 0;

    for (const auto& e : expected)
    {
        const auto& m = marks[i];
        EXPECT_EQ (m.label, juce::String::fromUTF8 (e.label)) << i;
        EXPECT_EQ (m.major, e.major) << e.label;

        if (e.position >= 0.0f)
        {
            EXPECT_NEAR (m.position, e.position, 2e-7f) << e.label;
        }

        if (i > 0)
        {
            // Positions grow downwards from 0 at the top, so each mark needs a larger one than the
            // mark before it.
            EXPECT_GT (m.position, marks[i - 1].position) << e.label << " lies below the mark above it";
        }

        ++i;
    }
}

TEST (ScaleMarks, FaderScale)
{
    const auto& marks = volumeFaderScaleMarks();
    // The positions mirror the fader table: 0 dB at index 85 gives 1 - 0.85 = 0.15, and -18 dB at
    // index 40 gives 0.6.
    expectMarks (marks, { { "+6", true, 0.0f },
                          { "0", true, 0.15f },
                          { "-6", false, 0.3f },
                          { "-12", false, -1 },
                          { "-18", false, 0.6f },
                          { "-24", false, -1 },
                          { "-30", true, -1 },
                          { "-36", false, -1 },
                          { "-48", false, -1 },
                          { "-60", true, -1 } });

    EXPECT_EQ (marks[0].position, 0.0f) << "+6 is exactly the top";
    EXPECT_EQ (marks[1].position, 1.0f - faderPositionForGain (1.0f, 0, 100)) << "0 sits at the unity position";
}

TEST (ScaleMarks, MeterScales)
{
    // Meters follow the square law: -20 dB is a gain of 0.1, its square root is 0.3162, and 1 -
    // 0.3162 gives 0.6838.
    expectMarks (meterScaleMarks(), { { "0", true, 0.0f },
                                      { "-3", false, 0.15860486f },
                                      { "-9", true, 0.40433786f },
                                      { "-20", true, 0.68377223f },
                                      { "-30", false, 0.82217206f },
                                      { "-\xe2\x88\x9e", true, 1.0f } });

    // The same law moved by 6 dB, so -3 lies here where -9 lies on the scale without headroom.
    expectMarks (meterScaleMarksWithHeadroom(), { { "+6", true, 0.0f },
                                                  { "+3", false, 0.15860486f },
                                                  { "0", true, 0.29205422f },
                                                  { "-3", false, 0.40433786f },
                                                  { "-9", true, 0.5783035f },
                                                  { "-20", true, 0.77612789f },
                                                  { "-30", false, 0.87410746f },
                                                  { "-\xe2\x88\x9e", true, 1.0f } });
}

TEST (ScaleMarks, MinusInfinityLabelIsHyphenAndInfinitySign)
{
    const auto label = minusInfinityLabel();
    // Counted in characters; in UTF-8 the label takes four bytes.
    ASSERT_EQ (label.length(), 2);
    EXPECT_EQ (label[0], (juce::juce_wchar) '-');
    EXPECT_EQ (label[1], (juce::juce_wchar) 0x221e);
}

TEST (ShellTexts, Values)
{
    EXPECT_STREQ (guiScaleSettingKey, "GUI Scale");
    EXPECT_STREQ (minusInfinityDecibelText, "-INF dB");
    EXPECT_STREQ (resourcePathSeparator, "/");
}

TEST (LookColours, OpaqueArgbWords)
{
    // Checked while compiling: 199, 206 and 209 are c7, ce and d1 in hex, behind a full alpha of
    // ff.
    static_assert (opaqueColour (199, 206, 209) == 0xffc7ced1u);
    EXPECT_EQ (simpleLookColours[1], 0xff3c3d41u);
    EXPECT_EQ (touchLookBaseColours.front(), 0xff2f2f32u);
    EXPECT_EQ (touchLookBaseColours[9], touchLookBaseColours[10]);
    EXPECT_EQ (touchLookBaseColours.back(), 0xffe8d429u);
}
} // namespace
