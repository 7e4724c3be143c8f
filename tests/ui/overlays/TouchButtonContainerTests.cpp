/*
 * Checks how a button container routes one touch across a row of buttons. Events go straight to
 * the container's mouse handlers, in the row's coordinates, and the tests watch three things:
 * which button looks pressed, which one the container remembers, and which click callbacks run. A
 * touch may slide between buttons, leave the row, or outlive the button it began on.
 */
#include "ui/overlays/TouchButtonContainerComponent.h"

#include <gtest/gtest.h>

namespace
{
class Group : public TouchButtonContainerComponent
{
public:
    using TouchButtonContainerComponent::TouchButtonContainerComponent;
    void releasedOutside() override { ++outsideReleases; }
    int outsideReleases = 0;
};

// Three buttons of 100 by 100 fill a 300-pixel row inside a 500-pixel window, so x = 50, 150 and
// 250 hit buttons 0, 1 and 2, while x = 400 misses them all.
class ContainerTest : public ::testing::Test
{
protected:
    ContainerTest()
    {
        window.setBounds (0, 0, 500, 200);
        window.setVisible (true);
        row.setBounds (0, 0, 300, 100);
        window.addAndMakeVisible (row);
        for (int i = 0; i < 3; ++i)
        {
            auto b = std::make_unique<TouchDrawableButton> ("b" + juce::String (i), new juce::Component(),
                                                            new juce::Component(), [this, i] { clicks.push_back (i); });
            b->setBounds (i * 100, 0, 100, 100);
            row.addAndMakeVisible (*b);
            buttons.push_back (std::move (b));
        }
    }

    TouchEvent at (float x, float y, juce::Component* original = nullptr)
    {
        auto e = TouchEvent::at (row, { x, y }, 0, down);
        e.originalComponent = original;
        return e;
    }

    void pressAt (float x, float y)
    {
        // The press point is stored before the event is built, because at() copies it into this
        // event and into the later drag and release.
        down = row.localPointToGlobal (juce::Point<float> (x, y)).toInt();
        group.handleMouseDown (at (x, y));
    }

    juce::Component window, row;
    std::vector<std::unique_ptr<TouchDrawableButton>> buttons;
    Group group { &row, 0 };
    std::vector<int> clicks;
    juce::Point<int> down;
};
} // namespace

TEST_F (ContainerTest, SlidingFromOneButtonToAnotherFiresOnlyTheLast)
{
    pressAt (50, 50);
    EXPECT_TRUE (buttons[0]->getShowsDown());
    group.handleMouseDrag (at (150, 50));
    EXPECT_FALSE (buttons[0]->getShowsDown());
    EXPECT_TRUE (buttons[1]->getShowsDown());
    group.handleMouseUp (at (150, 50));
    EXPECT_EQ (clicks, std::vector<int> { 1 });
    EXPECT_EQ (group.getPressedButton(), nullptr);
}

TEST_F (ContainerTest, AReleaseDeliveredToThePressedButtonItselfIsLeftToIt)
{
    pressAt (50, 50);
    // The event names the pressed button as its original component, so the container must not fire
    // it as well; otherwise one tap could click twice.
    group.handleMouseUp (at (50, 50, buttons[0].get()));
    EXPECT_TRUE (clicks.empty());
}

TEST_F (ContainerTest, OnlyButtonsThatFireOnReleaseTakeTheSlide)
{
    buttons[1]->setPressMode (TouchDrawableButton::triggerOnPress);
    pressAt (50, 50);
    group.handleMouseDrag (at (150, 50));
    EXPECT_FALSE (buttons[1]->getShowsDown());
    // Button 1 fires on press, so sliding onto it must not trigger it, and button 0 stays the
    // remembered one.
    EXPECT_EQ (group.getPressedButton(), buttons[0].get());
}

TEST_F (ContainerTest, LiftingOutsideTheGroupFiresNothing)
{
    pressAt (50, 50);
    group.handleMouseDrag (at (400, 50));
    group.handleMouseUp (at (400, 50));
    EXPECT_EQ (group.outsideReleases, 1);
    EXPECT_TRUE (clicks.empty());
}

TEST_F (ContainerTest, ThePressedButtonIsForgottenWhenItDies)
{
    pressAt (250, 50);
    EXPECT_EQ (group.getPressedButton(), buttons[2].get());
    // The container must not keep a dangling pointer: deleting the button clears its memory, and
    // the later release over the empty place clicks nothing.
    buttons[2].reset();
    EXPECT_EQ (group.getPressedButton(), nullptr);
    group.handleMouseUp (at (250, 50));
    EXPECT_TRUE (clicks.empty());
}

TEST_F (ContainerTest, AGroupThatIsNotShowingDropsThePressedLookOnDrag)
{
    pressAt (50, 50);
    window.setVisible (false);
    // The touch is still over button 0, so only the hidden window can explain the lost pressed
    // look.
    group.handleMouseDrag (at (60, 50));
    EXPECT_FALSE (buttons[0]->getShowsDown());
    EXPECT_EQ (group.getPressedButton(), nullptr);
}
