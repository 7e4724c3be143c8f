/*
 * Checks how a widget and its touch target are tied together, and how a FollowingTouchTarget stays
 * on top of the component it follows. The widget receives touches as the listener of the target's
 * processor, while the target tracks the followed component's bounds, visibility and parent.
 * Either of the two may be deleted first, and the tests cover both orders.
 */
#include "GestureFixture.h"

#include "ui/widgets/touch/TouchTarget.h"

#include <memory>

using vantor::test::Finger;

namespace
{
// Counts its callbacks, so a test can tell a repeated notification from a single one.
class Widget : public juce::Component, public TouchTargettable
{
public:
    void touchTargetChanged() override { ++targetChanges; }
    void touchPressed (const TouchEvent&) override { ++presses; }
    int targetChanges = 0;
    int presses = 0;
};

class TouchTargetTest : public ::testing::Test
{
protected:
    TouchTargetTest()
    {
        page.setBounds (0, 0, 400, 300);
        widget.setBounds (20, 30, 100, 50);
        page.addAndMakeVisible (widget);
    }

    // The timer service is in place before a test creates a target, whose processor handles the
    // touches. The widget is declared after the page and so is destroyed first, leaving the page
    // while that still exists.
    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    juce::Component page;
    Widget widget;
};
} // namespace

TEST_F (TouchTargetTest, SettingATargetMakesTheWidgetItsOwnerAndListenerOnce)
{
    TouchTarget target (TouchGesturesProcessor::allGestures);
    widget.setTouchTarget (&target);
    // Setting the same target again reports a change again, hence the count of 2, but must not add
    // the widget as a listener twice, or one press would count double.
    widget.setTouchTarget (&target);
    EXPECT_EQ (widget.targetChanges, 2);
    EXPECT_EQ (target.getOwnerComponent(), &widget);

    Finger (target, 0).press (target.processor, 1, 1);
    EXPECT_EQ (widget.presses, 1);

    // Clearing the target still reports the change; the old target keeps its owner and listener.
    widget.setTouchTarget (nullptr);
    EXPECT_EQ (widget.getTouchTarget(), nullptr);
    EXPECT_EQ (widget.targetChanges, 3);
    EXPECT_EQ (target.getOwnerComponent(), &widget);
    Finger (target, 0).press (target.processor, 1, 1);
    EXPECT_EQ (widget.presses, 2);
}

TEST_F (TouchTargetTest, AFollowingTargetLiesOverTheFollowedComponentGrownByItsMargins)
{
    // Constructing the target also sets it as the widget's touch target and adds it to the
    // widget's parent.
    auto target = std::make_unique<FollowingTouchTarget> (widget, widget, juce::BorderSize<int> (1, 2, 3, 4));
    EXPECT_EQ (widget.getTouchTarget(), target.get());
    EXPECT_EQ (target->getParentComponent(), &page);
    // The last child is the front one in JUCE, so the target gets the touches before the widget
    // below it.
    EXPECT_EQ (page.getIndexOfChildComponent (target.get()), page.getNumChildComponents() - 1);
    // BorderSize takes top, left, bottom, right. The widget at (20, 30), sized 100 x 50, grows to
    // x 20 - 2, y 30 - 1, width 100 + 2 + 4 and height 50 + 1 + 3.
    EXPECT_EQ (target->getBounds(), juce::Rectangle<int> (18, 29, 106, 54));
    EXPECT_TRUE (target->isVisible());

    widget.setBounds (50, 60, 10, 10);
    EXPECT_EQ (target->getBounds(), juce::Rectangle<int> (48, 59, 16, 14));

    widget.setVisible (false);
    EXPECT_FALSE (target->isVisible());
    widget.setVisible (true);
    EXPECT_TRUE (target->isVisible());

    // Without a parent there is nothing to lie over, so the target leaves the page too and gives
    // up its bounds. Adding the widget again brings it back.
    page.removeChildComponent (&widget);
    EXPECT_EQ (target->getParentComponent(), nullptr);
    EXPECT_TRUE (target->getBounds().isEmpty());

    page.addAndMakeVisible (widget);
    EXPECT_EQ (target->getParentComponent(), &page);
}

// Its holder keeps a target whose followed component is deleted first: the target is off the page at once,
// hidden and without owner, and its holder deletes it later.
TEST_F (TouchTargetTest, AFollowingTargetLeavesWhenTheFollowedComponentIsDeleted)
{
    // Declared outside the block so that it outlives the component it follows.
    std::unique_ptr<FollowingTouchTarget> target;
    {
        Widget doomed;
        doomed.setBounds (0, 0, 10, 10);
        page.addAndMakeVisible (doomed);
        target = std::make_unique<FollowingTouchTarget> (doomed, doomed, juce::BorderSize<int>());
        ASSERT_EQ (target->getParentComponent(), &page);
    }

    EXPECT_EQ (target->getParentComponent(), nullptr);
    EXPECT_FALSE (target->isVisible());
    EXPECT_EQ (target->getOwnerComponent(), nullptr);
    // Only the fixture's own widget is left, so neither the deleted component nor its target stays
    // behind.
    EXPECT_EQ (page.getNumChildComponents(), 1);
}

// Deleted before the component it follows, a target leaves the page and the followed component keeps
// working without it.
TEST_F (TouchTargetTest, AFollowingTargetDeletedFirstLeavesThePage)
{
    auto target = std::make_unique<FollowingTouchTarget> (widget, widget, juce::BorderSize<int>());
    ASSERT_EQ (page.getNumChildComponents(), 2);
    target.reset();
    EXPECT_EQ (page.getNumChildComponents(), 1);
    EXPECT_EQ (widget.getTouchTarget(), nullptr);
    // Moving and hiding the widget would call into the deleted target if it were still registered
    // with the widget.
    widget.setBounds (1, 2, 3, 4);
    widget.setVisible (false);
}

TEST_F (TouchTargetTest, TouchesOnTheTargetReachTheWidget)
{
    auto target = std::make_unique<FollowingTouchTarget> (widget, widget, juce::BorderSize<int>());
    // The widget hands out the target that the constructor set, so the press takes the whole path
    // from target through processor to widget.
    Finger finger (*widget.getTouchTarget(), 1);
    finger.press (widget.getTouchTarget()->processor, 5, 5);
    EXPECT_EQ (widget.presses, 1);
}
