/*
 * Hit-tests press, drag and lift positions against the children of one parent component and moves
 * a single pressed state between the buttons found there. The three handlers share pressedButton,
 * the button a lift may release, and sliding, which marks that a drag has been handled since the
 * last lift. A position is looked up among the parent's children first; a drag that finds none
 * there tries the touch targets reachable through the parent's own parent and maps them back to
 * their buttons. Drags and lifts beyond both end in the draggedOutside and releasedOutside hooks.
 */
#include "ui/overlays/TouchButtonContainerComponent.h"

TouchButtonContainerComponent::TouchButtonContainerComponent (juce::Component* parent, int keepsPlainLook)
    : buttonsParent (parent), keepsPlainLookWhileSliding (keepsPlainLook != 0)
{
}

TouchButtonContainerComponent::~TouchButtonContainerComponent() = default;

// The property stores the button as a HWFocusable, so a cast leads back to the button type; an
// empty property gives null.
TouchDrawableButtonBase* TouchButtonContainerComponent::getPressedButton() const
{
    return dynamic_cast<TouchDrawableButtonBase*> (pressedButton.get());
}

TouchDrawableButtonBase* TouchButtonContainerComponent::buttonForTouchTarget (juce::Component* target) const
{
    if (buttonsParent == nullptr || target == nullptr)
        return nullptr;

    for (auto* child : buttonsParent->getChildren())
        if (auto* button = dynamic_cast<TouchDrawableButtonBase*> (child))
            if (button->getTouchTarget() == target)
                return button;
    return nullptr;
}

// Push and toggle buttons qualify if they fire on release. Everything else passes, null included,
// so a true result does not mean that c is a button; callers test that separately.
bool TouchButtonContainerComponent::canSlideOnto (juce::Component* c)
{
    if (auto* push = dynamic_cast<TouchDrawableButton*> (c))
        return push->getPressMode() == TouchDrawableButton::triggerOnRelease;
    if (auto* toggle = dynamic_cast<TouchDrawableToggleButton*> (c))
        return toggle->getPressMode() == TouchDrawableToggleButton::triggerOnRelease;
    return true;
}

void TouchButtonContainerComponent::setPressedButton (TouchDrawableButtonBase* b)
{
    if (b == nullptr || buttonsParent == nullptr || ! buttonsParent->isParentOf (b) || ! canSlideOnto (b))
        return;

    // The old button goes up before the new one goes down, so passing the current button again
    // leaves it shown down.
    if (auto* old = getPressedButton())
        old->setShowsDown (false);
    pressedButton.set (b);
    b->setShowsDown (true);
}

juce::Component* TouchButtonContainerComponent::componentAt (const TouchEvent& e) const
{
    // The child of the buttons' parent under the position (a button, not one of its faces).
    auto* c = buttonsParent->getComponentAt (e.positionRelativeTo (buttonsParent));
    // getComponentAt gives the deepest component hit, or the parent itself where no child is hit.
    // Starting from the parent itself, the climb finds no match, runs past the root and ends at
    // null.
    while (c != nullptr && c->getParentComponent() != buttonsParent.getComponent())
        c = c->getParentComponent();
    return c;
}

juce::Component* TouchButtonContainerComponent::componentInParentAt (juce::Point<float> position) const
{
    auto* outer = buttonsParent->getParentComponent();
    if (outer == nullptr)
        return nullptr;
    return outer->getComponentAt (outer->getLocalPoint (buttonsParent, position));
}

TouchDrawableButtonBase* TouchButtonContainerComponent::groupButtonOfTargetAt (juce::Point<float> position) const
{
    auto* target = dynamic_cast<TouchTarget*> (componentInParentAt (position));
    auto* button = buttonForTouchTarget (target);
    return button != nullptr && canSlideOnto (button) ? button : nullptr;
}

