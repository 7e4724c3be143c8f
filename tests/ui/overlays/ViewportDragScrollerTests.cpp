/*
 * Plays scripted touches into the scroller and checks where the viewport ends up. The fixture
 * remembers each finger's press point, while a flick runs on a hand-driven clock and moves only
 * when a test advances it. Event time stamps and that clock are separate: the stamps give a flick
 * its speed, the clock gives it ticks. Drags fed to the scroller begin with a one-pixel step,
 * because its threshold counts from the first distance it measures.
 */
#include "ui/overlays/ViewportDragScroller.h"

#include <gtest/gtest.h>

namespace
{
// A 300 x 500 viewport over a 300 x 3000 column, scrolled vertically; events are fed as records in the
// viewport's coordinates, with their own time stamps.
class DragScrollerTest : public ::testing::Test
{
protected:
    DragScrollerTest()
    {
        content.setBounds (0, 0, 300, 3000);
        viewport.setViewedComponent (&content, false);
        viewport.setBounds (0, 0, 300, 500);
        // Without scroll bars the full 500 pixels stay visible, so the lowest view position is
        // 3000 - 500 = 2500.
        viewport.setScrollBarsShown (false, false);
    }

    TouchEvent event (int source, int x, int y, juce::uint32 timeMs)
    {
        // A source with no earlier press gets (0, 0) as its press point, since operator[] inserts
        // a default point.
        auto e = TouchEvent::at (viewport, { (float) x, (float) y }, source, downAt[source]);
        e.timeMs = timeMs;
        return e;
    }

    void press (int source, int x, int y, juce::uint32 t)
    {
        downAt[source] = { x, y };
        scroller.handlePress (event (source, x, y, t));
    }
    void drag (int source, int x, int y, juce::uint32 t) { scroller.handleDrag (event (source, x, y, t)); }
    void release (int source, int x, int y, juce::uint32 t) { scroller.handleRelease (event (source, x, y, t)); }

    int viewY() const { return viewport.getViewPositionY(); }

    // Declaration order matters: the clock and its scope exist before the scroller, and the
    // viewport outlives the scroller that points to it.
    ManualTouchTimerService clock;
    ScopedTouchTimerService scope { clock };
    juce::Component content;
    juce::Viewport viewport;
    ViewportDragScroller scroller { &viewport, 2 };
    std::map<int, juce::Point<int>> downAt;
};
} // namespace

TEST_F (DragScrollerTest, TheViewFollowsOnlyAfterMoreThanThirtyPixels)
{
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    drag (0, 100, 399, 10); // the first measured distance: -1
    drag (0, 100, 369, 20); // 30 more: not yet
    EXPECT_EQ (viewY(), 1000);
    EXPECT_FALSE (scroller.dragging.get());

    drag (0, 100, 368, 30); // 31: the view moves by the travel since the previous event only
    EXPECT_EQ (viewY(), 1001);
    EXPECT_TRUE (scroller.dragging.get());

    drag (0, 100, 300, 40);
    EXPECT_EQ (viewY(), 1069);
}

TEST_F (DragScrollerTest, AFlickKeepsTheViewMovingWithDecayingSpeed)
{
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    drag (0, 100, 399, 10);
    drag (0, 100, 350, 20);
    drag (0, 100, 330, 70); // sampled: 70 pixels upward in 0.07 s
    const int atRelease = viewY();
    release (0, 100, 330, 70);

    auto& inertia = scroller.getInertialScroll();
    EXPECT_TRUE (inertia.active.get());
    // 70 pixels in 0.07 s is 1000 pixels a second; the flick starts at half of that.
    EXPECT_NEAR (inertia.speedY.get(), 500.0f, 0.01f);
    EXPECT_TRUE (scroller.dragging.get());

    clock.advance (50);
    // The steps fit a flick that covers a sixth of its remaining way every 50 ms: 500 / 6 = 83.3,
    // then 83.3 + 416.7 / 6 = 152.8, with fractions cut off.
    EXPECT_EQ (viewY(), atRelease + 83);
    clock.advance (50);
    EXPECT_EQ (viewY(), atRelease + 152);

    clock.advance (10000);
    EXPECT_FALSE (inertia.isTimerRunning());
    EXPECT_NEAR (viewY(), atRelease + 500, 3);
}

