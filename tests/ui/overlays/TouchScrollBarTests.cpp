/*
 * Follows a scroll bar's range from the setter through the range watcher to the thumb and its
 * fader. Time comes from a manual clock, so polls and fades advance only when a test moves it.
 * Thumb positions are pixels along the track, which begins at 1 and is 3 shorter than the bar. The
 * bar displays the range but does not let pointer input change it.
 */
#include "ui/overlays/TouchScrollBar.h"

#include <gtest/gtest.h>

namespace
{
// A vertical touch bar in a visible parent, on a manual clock. A track of 200 pixels needs a bar 203 high.
class ScrollBarTest : public ::testing::Test
{
protected:
    ScrollBarTest()
    {
        parent.setBounds (0, 0, 100, 400);
        parent.setVisible (true); // stands for the window
        parent.addAndMakeVisible (*bar);
        bar->setBounds (0, 0, 12, 203);
    }

    void setRanges (double totalLength, double visibleStart, double visibleLength)
    {
        // The limits go first, because JUCE confines the current range to the limits in force at
        // that moment.
        bar->setRangeLimits (0.0, totalLength);
        bar->setCurrentRange (visibleStart, visibleLength);
        // JUCE reports moves asynchronously; this is the report arriving.
        bar->touchScrollBar.rangeWatcher.checkRanges();
    }

    std::optional<juce::Range<double>> thumb() const { return bar->touchScrollBar.thumbExtent(); }
    float opacity() const { return bar->touchScrollBar.fader.opacity.get(); }

    // The clock and its scope come before the bar so that the bar's timers use them, and they
    // outlive it because members are destroyed in reverse order.
    ManualTouchTimerService clock;
    ScopedTouchTimerService scope { clock };
    juce::Component parent;
    std::unique_ptr<TouchJuceScrollBar> bar = std::make_unique<TouchJuceScrollBar> (true);
};
} // namespace

TEST_F (ScrollBarTest, ATwentyPixelThumbTravelsTheRestOfTheTrack)
{
    // A tenth is visible, so the thumb takes 200 * 100 / 1000 = 20 pixels. At the end of the list
    // it starts at 1 + 200 * 900 / 1000 = 181.
    setRanges (1000.0, 0.0, 100.0);
    ASSERT_TRUE (thumb());
    EXPECT_DOUBLE_EQ (thumb()->getStart(), 1.0);
    EXPECT_DOUBLE_EQ (thumb()->getLength(), 20.0);

    setRanges (1000.0, 900.0, 100.0);
    ASSERT_TRUE (thumb());
    EXPECT_DOUBLE_EQ (thumb()->getStart(), 181.0);
    EXPECT_DOUBLE_EQ (thumb()->getEnd(), 201.0);
}

TEST_F (ScrollBarTest, AVeryLongListGetsTheMinimumThumbThatReachesTheEndOfTheTrack)
{
    // In proportion the thumb would be 200 * 100 / 10000 = 2 pixels, so the minimum of 16 applies.
    setRanges (10000.0, 0.0, 100.0);
    ASSERT_TRUE (thumb());
    EXPECT_DOUBLE_EQ (thumb()->getLength(), 16.0);

    setRanges (10000.0, 9900.0, 100.0);
    ASSERT_TRUE (thumb());
    EXPECT_DOUBLE_EQ (thumb()->getLength(), 16.0);
    // The travel has to shrink to 200 - 16 = 184. With the plain offset of 198 the thumb would run
    // past the track's end at 201.
    EXPECT_NEAR (thumb()->getEnd(), 201.0, 1.0);
}

TEST_F (ScrollBarTest, NoThumbWhenEverythingIsVisibleOrThereIsNothingToMeasure)
{
    setRanges (1000.0, 0.0, 1000.0);
    EXPECT_FALSE (thumb());

    // An empty total range would divide 0 by 0.
    bar->setRangeLimits (0.0, 0.0);
    EXPECT_FALSE (thumb());

    juce::Image image (juce::Image::ARGB, 12, 203, true);
    juce::Graphics g (image);
    bar->touchScrollBar.paint (g);
    EXPECT_EQ (image.getPixelAt (5, 10), juce::Colour (30, 29, 30));

    bar->touchScrollBar.setFollowedScrollBar (nullptr);
    EXPECT_FALSE (thumb());
    bar->touchScrollBar.setFollowedScrollBar (bar.get());
}

TEST_F (ScrollBarTest, TooSmallABarDrawsNoThumb)
{
    setRanges (1000.0, 0.0, 100.0);
    // A height of 3 leaves a track of 0 pixels.
    bar->setBounds (0, 0, 12, 3);
    EXPECT_FALSE (thumb());
    bar->setBounds (0, 0, 0, 203);
    EXPECT_FALSE (thumb());
}

