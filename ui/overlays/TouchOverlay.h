#pragma once

#include "ui/overlays/TouchOverlayTitlebar.h"
#include "ui/overlays/TouchParentVisibilityWatcher.h"

// The overlays that own the hardware function keys. Nothing in this system emits the signal; overlays
// answer the query with null.
class TouchFnKeysOwner
{
public:
    virtual ~TouchFnKeysOwner() = default;
    virtual juce::Component* getFnKeysComponent() { return nullptr; }

    Signal<void, LockingPolicies::RecursiveMutexLocking> fnKeysChanged;
};

// A full-size panel over a page: a 110-pixel title band above a content area. It asks to be closed (a tap
// on its own background, the keyboard focus moving elsewhere in the same window) but never closes itself.
class TouchOverlay : public TouchHWFocusablesContainer,
                     public TouchFnKeysOwner,
                     public EnableableBase<LockingPolicies::RecursiveMutexLocking>
{
public:
    static constexpr int titlebarHeight = 110;

    class ContentHolder : public TouchHWFocusablesContainer
    {
    };

    explicit TouchOverlay (const juce::String& title);
    ~TouchOverlay() override;

    Signal<void, LockingPolicies::RecursiveMutexLocking> lostFocus;
    Signal<void, LockingPolicies::RecursiveMutexLocking> requestClose;
    Signal<void, LockingPolicies::RecursiveMutexLocking> backgroundTapped;
    Property<juce::String, LockingPolicies::RecursiveMutexLocking> title;
    Property<juce::String, LockingPolicies::RecursiveMutexLocking> subtitle;

    HWFocusable* getDefaultHWFocusable() override { return defaultHWFocusable.get(); }
    void setDefaultHWFocusable (HWFocusable* f) { defaultHWFocusable.set (f); }

    virtual void layoutContent (int width, int height)
    {
        (void) width;
        (void) height;
    }
    // The titlebar, made on first use with the current title.
    virtual TouchOverlayTitlebar* getTitlebar();
    virtual bool hasOpenChildOverlay() { return false; }
    virtual void handleCloseRequest() {}

    void addContent (juce::Component* component);
    juce::Rectangle<int> getContentBounds() const;
    ContentHolder& getContentHolder() noexcept { return *contentHolder; }

    // The test of focus leaving, with the component that now has the keyboard focus (may be null).
    void checkFocusLeaving (juce::Component* nowFocused, bool childFocusChanged);

    void mouseDown (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void resized() override;

private:
    class RequestCloseListener : public Trackable
    {
    public:
        explicit RequestCloseListener (TouchOverlay& o) : owner (o) {}
        void requestClose() { owner.handleCloseRequest(); }

    private:
        TouchOverlay& owner;
    };

    void installTitlebar();

    std::unique_ptr<TouchOverlayTitlebar> titlebar;
    std::unique_ptr<ContentHolder> contentHolder;
    std::unique_ptr<RequestCloseListener> requestCloseListener;
    TouchParentVisibilityWatcher parentVisibilityWatcher { *this };
    bool titlebarInstalled = false;
    TrackingPointer<HWFocusable> defaultHWFocusable;
};

// What a component action does, called with the component it fired on (null for overlays).
using TouchOverlayActionHandler = std::function<void (const juce::Component*)>;
// A definition's actions: (kind, function), kind 0 "Invalid" or 1 "Focus Lost".
using TouchOverlayActionList = std::vector<std::pair<int, TouchOverlayActionHandler>>;

// The part of every data-bound overlay that keeps its definition's "Focus Lost" actions and runs them when
// the overlay is to be dismissed.
class TouchConnectableOverlay : public TypedSignalListener<void>
{
public:
    TouchConnectableOverlay (const TouchOverlayActionList& actions, void* owner);
    virtual ~TouchConnectableOverlay() = default;

    // Runs every "Focus Lost" action in order; a call made while they run is ignored.
    void triggerFocusLost();

    void* getOwner() const noexcept { return owner; }
    std::size_t numFocusLostActions() const noexcept { return focusLostActions.size(); }
    std::size_t numOtherActions() const noexcept { return otherActions.size(); }

private:
    std::vector<TouchOverlayActionHandler> otherActions;
    std::vector<TouchOverlayActionHandler> focusLostActions;
    void* owner;
    bool running = false;
};
