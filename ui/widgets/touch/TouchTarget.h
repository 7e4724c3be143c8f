#pragma once

#include "ui/widgets/touch/TouchGestures.h"

class TouchTarget;

// A widget whose touches an invisible TouchTarget catches for it.
class TouchTargettable : public TouchGesturesListener
{
public:
    ~TouchTargettable() override = default;

    // Stores a different target; gives a non-null target this widget as owner and listener (once); then
    // calls touchTargetChanged, for null too. The previous target is not told.
    void setTouchTarget (TouchTarget* target);
    TouchTarget* getTouchTarget() const noexcept { return touchTarget.getComponent(); }

    virtual void touchTargetChanged() {}

private:
    juce::Component::SafePointer<TouchTarget> touchTarget;
};

// An invisible component that catches touches for the widget that owns it and runs them through its
// gesture processor. It passes keyboard focus on to its owner.
class TouchTarget : public juce::Component
{
public:
    explicit TouchTarget (int gestureMask);

    void setOwnerComponent (juce::Component* owner) { ownerComponent = owner; }
    juce::Component* getOwnerComponent() const noexcept { return ownerComponent.getComponent(); }

    TouchGesturesProcessor processor;

protected:
    void focusGained (FocusChangeType) override;

private:
    juce::Component::SafePointer<juce::Component> ownerComponent;
};

// A touch target that keeps itself laid over another component (grown by margins), in that component's
// parent, visible while it is. Whoever creates it holds it (a wrapper that follows itself holds its own
// target); when the followed component is deleted first, the target leaves its parent and stays empty.
class FollowingTouchTarget : public TouchTarget, private juce::ComponentMovementWatcher
{
public:
    FollowingTouchTarget (TouchTargettable& widget, juce::Component& followed, juce::BorderSize<int> margins);
    ~FollowingTouchTarget() override;

    juce::Component* getFollowedComponent() const noexcept { return followedComponent; }

private:
    void updateFromFollowedComponent();

    void componentMovedOrResized (bool, bool) override { updateFromFollowedComponent(); }
    void componentPeerChanged() override { updateFromFollowedComponent(); }
    void componentVisibilityChanged() override { updateFromFollowedComponent(); }
    // The watcher reports visibility only through showing on a window; the followed component's own flag
    // counts here too.
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component* followedComponent;
    juce::BorderSize<int> margins;
};
