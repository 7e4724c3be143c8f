#pragma once

#include "runtime/Property.h"
#include "ui/model/ElementHandle.h"
#include "ui/widgets/BoundsData.h"
#include "ui/widgets/ElementMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every component a page builds from a component definition: it places itself in its parent by its
// layout record, shows or hides itself by the record's visibility rule and the validity of its elements,
// tells the page container whether it takes hardware focus, reports mouse presses and hover, and passes the
// showing state down to nested connectable components. Message thread only.
class ConnectableComponent : public juce::Component, public TypedSignalListener<ConnectableComponent>
{
public:
    ConnectableComponent (const juce::String& name, const ElementMap& elements, const BoundsData& bounds);
    ~ConnectableComponent() override;

    // The record's hardware-focus value as built; the container reads it when it collects focus targets.
    const BoundsData::AcceptsFocus acceptsHWFocus;

    // The record's value while visible with at least one valid and enabled element; No otherwise.
    Property<int, LockingPolicies::UIThreadOnly> acceptsFocus { BoundsData::No };

    // Every mouse press inside the component or a nested child (when acceptsHWFocus is Yes).
    Signal<void, LockingPolicies::UIThreadOnly> focusRequested;

    // Mouse entering (true) and leaving (false) the component or a nested child (when acceptsHWFocus is Yes).
    Signal<bool, LockingPolicies::UIThreadOnly> mouseOver;

    // parentShowing and the component's own visible flag.
    Property<bool, LockingPolicies::UIThreadOnly> showing { false };

    // Set by the page container: the parent's showing state.
    Property<bool, LockingPolicies::UIThreadOnly> parentShowing { false };

    // Drives the record's WhenFocussed / WhenNotFocussed rule.
    Property<bool, LockingPolicies::UIThreadOnly> focussed { false };

    void setFocussed (bool shouldBeFocussed);

    void updateVisibility();
    void updateAcceptsFocus();
    void applyBounds();

    const BoundsData& getBoundsData() const noexcept { return bounds; }

    // Whether the component may be focussed at all; overlays that depend on their element answer it.
    virtual bool canBeFocussed() { return true; }

protected:
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

private:
    class InvalidHandleListener;
    class FocusGrabberMouseListener : public juce::MouseListener
    {
    public:
        explicit FocusGrabberMouseListener (ConnectableComponent& c) : owner (c) {}
        void mouseEnter (const juce::MouseEvent&) override { owner.mouseOver.emit (true); }
        void mouseExit (const juce::MouseEvent&) override { owner.mouseOver.emit (false); }
        void mouseDown (const juce::MouseEvent&) override { owner.focusRequested.emit(); }

    private:
        ConnectableComponent& owner;
    };

    void updateShowing();
    bool isDataValid() const;

    BoundsData bounds;
    FocusGrabberMouseListener focusGrabber { *this };
    std::unique_ptr<InvalidHandleListener> invalidHandleListener;
};

// Stands in for a component whose definition the page builder cannot find.
class ConnectableNullComponent : public ConnectableComponent
{
public:
    explicit ConnectableNullComponent (const BoundsData& bounds) : ConnectableComponent ({}, ElementMap(), bounds) {}
};