bool TouchButtonContainerComponent::isShowingOrVisible() const
{
    if (buttonsParent == nullptr)
        return false;
    if (buttonsParent->isShowing())
        return true;
    // With a window peer present, not showing is the final answer; the walk over the visible flags
    // serves a hierarchy that has no window.
    if (buttonsParent->getPeer() != nullptr)
        return false;

    // Off screen: visible up to the top.
    for (auto* c = buttonsParent.getComponent(); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

bool TouchButtonContainerComponent::isOutsideGroup (const TouchEvent& e)
{
    if (buttonsParent == nullptr)
        return true;

    const auto position = e.positionRelativeTo (buttonsParent);
    if (buttonsParent->getLocalBounds().contains (position.toInt()))
        return false;

    // A touch target may reach past the parent's bounds, and a finger on a target of this group
    // still counts as inside.
    auto* target = dynamic_cast<TouchTarget*> (componentInParentAt (position));
    return buttonForTouchTarget (target) == nullptr;
}

void TouchButtonContainerComponent::handleMouseDown (const TouchEvent& e)
{
    if (buttonsParent == nullptr)
        return;

    auto* c = componentAt (e);
    if (! canSlideOnto (c))
        return;

    if (auto* pressed = getPressedButton())
    {
        if (keepsPlainLookWhileSliding)
            if (auto* toggle = dynamic_cast<TouchDrawableToggleButton*> (pressed))
            {
                toggle->setPlainDownLook (true);
                // Kept apart from pressedButton, since the slide may move that to another button
                // before handleMouseUp has to undo the look.
                plainLookButton = toggle;
            }
        if (pressed != c)
            pressed->setShowsDown (false);
    }

    if (auto* button = dynamic_cast<TouchDrawableButtonBase*> (c))
    {
        pressedButton.set (button);
        button->setShowsDown (true);
    }
}

void TouchButtonContainerComponent::handleMouseDrag (const TouchEvent& e)
{
    if (buttonsParent == nullptr)
        return;

    if (! isShowingOrVisible())
    {
        // The group was hidden in mid-drag: with pressedButton cleared, the later lift has no
        // button to release.
        if (auto* pressed = getPressedButton())
            pressed->setShowsDown (false);
        pressedButton.set (nullptr);
        return;
    }

    sliding = true;
    auto* r = componentAt (e);
    if (! canSlideOnto (r))
        return;

    const auto downPosition = buttonsParent->getLocalPoint (nullptr, e.mouseDownScreenPosition).toFloat();

    if (r != nullptr)
    {
        // The finger is over a child but no button is pressed yet, so the one under the press
        // position is looked up, using a copy of the event moved to that point. If the press began
        // on no button of the group, the drag presses nothing.
        if (getPressedButton() == nullptr)
        {
            auto downEvent = e;
            downEvent.eventComponent = buttonsParent;
            downEvent.position = downPosition;
            auto* down = dynamic_cast<TouchDrawableButtonBase*> (componentAt (downEvent));
            if (down == nullptr || ! canSlideOnto (down))
                down = groupButtonOfTargetAt (downPosition);
            if (down == nullptr)
                return;
            pressedButton.set (down);
        }
    }
    else
    {
        auto* b = groupButtonOfTargetAt (e.positionRelativeTo (buttonsParent));
        r = b;
        if (getPressedButton() == nullptr && b != nullptr)
            pressedButton.set (b);
    }

    auto* pressed = getPressedButton();
    auto* candidate = dynamic_cast<TouchDrawableButtonBase*> (r);

    if (candidate != nullptr && candidate == pressed)
    {
        candidate->setShowsDown (true);
    }
    else if (candidate != nullptr && candidate->isEnabled() && buttonsParent->isParentOf (candidate)
             && canSlideOnto (candidate))
    {
        candidate->setShowsDown (true);
        if (pressed != nullptr)
            pressed->setShowsDown (false);
        pressedButton.set (candidate);
    }
    else if (pressed != nullptr)
    {
        // The finger is on no usable button. pressedButton itself is kept, so sliding back onto it
        // takes the first branch and shows it down again.
        pressed->setShowsDown (false);
    }

    if (isOutsideGroup (e))
        draggedOutside();
}

void TouchButtonContainerComponent::handleMouseUp (const TouchEvent& e)
{
    if (buttonsParent == nullptr)
        return;

    // Comes before the early return below, so the plain look ends wherever the finger is lifted.
    if (keepsPlainLookWhileSliding)
        if (auto* toggle = plainLookButton.getComponent())
        {
            toggle->setPlainDownLook (false);
            plainLookButton = nullptr;
        }

    if (sliding && isShowingOrVisible() && isOutsideGroup (e))
    {
        releasedOutside();
        sliding = false;
        return;
    }

    sliding = false;
    // The component that took the press gets its own mouse-up from JUCE, so release() is called
    // just for a button the finger slid onto.
    if (auto* pressed = getPressedButton();
        pressed != nullptr && pressed->isEnabled() && static_cast<juce::Component*> (pressed) != e.originalComponent)
        pressed->release();

    pressedButton.set (nullptr);
}
