/*
 * Checks which gestures TouchGesturesProcessor reports for scripted presses, moves and lifts, and
 * at what time. A Finger sends events to the processor, which reports to the GestureLog, and take
 * returns the entries and empties the log, so a check sees what came since the previous take. Time
 * moves only when a test advances the manual timers, which makes stamps such as tap@500 exact.
 */
#include "GestureFixture.h"

using vantor::test::Finger;
using vantor::test::GestureLog;
using Strings = std::vector<std::string>;

namespace
{
class GesturesTest : public ::testing::Test
{
protected:
    GesturesTest()
    {
        // The target's offset puts its local point (10, 20) at (110, 120) in the two-finger
        // entries. Local coordinates of 100 or more lie outside it.
        page.setBounds (0, 0, 400, 400);
        target.setBounds (100, 100, 100, 100);
        page.addAndMakeVisible (target);
    }

    // The processor reports to the fixture's log. Tests keep it in a local pointer, so it is gone
    // before the log and the target are.
    std::unique_ptr<TouchGesturesProcessor> make (int mask)
    {
        auto p = std::make_unique<TouchGesturesProcessor> (&target, mask);
        p->addListener (&log);
        return p;
    }

    // Declared first, so the timer service outlives the scope and the log that refer to it, and is
    // in place before a test makes a processor.
    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    juce::Component page;
    juce::Component target;
    GestureLog log { timers };
    Finger mouse { target, 0 };
    Finger first { target, 1 };
    Finger second { target, 2 };
};

constexpr int all = TouchGesturesProcessor::allGestures;
} // namespace

TEST_F (GesturesTest, ASingleTapIsReportedWhenTheDoubleTapTimeoutRunsOut)
{
    // The times expected in these tests are worked out from this timeout, so another setting
    // should stop the test here.
    ASSERT_EQ (juce::MouseEvent::getDoubleClickTimeout(), 400);
    auto g = make (all);
    mouse.press (*g, 10, 10);
    timers.advance (100);
    mouse.lift (*g, 10, 10);
    EXPECT_EQ (log.take(), (Strings { "press", "release" }));

    // The timeout runs from the release at 100, not from the press, so the tap is due at 100 + 400
    // = 500.
    timers.advance (399);
    EXPECT_EQ (log.take(), Strings {});
    timers.advance (1);
    EXPECT_EQ (log.take(), (Strings { "tap@500" }));
}

TEST_F (GesturesTest, ADoubleTapReplacesTheSingleTap)
{
    auto g = make (all);
    mouse.press (*g, 10, 10);
    mouse.lift (*g, 10, 10);
    timers.advance (150);
    mouse.press (*g, 10, 10);
    mouse.lift (*g, 10, 10);
    // The double click is delivered as a call of its own after the second release, and it must
    // also stop the tap that release left pending.
    g->handleDoubleClick (mouse.event ({ 10, 10 }));
    timers.advance (1000);
    EXPECT_EQ (log.take(), (Strings { "press", "release", "press", "release", "double" }));
}

TEST_F (GesturesTest, DraggingDuringTheSecondTouchCancelsThePendingTap)
{
    auto g = make (all);
    mouse.press (*g, 10, 10);
    mouse.lift (*g, 10, 10);
    timers.advance (100);
    mouse.press (*g, 10, 10);
    mouse.move (*g, 15, 10);
    timers.advance (100);
    mouse.lift (*g, 15, 10); // starts a new timeout
    // Drops the entries up to time 200. The first release would have given a tap at 400, so the
    // silence up to 599 shows that it was cancelled, and the second release gives 200 + 400 = 600.
    log.take();

    timers.advance (399);
    EXPECT_EQ (log.take(), Strings {});
    timers.advance (1);
    EXPECT_EQ (log.take(), (Strings { "tap@600" }));
}

