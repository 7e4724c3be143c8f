#include "GestureFixture.h"

#include "ui/widgets/touch/TouchTarget.h"

using vantor::test::Finger;

namespace
{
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

    ~TouchTargetTest() override { FollowingTouchTarget::deleteOrphanedTargets(); }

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
    auto* target = new FollowingTouchTarget (widget, widget, juce::BorderSize<int> (1, 2, 3, 4));
    EXPECT_EQ (widget.getTouchTarget(), target);
    EXPECT_EQ (target->getParentComponent(), &page);
    EXPECT_EQ (page.getIndexOfChildComponent (target), page.getNumChildComponents() - 1);
    EXPECT_EQ (target->getBounds(), juce::Rectangle<int> (18, 29, 106, 54));
    EXPECT_TRUE (target->isVisible());

    widget.setBounds (50, 60, 10, 10);
    EXPECT_EQ (target->getBounds(), juce::Rectangle<int> (48, 59, 16, 14));

    widget.setVisible (false);
    EXPECT_FALSE (target->isVisible());
    widget.setVisible (true);
    EXPECT_TRUE (target->isVisible());

    page.removeChildComponent (&widget);
    EXPECT_EQ (target->getParentComponent(), nullptr);
    EXPECT_TRUE (target->getBounds().isEmpty());

    page.addAndMakeVisible (widget);
    EXPECT_EQ (target->getParentComponent(), &page);
}

TEST_F (TouchTargetTest, AFollowingTargetLeavesWhenTheFollowedComponentIsDeleted)
{
    juce::Component::SafePointer<FollowingTouchTarget> target;
    {
        Widget doomed;
        doomed.setBounds (0, 0, 10, 10);
        page.addAndMakeVisible (doomed);
        target = new FollowingTouchTarget (doomed, doomed, {});
        ASSERT_EQ (target->getParentComponent(), &page);
    }

    // Off the page at once, deleted soon after.
    ASSERT_NE (target.getComponent(), nullptr);
    EXPECT_EQ (target->getParentComponent(), nullptr);
    EXPECT_FALSE (target->isVisible());
    EXPECT_EQ (target->getOwnerComponent(), nullptr);

    FollowingTouchTarget::deleteOrphanedTargets();
    EXPECT_EQ (target.getComponent(), nullptr);
}

TEST_F (TouchTargetTest, TouchesOnTheTargetReachTheWidget)
{
    auto* target = new FollowingTouchTarget (widget, widget, {});
    juce::ignoreUnused (target);
    Finger finger (*widget.getTouchTarget(), 1);
    finger.press (widget.getTouchTarget()->processor, 5, 5);
    EXPECT_EQ (widget.presses, 1);
}
