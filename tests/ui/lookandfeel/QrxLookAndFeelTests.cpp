/*
 * Paints look-and-feel parts into off-screen images and reads pixels back, while icon names, text
 * shortening and layout are checked by the values returned. Tests that draw icons first point
 * REZURA_HOME at an empty temporary folder, so the outcome depends on the files they put there
 * themselves. Pixel checks rely on images that start out transparent.
 */
#include "ui/lookandfeel/QrxLookAndFeel.h"
#include "ui/lookandfeel/QrxLookAndFeelVariants.h"

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Counts the pixels with some opacity, which equals the pixels drawn on as long as the image was
// cleared when it was made.
int countInked (const juce::Image& image)
{
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return inked;
}
} // namespace

TEST (QrxLookAndFeel, TickMarkFallsBackToJuceTickWithoutItsIcon)
{
    // The folder has to be declared before the variable that takes its path. Destruction runs the
    // other way, so the folder outlives both the variable and the look and feel.
    vantor::test::TempFolder home;
    vantor::test::ScopedEnvironmentVariable homeVariable { "REZURA_HOME", home.path().getFullPathName().toStdString() };
    QrxLookAndFeel look;
    const juce::Font font (15.0f);

    juce::Image withoutIcon (juce::Image::ARGB, 100, 25, true);
    {
        // The block ends the Graphics before the image is read, so that the drawing is complete by
        // then.
        juce::Graphics g (withoutIcon);
        g.setColour (juce::Colours::white);
        EXPECT_NO_THROW (look.drawPopupMenuTickMark (g, font, { 0, 0, 100, 25 }));
    }
    EXPECT_GT (countInked (withoutIcon), 0);

    juce::Image icon (juce::Image::ARGB, 3, 3, true);
    icon.clear (icon.getBounds(), juce::Colours::black);
    // The same look and feel draws again after this file appears, so the earlier failed lookup
    // must not have been remembered.
    const auto file = home.file ("Resources/graphics/shared/combo-check.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    {
        // The stream buffers its output. Its destructor at the end of the block writes the rest to
        // disk before the icon is looked up.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (icon, out));
    }

    juce::Image withIcon (juce::Image::ARGB, 100, 25, true);
    {
        juce::Graphics g (withIcon);
        g.setColour (juce::Colours::white);
        look.drawPopupMenuTickMark (g, font, { 0, 0, 100, 25 });
    }
    // 3 * 3 = 9 pixels: the icon keeps its own size and is not stretched to the 25-pixel row, and
    // the fallback tick is not drawn as well.
    EXPECT_EQ (countInked (withIcon), 9);
    const int x = (int) font.getAscent();
    // The file is black but the pixel is white, so the icon acts as a mask for the current colour.
    // Row 11 is (25 - 3) / 2, the top row of an icon centred vertically.
    EXPECT_EQ (withIcon.getPixelAt (x, 11), juce::Colours::white);
}

TEST (QrxLookAndFeel, FileIconsByExtensionIgnoringCase)
{
    const juce::File folder ("/tmp");
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.WAV"), false), "filebrowser/file-sample");
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.MID"), false), "filebrowser/file-sequence");
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.mrl"), false), "filebrowser/file-preset");
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.rx2"), false), "filebrowser/file-rex");
    // An unknown extension gives an empty name, and the folder flag below takes precedence over
    // the extension of the same path.
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.txt"), false), "");
    EXPECT_EQ (QrxLookAndFeel::fileIconName (folder.getChildFile ("a.txt"), true), "filebrowser/file-folder");
}

TEST (QrxLookAndFeel, FileBrowserRowWithoutIconFilesDrawsNoIcon)
{
    vantor::test::TempFolder home;
    vantor::test::ScopedEnvironmentVariable homeVariable { "REZURA_HOME", home.path().getFullPathName().toStdString() };
    QrxLookAndFeel look;
    // The thread is not started. It and the list exist because a FileListComponent cannot be built
    // without them, and the row drawing takes one by reference.
    juce::TimeSliceThread thread ("list");
    juce::DirectoryContentsList list (nullptr, thread);
    juce::FileListComponent fileList (list);

    juce::Image row (juce::Image::ARGB, 200, 20, true);
    juce::Graphics g (row);
    EXPECT_NO_THROW (look.drawFileBrowserRow (g, 200, 20, home.file ("song.wav"), "song.wav", nullptr, "1 KB", {},
                                              false, false, 0, fileList));
    // The pixel lies at mid-height in the icon's place, so a missing file leaves no placeholder
    // either.
    EXPECT_EQ (row.getPixelAt (18, 10).getAlpha(), 0);

    std::unique_ptr<juce::Button> goUp;
    // The caller owns the button that comes back, hence the unique_ptr.
    EXPECT_NO_THROW (goUp.reset (look.createFileBrowserGoUpButton()));
    EXPECT_NE (goUp, nullptr);
}