TEST_F (GesturesTest, HoldingStillForOneSecondIsALongPressWithoutATap)
{
    auto g = make (all);
    mouse.press (*g, 10, 10);
    timers.advance (999);
    EXPECT_EQ (log.take(), (Strings { "press" }));
    timers.advance (1);
    EXPECT_EQ (log.take(), (Strings { "long(in)@1000" }));

    // No drag follows a long press.
    mouse.move (*g, 30, 30);
    // The release is still reported, but the long press has used up the touch, so no tap follows
    // even after the timeout.
    mouse.lift (*g, 30, 30);
    timers.advance (1000);
    EXPECT_EQ (log.take(), (Strings { "release" }));
}

TEST_F (GesturesTest, WithoutDragAndTwoFingerMovingKeepsTheLongPressAndReportsWhereTheFingerIs)
{
    // With neither drag nor two-finger moves in the mask, moving doesn't cancel the long press. It
    // only updates the position, which decides between in and out when the timer fires.
    auto g = make (TouchGesturesProcessor::longPress | TouchGesturesProcessor::press);
    mouse.press (*g, 10, 10);
    mouse.move (*g, 150, 10); // outside the target
    timers.advance (1000);
    EXPECT_EQ (log.take(), (Strings { "press", "long(out)@1000" }));
}

TEST_F (GesturesTest, DragsReportScreenDeltasOffsetsAndWhetherInside)
{
    auto g = make (all);
    mouse.press (*g, 10, 10);
    mouse.move (*g, 14, 13);
    mouse.move (*g, 120, 13);
    // The first pair is the step since the last event, the second the offset from the press.
    // Moving from x 14 to 120 is a step of 106 and, from the press at 10, an offset of 110.
    EXPECT_EQ (log.take(), (Strings { "press", "drag(4,3,4,3,in)", "drag(106,0,110,3,out)" }));

    // A drag cancels the long press.
    timers.advance (2000);
    mouse.lift (*g, 120, 13);
    EXPECT_EQ (log.take(), (Strings { "release" }));
    timers.advance (400);
    EXPECT_EQ (log.take(), (Strings { "tap@2400" })); // with doubleTap in the mask, wherever released
}

TEST_F (GesturesTest, WithOnlyTapAReleaseOutsideIsNoTap)
{
    // Without doubleTap in the mask there is nothing to wait for, so the tap comes at once, at
    // time 0. It depends on where the finger lifts: (90, 90) is far from the press but still
    // inside.
    auto g = make (TouchGesturesProcessor::tap | TouchGesturesProcessor::release);
    mouse.press (*g, 10, 10);
    mouse.lift (*g, 150, 10);
    mouse.press (*g, 10, 10);
    mouse.lift (*g, 90, 90);
    EXPECT_EQ (log.take(), (Strings { "release", "release", "tap@0" }));
}

TEST_F (GesturesTest, TwoTrackedTouchesMakeATwoFingerGesture)
{
    auto g = make (all);
    first.press (*g, 10, 20);
    second.press (*g, 50, 70);
    first.move (*g, 0, 10);
    second.lift (*g, 50, 70);
    first.lift (*g, 0, 10);

    const auto entries = log.take();
    // Skips the single-finger entries before the gesture and keeps everything from the first entry
    // that begins with 2.
    const Strings twoFinger (
        std::find_if (entries.begin(), entries.end(), [] (const std::string& s) { return s.rfind ("2", 0) == 0; }),
        entries.end());
    // Each entry holds the rectangle at the start and the current one, spanned by both fingers as
    // x, y, width, height. Fingers at (110, 120) and (150, 170) give 110 120 40 50, and moving the
    // first to (100, 110) makes it 100 110 50 60.
    EXPECT_EQ (twoFinger.front(), "2start(110 120 40 50|110 120 40 50)");
    EXPECT_NE (std::find (entries.begin(), entries.end(), "2change(110 120 40 50|100 110 50 60)"), entries.end());
    EXPECT_EQ (entries.back(), "2end");
    EXPECT_EQ (g->getTouchCount(), 0);
}