TEST_F (DragScrollerTest, AFingerThatRestsBeforeReleaseGivesNoFlick)
{
    press (0, 100, 400, 0);
    drag (0, 100, 399, 10);
    drag (0, 100, 350, 20);
    drag (0, 100, 330, 70);
    // 101 ms after the last drag; the same path released at 70 ms does flick in the test above.
    release (0, 100, 330, 171);
    EXPECT_FALSE (scroller.getInertialScroll().active.get());
    EXPECT_FALSE (scroller.dragging.get());
}

TEST_F (DragScrollerTest, AHorizontalFlickOnAVerticalScrollerEndsAfterOneTick)
{
    DragScrollerTest::viewport.setViewPosition (0, 1000);
    ViewportInertialAutoScroll inertia (&viewport, 2);
    ViewportInertialAutoScroll::DragSample sample;
    inertia.beginDrag (sample, event (0, 200, 100, 0));
    inertia.sampleDrag (sample, event (0, 100, 100, 100));
    inertia.endDrag (sample, event (0, 100, 100, 100));
    ASSERT_TRUE (inertia.isTimerRunning());
    // All travel was sideways, so the timer starts with nothing to do vertically and its first
    // tick ends it.
    EXPECT_EQ (inertia.speedY.get(), 0.0f);

    clock.advance (50);
    EXPECT_FALSE (inertia.isTimerRunning());
    EXPECT_EQ (viewY(), 1000);
}

TEST_F (DragScrollerTest, TwoFingersMoveTheViewEightPixelsPerPixel)
{
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    press (1, 150, 400, 0);
    EXPECT_EQ (scroller.getTouchCount(), 2);

    drag (0, 100, 399, 10);
    drag (0, 100, 360, 20);
    // The factor fits the cube of the finger count: 8 for two, 27 for three below.
    EXPECT_EQ (viewY(), 1000 + 39 * 8);
}

TEST_F (DragScrollerTest, ThreeFingersMoveItTwentySevenPixelsPerPixel)
{
    viewport.setViewPosition (0, 100);
    press (0, 100, 400, 0);
    press (1, 150, 400, 0);
    press (2, 200, 400, 0);
    drag (0, 100, 399, 10);
    drag (0, 100, 359, 20);
    EXPECT_EQ (viewY(), 100 + 40 * 27);
}

TEST_F (DragScrollerTest, ATwoFingerSwipeAcrossJumpsToTheEndOrTheStart)
{
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    press (1, 150, 400, 0);
    drag (1, 150, 401, 10);
    // 270 pixels to the right outweigh 39 down, which as a two-finger drag would have moved the
    // view up by 39 * 8 = 312.
    drag (1, 420, 440, 20);
    EXPECT_EQ (viewY(), 2500);

    drag (1, 140, 445, 30);
    EXPECT_EQ (viewY(), 0);
}

TEST_F (DragScrollerTest, APressStopsARunningFlickWhereItIs)
{
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    drag (0, 100, 399, 10);
    drag (0, 100, 350, 20);
    drag (0, 100, 330, 70);
    release (0, 100, 330, 70);
    clock.advance (100);
    const int stopped = viewY();

    press (0, 100, 300, 300);
    EXPECT_FALSE (scroller.getInertialScroll().isTimerRunning());
    EXPECT_FALSE (scroller.getInertialScroll().active.get());
    EXPECT_FALSE (scroller.dragging.get());
    clock.advance (500);
    EXPECT_EQ (viewY(), stopped);
}

TEST_F (DragScrollerTest, DisabledScrollerIgnoresDrags)
{
    scroller.enabled.set (false);
    viewport.setViewPosition (0, 1000);
    press (0, 100, 400, 0);
    drag (0, 100, 399, 10);
    drag (0, 100, 300, 20);
    EXPECT_EQ (viewY(), 1000);
}

TEST_F (DragScrollerTest, AThresholdCountsFromItsFirstMeasurement)
{
    DragThreshold t;
    t.feed (10);
    t.feed (40);
    EXPECT_FALSE (t.exceeded.get());
    // 31 away from the first value 10, whereas 40 was exactly 30 away; the limit must be passed,
    // in either direction.
    t.feed (-21);
    EXPECT_TRUE (t.exceeded.get());
    t.reset();
    EXPECT_FALSE (t.exceeded.get());
    t.feed (100);
    EXPECT_FALSE (t.exceeded.get());
}
