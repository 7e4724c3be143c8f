/*
 * Checks draggables and the envelope handles built on them: how a drag is held within limits, and
 * how a place on the travel turns into a value and back. A test places a handle in the parent,
 * gives it an area, then either sets the value and reads the position or drags and reads the
 * value. The travel is the area less the handle's own size, so a 10-pixel handle in a 110-pixel
 * area has 100 pixels to move. Vertical values grow upwards unless inverted, while y grows
 * downwards.
 */
#include "EnvelopeTestSupport.h"

#include "ui/widgets/TouchEnvelopeHandle.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <gtest/gtest.h>

using vantor::test::dragBy;

namespace
{
class DraggableTest : public ::testing::Test
{
protected:
    DraggableTest() { parent.setBounds (0, 0, 400, 300); }

    // The parent does not own the handle. Handles are locals of the test, so they are destroyed
    // before the parent and leave it by themselves.
    template <typename Handle>
    Handle& place (Handle& h, juce::Rectangle<int> bounds)
    {
        parent.addAndMakeVisible (h);
        h.setBounds (bounds);
        return h;
    }

    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    juce::Component parent;
};

} // namespace

TEST_F (DraggableTest, WithoutLimitsADragPinsTheDraggableAtTheOrigin)
{
    TouchDraggable d;
    place (d, { 50, 60, 20, 10 });
    // Free movement would end at (80, 90). With no limits set, the drag goes to the origin
    // instead.
    dragBy (d, 30, 30);
    EXPECT_EQ (d.getPosition(), juce::Point<int> (0, 0));
}

TEST_F (DraggableTest, ADragStopsAtTheLimitsAndFollowsTheFingerBack)
{
    TouchDraggable d;
    place (d, { 50, 60, 20, 10 });
    // The order is minimum x, maximum x, minimum y, maximum y: x may run 0 to 100 and y 40 to 80.
    d.setDragLimits (0, 100, 40, 80);
    auto& processor = d.getGesturesProcessor();

    const auto centre = d.getLocalBounds().getCentre().toFloat();
    // The test steers the drag through the screen position, which does not shift when the
    // draggable itself moves under the finger.
    const auto down = d.localPointToGlobal (centre).toInt();
    auto e = TouchEvent::at (d, centre, 0, down);
    processor.handlePress (e);

    // Unlimited, this would reach (250, 260); the limits cut it to (100, 80).
    e.screenPosition = down + juce::Point<int> (200, 200);
    processor.handleDrag (e);
    EXPECT_EQ (d.getPosition(), juce::Point<int> (100, 80));

    // The offset counts from the press, not from the last event: 50 + 10 = 60 and 60 - 5 = 55.
    // Counted from the clamped place, the step of -190 would have thrown x back to 0.
    e.screenPosition = down + juce::Point<int> (10, -5);
    processor.handleDrag (e);
    EXPECT_EQ (d.getPosition(), juce::Point<int> (60, 55));
    processor.handleRelease (e);

    // A new press starts from where the draggable now is.
    dragBy (d, 5, 0);
    EXPECT_EQ (d.getPosition(), juce::Point<int> (65, 55));
}

TEST_F (DraggableTest, OneAxisHandlesMapTheirPositionToTheirValue)
{
    struct Case
    {
        int orientation;
        int direction;
        float value;
        juce::Point<int> position;
    };
    // Area (10, 20, 110, 60); handle 10 x 10: x travels 10 .. 110, y 20 .. 70.
    const Case cases[] = {
        { TouchDraggableHandle::horizontal, 0, 0.0f, { 10, 20 } },
        { TouchDraggableHandle::horizontal, 0, 0.25f, { 35, 20 } },
        { TouchDraggableHandle::horizontal, 1, 0.25f, { 85, 20 } },
        { TouchDraggableHandle::vertical, 0, 0.0f, { 10, 70 } },
        { TouchDraggableHandle::vertical, 0, 1.0f, { 10, 20 } },
        { TouchDraggableHandle::vertical, 1, 0.5f, { 10, 45 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.orientation) + "/" + juce::String (c.direction) + " " + juce::String (c.value));
        TouchEnvelopeOneAxisHandle h ("A", c.orientation, c.direction, 16.0f, 0.0f, nullptr);
        place (h, { 0, 0, 10, 10 });
        // Horizontal 0.25 gives 10 + 0.25 * 100 = 35, or 110 - 25 = 85 when inverted. Vertical 0.5
        // gives 70 - 0.5 * 50 = 45, and 1.0 lies at the top, y = 20.
        h.setValueArea (juce::Rectangle<int> (10, 20, 110, 60));
        h.value.set (c.value);
        EXPECT_EQ (h.getPosition(), c.position);

        // Dragging back to the origin of the travel gives the value at that end.
        std::vector<float> edited;
        // Connected after the value is set, so the list holds nothing but the edits of the two
        // drags below.
        h.valueEdited.connect ([&edited] (const float& v) { edited.push_back (v); });
        // Goes to the far end first, so the drag back is a real move even for a case that starts
        // at the origin.
        dragBy (h, 1000, 1000);
        dragBy (h, -1000, -1000);
        ASSERT_EQ (edited.size(), 2u);
        // The top left is zero for a plain horizontal handle and for an inverted vertical one; for
        // the other two combinations it is one.
        const bool originIsZero = (c.orientation == TouchDraggableHandle::horizontal) == (c.direction == 0);
        EXPECT_EQ (edited.back(), originIsZero ? 0.0f : 1.0f);
        EXPECT_FALSE (h.dragging.get());
    }
}

