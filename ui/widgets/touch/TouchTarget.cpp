#include "ui/widgets/touch/TouchTarget.h"

#include <algorithm>
#include <vector>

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

namespace
{
std::vector<FollowingTouchTarget*>& orphanedTargets()
{
    static std::vector<FollowingTouchTarget*> targets;
    return targets;
}
} // namespace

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

FollowingTouchTarget::~FollowingTouchTarget()
{
    std::erase (orphanedTargets(), this);
}

void FollowingTouchTarget::deleteOrphanedTargets()
{
    auto targets = std::exchange (orphanedTargets(), {});
    for (auto* target : targets)
        delete target;
}

void FollowingTouchTarget::updateFromFollowedComponent()
{
    if (followedComponent == nullptr)
        return;

    auto* followedParent = followedComponent->getParentComponent();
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

    if (&c != followedComponent)
        return;

    // Deleting this object here would pull it out from under the watcher and the component's listener
    // loop: it leaves the page at once and is deleted once the current message has been handled.
    followedComponent = nullptr;
    setOwnerComponent (nullptr);
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    auto& orphans = orphanedTargets();
    if (std::find (orphans.begin(), orphans.end(), this) == orphans.end())
        orphans.push_back (this);

    if (orphans.size() == 1)
        juce::MessageManager::callAsync ([] { FollowingTouchTarget::deleteOrphanedTargets(); });
}