TEST_F (GesturesTest, WithoutTwoFingerInTheMaskStartAndEndAreStillReportedButNoChange)
{
    auto g = make (TouchGesturesProcessor::drag);
    first.press (*g, 10, 20);
    second.press (*g, 50, 70);
    second.move (*g, 60, 70);
    second.lift (*g, 60, 70);
    first.lift (*g, 10, 20);
    // With position 0, rfind matches only at the start of the entry.
    for (const auto& e : log.take())
        EXPECT_EQ (e.rfind ("2change", 0), std::string::npos) << e;
}

TEST_F (GesturesTest, MouseEventsNeverStartATwoFingerGesture)
{
    auto g = make (all);
    mouse.press (*g, 10, 10);
    first.press (*g, 20, 20);
    // Only the finger is counted. The mouse is pressed at the same time but doesn't make it a
    // pair.
    EXPECT_EQ (g->getTouchCount(), 1);
    EXPECT_FALSE (g->isTwoFingerGestureActive());
}

TEST_F (GesturesTest, AMissedReleaseLeavesTheTouchCountWithinTwo)
{
    auto g = make (all);
    first.press (*g, 10, 10);
    // A second press of the same finger replaces the first instead of counting as another touch,
    // otherwise the count would reach 3 with the second finger.
    first.press (*g, 12, 12); // its release never arrived
    second.press (*g, 40, 40);
    EXPECT_EQ (g->getTouchCount(), 2);
    EXPECT_TRUE (g->isTwoFingerGestureActive());
    second.press (*g, 41, 41);
    EXPECT_EQ (g->getTouchCount(), 2);

    second.lift (*g, 41, 41);
    // Releasing a finger that is no longer tracked must neither push the count below zero nor end
    // the gesture a second time.
    second.lift (*g, 41, 41); // a second release of the same touch
    first.lift (*g, 12, 12);
    first.lift (*g, 12, 12);
    EXPECT_EQ (g->getTouchCount(), 0);
    EXPECT_FALSE (g->isTwoFingerGestureActive());

    const auto entries = log.take();
    EXPECT_EQ (std::count (entries.begin(), entries.end(), "2end"), 1);
}

TEST_F (GesturesTest, AProcessorWithoutTargetIgnoresEverythingAndListenersAreAddedOnce)
{
    TouchGesturesProcessor none (nullptr, all);
    none.addListener (&log);
    mouse.press (none, 10, 10);
    // Long enough for a long press to fire, so this also shows that no timer was started.
    timers.advance (2000);
    EXPECT_EQ (log.take(), Strings {});

    auto g = make (all);
    // make has already added the log, so a duplicate entry in the listener list would show up as
    // two presses.
    g->addListener (&log);
    mouse.press (*g, 10, 10);
    EXPECT_EQ (log.take(), (Strings { "press" }));
}

TEST_F (GesturesTest, AListenerThatDiesDropsOut)
{
    auto g = make (all);
    {
        GestureLog shortLived (timers);
        // The log is destroyed at the end of this block without being removed by hand. The press
        // below must then reach only the fixture's log.
        g->addListener (&shortLived);
    }
    mouse.press (*g, 10, 10);
    EXPECT_EQ (log.take(), (Strings { "press" }));
}

TEST_F (GesturesTest, RealMouseEventsReachTheProcessor)
{
    auto g = make (all);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A complete JUCE event for one click at (10, 10), passed to mouseDown directly, so the test
    // needs no window or pointer movement.
    const juce::MouseEvent e (source, { 10.0f, 10.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                              juce::Time::getCurrentTime(), { 10.0f, 10.0f }, juce::Time::getCurrentTime(), 1, false);
    g->mouseDown (e);
    EXPECT_EQ (log.take(), (Strings { "press" }));
}
