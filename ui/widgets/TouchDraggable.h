#pragma once

#include "ui/widgets/HandleValueMapper.h"
#include "ui/widgets/touch/TouchGestures.h"
#include "ui/widgets/touch/UIControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The range of top-left positions a drag may reach.
struct DragLimits
{
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;

    bool operator== (const DragLimits&) const = default;
};

// A component that follows a finger inside its drag limits, driven by a gesture processor of its own.
// Message thread only.
class TouchDraggable : public juce::Component
{
public:
    TouchDraggable();
    ~TouchDraggable() override;

    virtual void setValueArea (int x, int y, int width, int height);
    virtual void setValueArea (const juce::Rectangle<int>& area);
    virtual void setDragLimits (int minX, int maxX, int minY, int maxY);
    virtual void touchPressed (const TouchEvent&) {}
    virtual void touchReleased (const TouchEvent&);
    virtual void touchTapped() {}
    virtual void touchDoubleTapped() {}
    virtual void touchLongPressed (bool insideTarget) { (void) insideTarget; }
    virtual void touchDragged (const TouchDragInfo& info);

    const juce::Rectangle<int>& getValueArea() const noexcept { return valueArea; }
    TouchGesturesProcessor& getGesturesProcessor() noexcept { return processor; }

    Property<DragLimits, LockingPolicies::UIThreadOnly> dragLimits;

protected:
    // The drag step: moves the component by the touch's offset from where it went down, held inside the
    // limits.
    void moveWithinLimits (const TouchDragInfo& info);

    // Top-left positions at the far ends of the value area.
    int lastX() const noexcept { return valueArea.getX() + valueArea.getWidth() - getWidth(); }
    int lastY() const noexcept { return valueArea.getY() + valueArea.getHeight() - getHeight(); }

    juce::Rectangle<int> valueArea;
    juce::Rectangle<int> dragStartBounds;

private:
    class InternalGesturesListener : public TouchGesturesListener
    {
    public:
        explicit InternalGesturesListener (TouchDraggable& d) : owner (d) {}
        void touchPressed (const TouchEvent& e) override { owner.touchPressed (e); }
        void touchReleased (const TouchEvent& e) override { owner.touchReleased (e); }
        void touchTapped() override { owner.touchTapped(); }
        void touchDoubleTapped() override { owner.touchDoubleTapped(); }
        void touchLongPressed (bool inside) override { owner.touchLongPressed (inside); }
        void touchDragged (const TouchDragInfo& info) override { owner.touchDragged (info); }

    private:
        TouchDraggable& owner;
    };

    TouchGesturesProcessor processor { this, TouchGesturesProcessor::allGestures };
    InternalGesturesListener gestures { *this };
};

// A draggable that moves along one axis and holds a value from 0 to 1.
class TouchDraggableHandle : public TouchDraggable, public RangedUIControl<float>
{
public:
    enum Orientation : int
    {
        horizontal = 0,
        vertical = 1
    };
    enum Direction : int
    {
        normal = 0,
        inverted = 1
    };

    TouchDraggableHandle (int orientation, int direction, HandleValueMapper* mapper);

    void touchPressed (const TouchEvent&) override;
    void touchReleased (const TouchEvent&) override;
    void touchDragged (const TouchDragInfo& info) override;
    void valueChanged() override;

    int getOrientation() const noexcept { return orientation; }
    int getDirection() const noexcept { return direction; }
    void setDirection (int newDirection) noexcept { direction = newDirection; }
    HandleValueMapper* getValueMapper() const noexcept { return valueMapper; }

    // After each drag step has moved the handle and published its value.
    Signal<void, LockingPolicies::RecursiveMutexLocking> dragged;
    // When a touch goes down on the handle.
    Signal<void, LockingPolicies::RecursiveMutexLocking> pressed;

private:
    int orientation;
    int direction;
    HandleValueMapper* valueMapper;
};

// A draggable that moves along both axes and holds a point from (0, 0) to (1, 1).
class TouchDraggableXYHandle : public TouchDraggable, public RangedUIControl<juce::Point<float>>
{
public:
    TouchDraggableXYHandle (int invertX, int invertY);

    juce::Point<float> constrain (const juce::Point<float>& proposed) override;

    void touchReleased (const TouchEvent&) override;
    void touchDragged (const TouchDragInfo& info) override;
    void valueChanged() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    // After each drag step.
    Signal<void, LockingPolicies::UIThreadOnly> moved;
    // True: the x value grows to the left.
    Property<bool, LockingPolicies::UIThreadOnly> invertX;
    // True: the y value grows downwards.
    Property<bool, LockingPolicies::UIThreadOnly> invertY;
};