TEST (QrxLookAndFeel, LongLeftJustifiedTextKeepsItsStartAndEnd)
{
    const juce::Font font (14.0f);
    const juce::String text ("A rather long preset name that cannot fit");
    const auto shown = shortenInTheMiddle (text, font, 100);

    EXPECT_TRUE (shown.startsWith ("A "));
    EXPECT_TRUE (shown.endsWith ("fit"));
    // The original text has no dots, so losing exactly one character here means that a single "."
    // marks the gap.
    EXPECT_EQ (shown.removeCharacters (".").length(), shown.length() - 1);
    EXPECT_LE (font.getStringWidthFloat (shown), 100.0f);
    EXPECT_LT (shown.length(), text.length());
}

TEST (QrxLookAndFeel, ToggledOnTextButtonIsFilledWithItsTextOnColour)
{
    QrxLookAndFeel look;
    juce::TextButton button ("x");
    button.setLookAndFeel (&look);
    button.setSize (60, 24);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::orange);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::blue);
    button.setToggleState (true, juce::dontSendNotification);

    juce::Image image (juce::Image::ARGB, 60, 24, true);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, true);
    }
    // The fill comes from textColourOnId. The blue set as buttonColourId must not show.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::orange);

    button.setToggleState (false, juce::dontSendNotification);
    juce::Image off (juce::Image::ARGB, 60, 24, true);
    {
        juce::Graphics g (off);
        button.paintEntireComponent (g, true);
    }
    // When off, the button colour is not painted at this point either: the inside stays
    // transparent.
    EXPECT_EQ (off.getPixelAt (5, 12).getAlpha(), 0);
    // JUCE expects components to let go of a look and feel before it is destroyed.
    button.setLookAndFeel (nullptr);
}

TEST (QrxLookAndFeel, HalfLevelLightsSevenGreenSegments)
{
    QrxLookAndFeel look;
    juce::Image image (juce::Image::ARGB, 146, 20, true);
    {
        juce::Graphics g (image);
        // 0.5 * 14 = 7, so segments 0 to 6 are green and 7 to 13 stay grey.
        look.drawLevelMeter (g, 146, 20, 0.5f);
    }

    // Segment width (146 - 6) / 14 = 10; segment i is centred on x = 3 + 10 i + 5.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (image.getPixelAt (8 + 10 * i, 10), juce::Colour (i < 7 ? 0xff32ff00 : 0xff555555)) << i;
}

TEST (QrxLookAndFeel, SquareScrollbarThumbInsets)
{
    // Along the track the thumb loses 4 pixels at both ends: 20 + 4 = 24 and 50 - 8 = 42. Across
    // it is 3 thick and starts one pixel before the middle: 6 / 2 - 1 = 2 here and 12 / 2 - 1 = 5
    // below.
    EXPECT_EQ (SquaredScrollbarLookAndFeel::thumbArea (6, 300, true, 20, 50), juce::Rectangle<int> (2, 24, 3, 42));
    EXPECT_EQ (SquaredScrollbarLookAndFeel::thumbArea (300, 12, false, 20, 50), juce::Rectangle<int> (24, 5, 42, 3));
}

TEST (QrxLookAndFeel, ComboPopupsHave25PixelRowsAndUnscaledTargets)
{
    NonScaledComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setBounds (10, 20, 120, 24);
    juce::Label label;

    const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getStandardItemHeight(), 25);
    EXPECT_EQ (options.getMinimumWidth(), 120);
    // The popup is placed by a screen rectangle alone. With a target component set, JUCE would
    // take the menu's scale from that component.
    EXPECT_EQ (options.getTargetScreenArea(), box.getScreenBounds());
    EXPECT_EQ (options.getTargetComponent(), nullptr);

    QrxLookAndFeel plain;
    EXPECT_EQ (plain.getOptionsForComboBoxPopupMenu (box, label).getStandardItemHeight(), 25);
}

TEST (QrxLookAndFeel, TitleBarButtonsFromTheRightEdge)
{
    QrxLookAndFeel look;
    juce::DocumentWindow window ("w", juce::Colours::black, 0);
    juce::TextButton close, maximise, minimise;

    look.positionDocumentWindowButtons (window, 0, 0, 300, 25, &minimise, &maximise, &close, false);
    // Buttons are 15 square and centred, (25 - 15) / 2 = 5. From the right, 300 - 3 - 15 = 282,
    // then 282 - 3 - 15 = 264, and 264 - 15 = 249 without a gap.
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (282, 5, 15, 15));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (264, 5, 15, 15));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (249, 5, 15, 15));

    look.positionDocumentWindowButtons (window, 0, 0, 300, 25, &minimise, &maximise, &close, true);
    // On the left they start at 4 and follow in steps of 15, with minimise ahead of maximise.
    EXPECT_EQ (close.getX(), 4);
    EXPECT_EQ (minimise.getX(), 19);
    EXPECT_EQ (maximise.getX(), 34);
}
