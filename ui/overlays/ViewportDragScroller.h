#pragma once

#include "runtime/Property.h"
#include "ui/widgets/touch/TouchEvent.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <map>
#include <memory>

// Keeps a viewport moving after a flick: every 50 ms tick moves the view by a sixth of the remaining speed
// and keeps five sixths of it, for at most 120 ticks, until a step falls under half a pixel. Its timer comes
// from the current touch timer service. Message thread only.
class ViewportInertialAutoScroll
{
public:
    static constexpr int tickMs = 50;
    static constexpr int maximumTicks = 120;

    // The velocity sampling of one drag, kept by the caller.
    struct DragSample
    {
        ViewportInertialAutoScroll* scroller = nullptr;
        int lastX = 0;
        int lastY = 0;
        juce::uint32 lastTime = 0; // milliseconds, the events' time stamps
        float velocityX = 0.0f; // pixels per second
        float velocityY = 0.0f;
    };

    ViewportInertialAutoScroll (juce::Viewport* viewport, int axes);
    ~ViewportInertialAutoScroll();

    Property<bool, LockingPolicies::UIThreadOnly> active { false };
    Property<float, LockingPolicies::UIThreadOnly> speedX { 0.0f };
    Property<float, LockingPolicies::UIThreadOnly> speedY { 0.0f };

    // `e` is in the viewport's coordinates.
    void beginDrag (DragSample& sample, const TouchEvent& e);
    void sampleDrag (DragSample& sample, const TouchEvent& e);
    void endDrag (DragSample& sample, const TouchEvent& e);

    void timerCallback();
    bool isTimerRunning() const { return timer->isRunning(); }
    int getTicksLeft() const noexcept { return ticksLeft; }

private:
    void stopTimer() { timer->stop(); }

    juce::Viewport* viewport;
    int ticksLeft = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    int axes;
    std::unique_ptr<TouchTimer> timer;
};

// Decides when a press becomes a drag: once the distance moved differs from the first one measured by more
// than the threshold.
class DragThreshold
{
public:
    Property<bool, LockingPolicies::RecursiveMutexLocking> exceeded { false };
    int threshold = 30;

    void feed (int distance);
    void reset();

private:
    int start = 0;
    bool hasStart = false;
};

// Scrolls a viewport by dragging its content (the viewed component and everything in it): the view follows
// the finger once it has travelled 30 pixels, faster with more fingers (the cube of the finger count), jumps
// to the start or end on a two-finger swipe across the scrolling direction, and hands a flick over to a
// ViewportInertialAutoScroll on release. Axes: 1 horizontal, 2 vertical, 3 both. Events arrive as mouse
// events of the viewed component, or as TouchEvent records through the handle operations. Message thread
// only.
class ViewportDragScroller : public juce::MouseListener, public TypedSignalListener<void>
{
public:
    static constexpr int jumpDistance = 250;

    ViewportDragScroller (juce::Viewport* viewport, int axes);
    ~ViewportDragScroller() override;

    Property<bool, LockingPolicies::UIThreadOnly> enabled { true };
    Property<bool, LockingPolicies::UIThreadOnly> dragging { false };
    const Property<float, LockingPolicies::UIThreadOnly>& inertialSpeedX() const { return inertialScroll.speedX; }
    const Property<float, LockingPolicies::UIThreadOnly>& inertialSpeedY() const { return inertialScroll.speedY; }

    void handlePress (const TouchEvent& e);
    void handleDrag (const TouchEvent& e);
    void handleRelease (const TouchEvent& e);

    void mouseDown (const juce::MouseEvent& e) override { handlePress (TouchEvent::fromMouseEvent (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { handleDrag (TouchEvent::fromMouseEvent (e)); }
    void mouseUp (const juce::MouseEvent& e) override { handleRelease (TouchEvent::fromMouseEvent (e)); }

    int getTouchCount() const noexcept { return touchCount; }
    ViewportInertialAutoScroll& getInertialScroll() noexcept { return inertialScroll; }
    DragThreshold& getThreshold() noexcept { return threshold; }

private:
    void updatePressedSources (const TouchEvent& e, bool pressed);
    TouchEvent inViewport (const TouchEvent& e) const;
    void inertiaActiveChanged (bool isActive);

    juce::Viewport* viewport;
    int axes;
    ViewportInertialAutoScroll inertialScroll;
    ViewportInertialAutoScroll::DragSample sample;
    DragThreshold threshold;
    int touchStartX = 0;
    int touchStartY = 0;
    int viewStartX = 0;
    int viewStartY = 0;
    int touchCount = 0;
    std::map<int, bool> pressedSources;
    juce::Component::SafePointer<juce::Component> listenedComponent;
    bool watchingInertia = false;
};