TEST_F (DraggableTest, AHandleWithoutRangeSitsAtTheTopAndAnAreaOfItsOwnSizePublishesTheEnd)
{
    TouchDraggableHandle vertical (TouchDraggableHandle::vertical, 0, nullptr);
    place (vertical, { 0, 0, 10, 10 });
    // Minimum and maximum are equal, so there is no span to work out a proportion from, and the
    // handle goes to the top.
    vertical.setRange (0.5f, 0.5f);
    vertical.setValueArea (juce::Rectangle<int> (0, 0, 10, 100));
    vertical.valueChanged();
    EXPECT_EQ (vertical.getY(), 0);

    for (const int direction : { 0, 1 })
    {
        TouchEnvelopeOneAxisHandle h ("A", TouchDraggableHandle::horizontal, direction, 16.0f, 0.0f, nullptr);
        place (h, { 0, 0, 10, 10 });
        // Area and handle are both 10 wide, so the travel is 0 and position says nothing about the
        // value. The drag then gives the value at the start: 0, or 1 when inverted.
        h.setValueArea (juce::Rectangle<int> (30, 30, 10, 10));
        dragBy (h, -5, 0);
        EXPECT_EQ (h.value.get(), direction == 0 ? 0.0f : 1.0f);
        EXPECT_EQ (h.getPosition(), juce::Point<int> (30, 30));
    }
}

TEST_F (DraggableTest, AnAreaSmallerThanTheHandleHoldsItAtTheStart)
{
    TouchEnvelopeOneAxisHandle h ("A", TouchDraggableHandle::horizontal, 0, 16.0f, 0.0f, nullptr);
    place (h, { 0, 0, 40, 40 });
    // 20 - 40 would be a negative travel. The handle must stay at the area's start for any value
    // and for drags both ways.
    h.setValueArea (juce::Rectangle<int> (100, 50, 20, 20));
    for (const float v : { 0.0f, 0.5f, 1.0f })
    {
        h.value.set (v);
        EXPECT_EQ (h.getPosition(), juce::Point<int> (100, 50));
    }
    dragBy (h, 30, 30);
    EXPECT_EQ (h.getPosition(), juce::Point<int> (100, 50));
    dragBy (h, -30, -30);
    EXPECT_EQ (h.getPosition(), juce::Point<int> (100, 50));

    TouchEnvelopeTwoAxisHandle xy ("D1", 0, 0, 16.0f, 0.0f);
    place (xy, { 0, 0, 40, 40 });
    xy.setValueArea (juce::Rectangle<int> (100, 50, 20, 20));
    xy.value.set ({ 1.0f, 0.0f });
    EXPECT_EQ (xy.getPosition(), juce::Point<int> (100, 50));
}

TEST_F (DraggableTest, TwoAxisHandlesStoreTheirProportionsAndMirrorWhenInverted)
{
    TouchEnvelopeTwoAxisHandle h ("D2", 0, 0, 16.0f, 0.0f);
    place (h, { 0, 0, 20, 20 });
    h.setValueArea (juce::Rectangle<int> (0, 0, 220, 120));
    // x is 0.5 * 200 = 100 and y is 100 - 0.25 * 100 = 75.
    h.value.set ({ 0.5f, 0.25f });
    // x travels 0 .. 200, y 0 .. 100 with y growing upwards.
    EXPECT_EQ (h.getPosition(), juce::Point<int> (100, 75));

    int moves = 0;
    h.moved.connect ([&moves] { ++moves; });
    // The new place (150, 50) reads as 150 / 200 = 0.75 and (100 - 50) / 100 = 0.5. Both axes
    // change, yet moved fires once.
    dragBy (h, 50, -25);
    EXPECT_EQ (h.getPosition(), juce::Point<int> (150, 50));
    EXPECT_EQ (h.value.get(), juce::Point<float> (0.75f, 0.5f));
    EXPECT_EQ (moves, 1);

    // Inverting keeps the handle where it is and mirrors the value: 1 - 0.75 = 0.25.
    h.invertX.set (true);
    EXPECT_EQ (h.value.get(), juce::Point<float> (0.25f, 0.5f));
    EXPECT_EQ (h.getPosition(), juce::Point<int> (150, 50));
    // Here the value does not change, because 0.5 is its own mirror.
    h.invertY.set (true);
    EXPECT_EQ (h.value.get(), juce::Point<float> (0.25f, 0.5f));
    EXPECT_EQ (h.getPosition(), juce::Point<int> (150, 50));
}

