#pragma once

#include "runtime/Notifier.h"
#include "ui/widgets/touch/TouchEvent.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <array>

// What a drag reports: movement since the previous drag event and since the press, in screen pixels.
struct TouchDragInfo
{
    int deltaX = 0;
    int deltaY = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool insideTarget = false;
    juce::ModifierKeys modifiers;
};

// The rectangle spanned by the two touches when the second went down, and now (screen coordinates).
struct TwoFingerGestureBounds
{
    juce::Rectangle<int> startBounds;
    juce::Rectangle<int> currentBounds;
};

// Receives the gestures of a TouchGesturesProcessor; every callback does nothing unless overridden. A
// listener that dies drops out of every processor by itself.
class TouchGesturesListener : public Trackable
{
public:
    virtual ~TouchGesturesListener() = default;
    virtual void touchPressed (const TouchEvent&) {}
    virtual void touchReleased (const TouchEvent&) {}
    virtual void touchTapped() {}
    virtual void touchDoubleTapped() {}
    virtual void touchLongPressed (bool insideTarget) { (void) insideTarget; }
    virtual void touchDragged (const TouchDragInfo&) {}
    virtual void twoFingerGestureStarted (const TwoFingerGestureBounds&) {}
    virtual void twoFingerGestureChanged (const TwoFingerGestureBounds&) {}
    virtual void twoFingerGestureEnded() {}
};

// Turns the pointer events of one component (and its nested children) into gestures: press, release,
// tap, double tap, long press (1000 ms), drag, and a two-finger gesture of input sources 1 and 2. Events
// arrive as mouse events or as TouchEvent records through the handle operations. Message thread only.
class TouchGesturesProcessor : public juce::MouseListener,
                               public Notifier<TouchGesturesListener, LockingPolicies::UIThreadOnly>
{
public:
    enum Gesture : int
    {
        press = 1,
        release = 2,
        tap = 4,
        doubleTap = 8,
        longPress = 0x10,
        drag = 0x20,
        twoFinger = 0x40,
        allGestures = 127
    };

    static constexpr int longPressMs = 1000;

    // Listens to `target` and its nested children when it is not null.
    TouchGesturesProcessor (juce::Component* target, int gestureMask);
    ~TouchGesturesProcessor() override;

    // Also takes the events of `component` and its children / stops taking them. Both stop the timers.
    void attachTo (juce::Component* component);
    void detachFrom (juce::Component* component);

    // Adds a listener once; later additions of the same listener are ignored.
    void addListener (TouchGesturesListener* listener, bool atEnd = true);

    void handlePress (const TouchEvent&);
    void handleDrag (const TouchEvent&);
    void handleRelease (const TouchEvent&);
    void handleDoubleClick (const TouchEvent&);

    void mouseDown (const juce::MouseEvent& e) override { handlePress (TouchEvent::fromMouseEvent (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { handleDrag (TouchEvent::fromMouseEvent (e)); }
    void mouseUp (const juce::MouseEvent& e) override { handleRelease (TouchEvent::fromMouseEvent (e)); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { handleDoubleClick (TouchEvent::fromMouseEvent (e)); }

    juce::Component* getTarget() const noexcept { return target; }
    int getGestureMask() const noexcept { return gestureMask; }
    int getTouchCount() const noexcept { return touchCount; }
    bool isTwoFingerGestureActive() const noexcept { return twoFingerActive; }
    bool isInsideTarget() const noexcept { return insideTarget; }
    bool isLongPressPending() const { return longPressTimer->isRunning(); }
    bool isTapPending() const { return doubleTapTimer->isRunning(); }

private:
    struct TrackedPoint
    {
        juce::Point<int> position;
        bool set = false;
    };

    bool has (int gesture) const noexcept { return (gestureMask & gesture) != 0; }
    juce::Point<int> trackedPosition (int entry) const;
    juce::Rectangle<int> spannedBounds() const;
    void longPressTimerFired();
    void doubleTapTimerFired();

    int gestureMask;
    juce::Component* target;
    int longPressFired = 0;
    int lastDragScreenX = 0;
    int lastDragScreenY = 0;
    bool insideTarget = false;
    juce::Point<int> lastReleasePosition;
    int touchCount = 0;
    std::array<TrackedPoint, 2> pressPositions;
    std::array<TrackedPoint, 2> currentPositions;
    std::array<bool, 2> touchDown {};
    bool twoFingerActive = false;
    TwoFingerGestureBounds gestureBounds;
    std::unique_ptr<TouchTimer> longPressTimer;
    std::unique_ptr<TouchTimer> doubleTapTimer;
};
