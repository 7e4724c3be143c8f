#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One pointer event as the touch widgets take it: which input source (0 the mouse, 1 and 2 the first two
// touches), where (relative to the component the event is delivered to, and on the screen), where that
// source went down, its modifier keys and its time. Mouse events are turned into these records; tests make
// them directly, touches included, which the windowing layer of this platform never delivers.
struct TouchEvent
{
    int sourceIndex = 0;
    juce::Component* eventComponent = nullptr;
    juce::Component* originalComponent = nullptr;
    juce::Point<float> position;
    juce::Point<int> screenPosition;
    juce::Point<int> mouseDownScreenPosition;
    juce::ModifierKeys modifiers;
    juce::uint32 timeMs = 0;

    static TouchEvent fromMouseEvent (const juce::MouseEvent& e);

    // An event of `source` at `localPosition` of `component`; its screen positions follow from the
    // component's place (the top-level component counts as the screen when there is no window).
    static TouchEvent at (juce::Component& component, juce::Point<float> localPosition, int source = 0,
                          juce::Point<int> downScreenPosition = {});

    // The same event delivered to `other`: the position made relative to it.
    TouchEvent relativeTo (juce::Component* other) const;

    // The position relative to `other` (the event position itself when either component is missing).
    juce::Point<float> positionRelativeTo (const juce::Component* other) const;

    bool isTrackedTouch() const noexcept { return sourceIndex == 1 || sourceIndex == 2; }
};

// Whether `point` (relative to `component`) is inside the component as the user sees it: within its bounds
// and hit test, and within every parent's. Unlike juce::Component::contains it also answers for components
// that are not on a window (the top-level component stands for the screen then).
bool touchContains (juce::Component& component, juce::Point<int> point);