TEST_F (ScrollBarTest, TheThumbFadesInHoldsAndFadesOutOnTheClock)
{
    setRanges (1000.0, 0.0, 100.0);
    EXPECT_EQ (bar->touchScrollBar.fader.state, TouchScrollBarFader::shown);

    // The fade-in takes 400 ms, so 200 ms is half way.
    clock.advance (200);
    EXPECT_NEAR (opacity(), 0.5f, 1.0e-4f);
    clock.advance (200);
    EXPECT_FLOAT_EQ (opacity(), 1.0f);

    // A change every 50 ms keeps it at full opacity.
    for (int i = 1; i <= 30; ++i)
    {
        // No report is forced here; the watcher's own polling notices the change within the 50 ms
        // and restarts the hold.
        bar->setCurrentRange (i * 10.0, 100.0);
        clock.advance (50);
        EXPECT_FLOAT_EQ (opacity(), 1.0f);
    }

    // The hold lasts 1000 ms from the last change noticed: still full at 999, fading one
    // millisecond later.
    clock.advance (999);
    EXPECT_FLOAT_EQ (opacity(), 1.0f);
    clock.advance (1);
    EXPECT_EQ (bar->touchScrollBar.fader.state, TouchScrollBarFader::fadingOut);
    clock.advance (500);
    EXPECT_NEAR (opacity(), 0.5f, 1.0e-4f);
    clock.advance (500);
    EXPECT_NEAR (opacity(), 0.0f, 1.0e-4f);

    // A faded-out thumb still shows at 30 %.
    juce::Image image (juce::Image::ARGB, 12, 203, true);
    juce::Graphics g (image);
    bar->touchScrollBar.paint (g);
    const auto expected = juce::Colour (30, 29, 30).overlaidWith (juce::Colour (87, 90, 97).withAlpha (0.3f));
    const auto pixel = image.getPixelAt (6, 70); // the thumb spans 61 to 81
    EXPECT_NEAR (pixel.getRed(), expected.getRed(), 1);
    EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 1);
}

TEST_F (ScrollBarTest, AChangeDuringTheFadeOutFadesBackIn)
{
    setRanges (1000.0, 0.0, 100.0);
    // The hold counts from the change, not from the end of the fade-in. The fade-out is thus
    // already under way and the opacity is below 1, which the last comparison needs.
    clock.advance (1400);
    ASSERT_EQ (bar->touchScrollBar.fader.state, TouchScrollBarFader::fadingOut);
    const float before = opacity();

    bar->setCurrentRange (50.0, 100.0);
    bar->touchScrollBar.rangeWatcher.checkRanges();
    EXPECT_EQ (bar->touchScrollBar.fader.state, TouchScrollBarFader::shown);
    clock.advance (20);
    EXPECT_GT (opacity(), before);
}

TEST_F (ScrollBarTest, AHiddenBarNeitherPollsNorFades)
{
    parent.setVisible (false);
    EXPECT_FALSE (bar->touchScrollBar.rangeWatcher.isPolling());
    // Changed while hidden: nobody polls, so even 1000 ms leaves the thumb unseen. Once the parent
    // shows again, the first poll picks the change up.
    bar->setRangeLimits (0.0, 1000.0);
    bar->setCurrentRange (0.0, 100.0);
    clock.advance (1000);
    EXPECT_FLOAT_EQ (opacity(), 0.0f);

    parent.setVisible (true);
    EXPECT_TRUE (bar->touchScrollBar.rangeWatcher.isPolling());
    clock.advance (50);
    EXPECT_EQ (bar->touchScrollBar.fader.state, TouchScrollBarFader::shown);
}

TEST_F (ScrollBarTest, PointerInputLeavesTheRangeAlone)
{
    setRanges (1000.0, 0.0, 100.0);
    const auto now = juce::Time::getCurrentTime();
    // The point at y = 150 is far from the thumb at 1 to 21, where a plain JUCE scroll bar would
    // page on a press.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 150.0f }, {}, 1.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, bar.get(), bar.get(), now, { 5.0f, 150.0f }, now, 1, false);
    bar->mouseDown (e);
    bar->mouseDrag (e);
    bar->mouseUp (e);
    juce::MouseWheelDetails wheel { 0.0f, -1.0f, false, false, false };
    bar->mouseWheelMove (e, wheel);
    EXPECT_EQ (bar->getCurrentRangeStart(), 0.0);
}
