/*
 * Gives gesture tests a scripted finger and a written record of what came out. A finger builds
 * touch events and hands them to a gesture processor; the log, as a listener, turns each callback
 * into a short text. Tests can then compare whole sequences of gestures as lists of strings.
 */
#pragma once

#include "ui/widgets/touch/TouchGestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::test
{
// Writes every gesture it hears as a short text, with the manual clock's time for taps and long presses.
class GestureLog : public TouchGesturesListener
{
public:
    // Only a reference is kept, so the clock must outlive the log.
    explicit GestureLog (const ManualTouchTimerService& c) : clock (c) {}

    void touchPressed (const TouchEvent&) override { add ("press"); }
    void touchReleased (const TouchEvent&) override { add ("release"); }
    void touchTapped() override { add ("tap@" + std::to_string (clock.now())); }
    void touchDoubleTapped() override { add ("double"); }
    void touchLongPressed (bool inside) override
    {
        add ("long(" + std::string (inside ? "in" : "out") + ")@" + std::to_string (clock.now()));
    }
    // The order is the last movement, then the total offset, then whether the pointer is over the
    // target, for example drag(0,-5,0,-12,in).
    void touchDragged (const TouchDragInfo& d) override
    {
        add ("drag(" + std::to_string (d.deltaX) + "," + std::to_string (d.deltaY) + "," + std::to_string (d.offsetX)
             + "," + std::to_string (d.offsetY) + (d.insideTarget ? ",in)" : ",out)"));
    }
    void twoFingerGestureStarted (const TwoFingerGestureBounds& b) override { add ("2start" + text (b)); }
    void twoFingerGestureChanged (const TwoFingerGestureBounds& b) override { add ("2change" + text (b)); }
    void twoFingerGestureEnded() override { add ("2end"); }

    // Hands over the entries and leaves the log empty, so the next check sees just what happened
    // since this one.
    std::vector<std::string> take() { return std::exchange (entries, {}); }

private:
    static std::string text (const TwoFingerGestureBounds& b)
    {
        return "(" + b.startBounds.toString().toStdString() + "|" + b.currentBounds.toString().toStdString() + ")";
    }
    void add (std::string s) { entries.push_back (std::move (s)); }

    const ManualTouchTimerService& clock;
    std::vector<std::string> entries;
};

// One input source pressing, moving and lifting on a component, with the down position remembered the
// way the windowing layer does.
class Finger
{
public:
    Finger (juce::Component& c, int sourceIndex) : component (c), source (sourceIndex) {}

    // Uses the position stored by the latest press, so a finger has to press before it moves or
    // lifts; until then that position is (0, 0).
    TouchEvent event (juce::Point<float> p) const { return TouchEvent::at (component, p, source, down); }

    TouchEvent pressEvent (juce::Point<float> p)
    {
        // Stored before the event is built, since the press event must already carry its own down
        // position. It is global and in whole pixels, so it holds even if the component moves
        // during the gesture.
        down = component.localPointToGlobal (p).toInt();
        return event (p);
    }

    void press (TouchGesturesProcessor& g, float x, float y) { g.handlePress (pressEvent ({ x, y })); }
    void move (TouchGesturesProcessor& g, float x, float y) const { g.handleDrag (event ({ x, y })); }
    void lift (TouchGesturesProcessor& g, float x, float y) const { g.handleRelease (event ({ x, y })); }

private:
    juce::Component& component;
    int source;
    juce::Point<int> down;
};
} // namespace vantor::test
