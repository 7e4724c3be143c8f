/*
 * Connects a widget to the invisible component that catches its touches, and keeps such a
 * component aligned with another one. Setting a target makes the widget its owner and a listener
 * of its processor. The following variant funnels move, visibility, peer and hierarchy callbacks
 * into one update that recomputes parent, visibility and bounds from the followed component.
 */
#include "ui/widgets/touch/TouchTarget.h"

void TouchTargettable::setTouchTarget (TouchTarget* target)
{
    if (target != touchTarget.getComponent())
        touchTarget = target;

    if (target != nullptr)
    {
        target->setOwnerComponent (dynamic_cast<juce::Component*> (this));
        target->processor.addListener (this, true);
    }

    touchTargetChanged();
}

TouchTarget::TouchTarget (int gestureMask) : processor (this, gestureMask) {}

void TouchTarget::focusGained (FocusChangeType)
{
    if (auto* owner = ownerComponent.getComponent())
        owner->grabKeyboardFocus();
}

FollowingTouchTarget::FollowingTouchTarget (TouchTargettable& widget, juce::Component& followed,
                                            juce::BorderSize<int> borders)
    : TouchTarget (TouchGesturesProcessor::allGestures),
      juce::ComponentMovementWatcher (&followed),
      followedComponent (&followed),
      margins (borders)
{
    widget.setTouchTarget (this);
    updateFromFollowedComponent();
}

FollowingTouchTarget::~FollowingTouchTarget() = default;

void FollowingTouchTarget::updateFromFollowedComponent()
{
    if (followedComponent == nullptr)
        return;

    auto* followedParent = followedComponent->getParentComponent();
    // Reparenting happens only on a real change. The index -1 puts the target in front of its
    // siblings, where it receives the touches first.
    if (followedParent != getParentComponent())
    {
        if (followedParent != nullptr)
            followedParent->addChildComponent (this, -1);
        else if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
    }

    setVisible (followedComponent->isVisible());

    if (followedParent != nullptr)
        setBounds (margins.addedTo (followedComponent->getBounds()));
    else
        setBounds ({});
}

void FollowingTouchTarget::componentVisibilityChanged (juce::Component& c)
{
    juce::ComponentMovementWatcher::componentVisibilityChanged (c);
    if (&c == followedComponent)
        updateFromFollowedComponent();
}

void FollowingTouchTarget::componentParentHierarchyChanged (juce::Component& c)
{
    juce::ComponentMovementWatcher::componentParentHierarchyChanged (c);
    updateFromFollowedComponent();
}

void FollowingTouchTarget::componentBeingDeleted (juce::Component& c)
{
    juce::ComponentMovementWatcher::componentBeingDeleted (c);

    // The watcher also listens to the followed component's parents, so their deletion arrives here
    // too and must not detach the target.
    if (&c != followedComponent)
        return;

    // The target's holder deletes it; until then it catches nothing.
    followedComponent = nullptr;
    setOwnerComponent (nullptr);
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
