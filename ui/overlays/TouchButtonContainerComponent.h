#pragma once

#include "runtime/Property.h"
#include "ui/widgets/TouchDrawableButtons.h"

// Lets a finger slide across a group of touch buttons (the children of one component): the button under
// the finger shows its pressed look, and lifting the finger fires the button it was lifted on. Message
// thread only.
class TouchButtonContainerComponent : public juce::Component
{
public:
    TouchButtonContainerComponent (juce::Component* buttonsParent, int keepsPlainLookWhileSliding);
    ~TouchButtonContainerComponent() override;

    // The button shown pressed (held through its hardware-focus part, the Trackable a button has once);
    // null by itself when that button is destroyed.
    TrackingProperty<HWFocusable, LockingPolicies::UIThreadOnly> pressedButton;
    TouchDrawableButtonBase* getPressedButton() const;

    virtual void draggedOutside() {}
    virtual void releasedOutside() {}

    TouchDrawableButtonBase* buttonForTouchTarget (juce::Component* target) const;
    static bool canSlideOnto (juce::Component* c);
    void setPressedButton (TouchDrawableButtonBase* b);
    bool isOutsideGroup (const TouchEvent& e);

    // The pointer events of the group (from the buttons' parent, its children and their touch targets).
    void handleMouseDown (const TouchEvent& e);
    void handleMouseDrag (const TouchEvent& e);
    void handleMouseUp (const TouchEvent& e);

    void mouseDown (const juce::MouseEvent& e) override { handleMouseDown (TouchEvent::fromMouseEvent (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { handleMouseDrag (TouchEvent::fromMouseEvent (e)); }
    void mouseUp (const juce::MouseEvent& e) override { handleMouseUp (TouchEvent::fromMouseEvent (e)); }

private:
    juce::Component* componentAt (const TouchEvent& e) const;
    juce::Component* componentInParentAt (juce::Point<float> positionInButtonsParent) const;
    TouchDrawableButtonBase* groupButtonOfTargetAt (juce::Point<float> positionInButtonsParent) const;
    bool isShowingOrVisible() const;

    juce::Component::SafePointer<juce::Component> buttonsParent;
    bool keepsPlainLookWhileSliding;
    bool sliding = false;
    juce::Component::SafePointer<TouchDrawableToggleButton> plainLookButton;
};
