/*
 * Checks how the title bar fits its fonts, places its texts and paints itself. Font fitting
 * happens when a text is set, not when the bar is resized, so each case sets the bounds first and
 * the text second. The menu variant adds a back button whose visibility decides where the texts
 * start.
 */
#include "ui/overlays/TouchOverlayTitlebar.h"

#include <gtest/gtest.h>

TEST (TouchOverlayTitlebar, TitlesShrinkByWholePixelsOnlyWhenTheTextChanges)
{
    TouchOverlayTitlebar bar ("A very long title that will never fit into a narrow strip of a titlebar");
    EXPECT_FLOAT_EQ (bar.getTitleFont().getHeight(), 48.67f); // no size yet
    EXPECT_FLOAT_EQ (bar.getSubtitleFont().getHeight(), 24.34f);

    bar.setBounds (0, 0, 1280, 110);
    EXPECT_FLOAT_EQ (bar.getTitleFont().getHeight(), 48.67f); // resizing does not refit

    bar.title.set ("Short");
    EXPECT_FLOAT_EQ (bar.getTitleFont().getHeight(), 48.67f);

    bar.setBounds (0, 0, 140, 110); // 30 pixels for the texts
    bar.title.set ("Attack Time Velocity");
    const float h = bar.getTitleFont().getHeight();
    EXPECT_LT (h, 48.67f);
    // Steps of one pixel from 48.67 keep the fraction .67, which shows that the height was not
    // scaled to fit.
    EXPECT_NEAR (h - std::floor (h), 0.67f, 1.0e-4f); // whole pixels below the start
    EXPECT_LE (bar.getTitleFont().getStringWidthFloat ("Attack Time Velocity"), 30.0f);

    // 111 - 110 leaves a single pixel, so no height fits and the shrinking has to end at 1.0.
    bar.setBounds (0, 0, 111, 110); // 1 pixel
    bar.title.set ("Never fits");
    EXPECT_FLOAT_EQ (bar.getTitleFont().getHeight(), 1.0f);
}

TEST (TouchOverlayTitlebar, ASubtitleSitsAboveAndMovesTheTitleDown)
{
    TouchOverlayTitlebar bar ("Title");
    bar.setBounds (0, 0, 1280, 110);
    EXPECT_EQ (bar.titleArea(), juce::Rectangle<int> (110, 0, 1170, 110));

    bar.subtitle.set ("Sub");
    // Both areas keep their full height; they shift by 14 in opposite directions.
    EXPECT_EQ (bar.titleArea(), juce::Rectangle<int> (110, 14, 1170, 110));
    EXPECT_EQ (bar.subtitleArea(), juce::Rectangle<int> (110, -14, 1170, 110));
}

TEST (TouchOverlayTitlebar, PaintsTheStripTheIconAndTheTitle)
{
    TouchOverlayTitlebar bar ("Reverb");
    bar.setBounds (0, 0, 600, 110);
    ASSERT_TRUE (bar.getIcon().isValid());
    EXPECT_EQ (bar.getIcon().getWidth(), 32);
    EXPECT_EQ (bar.getIcon().getHeight(), 33);

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (590, 5), juce::Colour (53, 53, 55));

    auto brightest = [&] (juce::Rectangle<int> r)
    {
        float best = 0.0f;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                best = std::max (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    // (110 - 32) / 2 = 39 and (110 - 33) / 2 = 38.5, cut to 38.
    EXPECT_GT (brightest ({ 39, 38, 32, 33 }), 0.9f); // the white icon, centred in the 110 square
    EXPECT_GT (brightest ({ 110, 20, 200, 70 }), 0.9f); // the white title
    EXPECT_LT (brightest ({ 0, 0, 30, 30 }), 0.3f);
}

TEST (TouchMenuOverlayTitlebar, HidingTheBackButtonMovesTheTextsLeft)
{
    TouchMenuOverlayTitlebar bar ("Menu");
    int backs = 0;
    bar.backPressed.connect ([&] { ++backs; });
    bar.setBounds (0, 0, 1280, 110);
    EXPECT_EQ (bar.backButton.getBounds(), juce::Rectangle<int> (0, 0, 110, 110));
    EXPECT_EQ (bar.titleArea().getX(), 110);

    bar.backButton.setVisible (false);
    // The texts move left by 56, not by the button's whole 110.
    EXPECT_EQ (bar.titleArea().getX(), 54);

    bar.backButton.setVisible (true);
    bar.backButton.release();
    EXPECT_EQ (backs, 1);
}