TEST (RecentreHandleValueMapper, PutsHalfAtTheCentre)
{
    RecentreHandleValueMapper m;
    // The mapping is two straight pieces that meet at the centre. Below it, 0.25 goes to 0.25 /
    // 0.5 * 0.8 = 0.4; above it, 0.75 goes to 0.8 + 0.5 * 0.2 = 0.9.
    m.centre.set (0.8f);
    const std::pair<float, float> valueToPosition[] = {
        { 0.5f, 0.8f }, { 0.25f, 0.4f }, { 0.75f, 0.9f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }
    };
    for (const auto& [v, p] : valueToPosition)
    {
        EXPECT_NEAR (m.valueToPosition (v, 0.0f, 1.0f), p, 1.0e-6f) << v;
        EXPECT_NEAR (m.positionToValue (p, 0.0f, 1.0f), v, 1.0e-6f) << p;
    }

    // With the centre at an end, one of the pieces has no length to divide by. Positions at or
    // past that end must still give a definite value.
    m.centre.set (1.0f);
    EXPECT_EQ (m.positionToValue (1.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ (m.positionToValue (1.5f, 0.0f, 1.0f), 0.5f);
    m.centre.set (0.0f);
    EXPECT_EQ (m.positionToValue (-0.5f, 0.0f, 1.0f), 0.0f);
}

TEST_F (DraggableTest, AMappedHandleSitsAtItsCentreForHalf)
{
    RecentreHandleValueMapper m;
    m.centre.set (0.8f);
    TouchEnvelopeOneAxisHandle h ("F", TouchDraggableHandle::vertical, 0, 16.0f, 0.0f, &m);
    place (h, { 0, 0, 10, 10 });
    h.setValueArea (juce::Rectangle<int> (0, 0, 10, 110));
    h.value.set (0.5f);
    // 80 % of the 100-pixel travel up from the bottom (rounded up to whole pixels).
    EXPECT_NEAR (h.getY(), 20, 1);

    // Position 0.4 of the travel is value 0.25.
    dragBy (h, 0, 60 - h.getY());
    // y = 60 is 40 pixels up from the bottom of the 100-pixel travel, and 0.4 / 0.8 * 0.5 = 0.25.
    // The drag is measured from the actual y, so earlier rounding does not carry over.
    EXPECT_NEAR (h.value.get(), 0.25f, 1.0e-6f);
}

TEST_F (DraggableTest, EnvelopeHandlesReportTouchesAndShowOnlyTheArrowsTheyCanMove)
{
    TouchEnvelopeOneAxisHandle h ("A", TouchDraggableHandle::horizontal, 0, 16.0f, 0.0f, nullptr);
    place (h, { 5, 5, 10, 10 });
    EXPECT_FALSE (h.getWantsKeyboardFocus());

    // Never given an area, the handle keeps its place.
    h.value.set (0.7f);
    EXPECT_EQ (h.getPosition(), juce::Point<int> (5, 5));

    h.setValueArea (juce::Rectangle<int> (0, 0, 110, 10));
    // x can travel 110 - 10 = 100 pixels; the area is exactly as high as the handle, so y has no
    // travel and the up and down arrows stay hidden.
    EXPECT_EQ (h.dragLimits.get(), (DragLimits { 0, 100, 0, 0 }));
    h.value.set (0.0f);
    auto& face = h.image.getHighlightComponent();
    EXPECT_FALSE (face.showsLeftArrow);
    EXPECT_TRUE (face.showsRightArrow);
    EXPECT_FALSE (face.showsUpArrow);
    EXPECT_FALSE (face.showsDownArrow);

    std::vector<bool> touches;
    h.touched.connect ([&touches] (const bool& t) { touches.push_back (t); });
    int presses = 0;
    h.pressed.connect ([&presses] { ++presses; });
    // The last argument leaves the finger down, so touched and dragging can be checked mid-drag.
    // The 1000 pixels stop at the right end, where only the left arrow remains.
    dragBy (h, 1000, 0, false);
    EXPECT_TRUE (h.touched.get());
    EXPECT_TRUE (h.dragging.get());
    EXPECT_TRUE (face.showsLeftArrow);
    EXPECT_FALSE (face.showsRightArrow);
    h.getGesturesProcessor().handleRelease (TouchEvent::at (h, { 5, 5 }));
    EXPECT_EQ (touches, (std::vector<bool> { true, false }));
    EXPECT_EQ (presses, 1);
    EXPECT_FALSE (h.dragging.get());

    // An area exactly the handle's size leaves no arrow.
    h.setValueArea (juce::Rectangle<int> (20, 20, 10, 10));
    EXPECT_FALSE (face.showsLeftArrow || face.showsRightArrow || face.showsUpArrow || face.showsDownArrow);
}
