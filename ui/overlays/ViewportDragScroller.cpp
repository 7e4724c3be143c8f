/*
 * Turns finger movement over a viewport's content into view positions and lets the view glide on
 * after a flick. A press anchors finger and view; drags then feed the threshold and, once it is
 * exceeded, place the view relative to that anchor while sampling the finger's velocity. The
 * release hands the last velocity to the inertial scroller, whose timer moves the view in
 * shrinking steps. The scroller's active property links the two halves: after a flick the dragging
 * flag stays set until active turns false.
 */
#include "ui/overlays/ViewportDragScroller.h"

#include <cmath>

namespace
{
// The unsigned subtraction wraps, so an interval across the overflow of the millisecond counter
// still comes out right: from 0xfffffff0 to 0x10 is 32 ms, or 0.032. The signed cast makes a
// slightly older time stamp a small negative value, not some 49 days.
float secondsBetween (juce::uint32 earlierMs, juce::uint32 laterMs)
{
    return (float) (juce::int32) (laterMs - earlierMs) / 1000.0f;
}

juce::Point<int> positionOf (const TouchEvent& e)
{
    return e.position.roundToInt();
}
} // namespace

ViewportInertialAutoScroll::ViewportInertialAutoScroll (juce::Viewport* v, int a)
    : viewport (v), axes (a), timer (TouchTimerService::current().createTimer ([this] { timerCallback(); }))
{
}

ViewportInertialAutoScroll::~ViewportInertialAutoScroll()
{
    timer->stop();
}

// Makes the event the new reference for the velocity and ends a glide that is still running, so a
// press catches the moving view.
void ViewportInertialAutoScroll::beginDrag (DragSample& s, const TouchEvent& e)
{
    const auto p = positionOf (e);
    s.lastX = p.x;
    s.lastY = p.y;
    s.lastTime = e.timeMs;
    s.velocityX = 0.0f;
    s.velocityY = 0.0f;
    active.set (false);
    stopTimer();
}

void ViewportInertialAutoScroll::sampleDrag (DragSample& s, const TouchEvent& e)
{
    const float dt = secondsBetween (s.lastTime, e.timeMs);

    // After a pause of more than 100 ms the old velocity says nothing about the current movement,
    // so sampling starts over from zero.
    if (dt > 0.1f)
    {
        beginDrag (s, e);
        return;
    }

    const auto p = positionOf (e);
    // The reference point stays put here, so small movements add up until at least 50 ms have
    // passed. A negative interval ends here too.
    if ((p.x == s.lastX && p.y == s.lastY) || dt < 0.05f)
        return;

    // Last minus current gives the view's direction, opposite to the finger's: a finger going up
    // from 300 to 280 in 50 ms yields +400.
    s.velocityX = (float) (s.lastX - p.x) / dt;
    s.velocityY = (float) (s.lastY - p.y) / dt;
    s.lastX = p.x;
    s.lastY = p.y;
    s.lastTime = e.timeMs;
}

void ViewportInertialAutoScroll::endDrag (DragSample& s, const TouchEvent& e)
{
    if (secondsBetween (s.lastTime, e.timeMs) > 0.1f)
        return;

    // A plain tap ends here, because its velocity is still zero from the press.
    if (std::abs (s.velocityX) <= 5.0f && std::abs (s.velocityY) <= 5.0f)
        return;

    if (viewport != nullptr)
    {
        const auto view = viewport->getViewPosition();
        positionX = (float) view.x;
        positionY = (float) view.y;
    }

    // The steps of a glide add up to nearly its starting speed. 400 pixels per second become 200
    // here, which gives a first step of 33.3 pixels and a total of almost 200.
    speedX.set ((axes & 1) != 0 ? s.velocityX * 0.5f : 0.0f);
    speedY.set ((axes & 2) != 0 ? s.velocityY * 0.5f : 0.0f);
    ticksLeft = maximumTicks;
    active.set (true);
    timer->start (tickMs);
}

void ViewportInertialAutoScroll::timerCallback()
{
    const float stepX = speedX.get() / 6.0f;
    const float stepY = speedY.get() / 6.0f;

    positionX += stepX;
    positionY += stepY;
    speedX.set (speedX.get() - stepX);
    speedY.set (speedY.get() - stepY);

    // The position is kept as a float so that fractions of steps are not lost; converting a
    // non-finite one to int would be undefined.
    if (active.get() && viewport != nullptr && std::isfinite (positionX) && std::isfinite (positionY))
        viewport->setViewPosition ((int) positionX, (int) positionY);

    if (--ticksLeft <= 0 || (std::abs (stepX) < 0.5f && std::abs (stepY) < 0.5f))
        stopTimer();
}

//==============================================================================
void DragThreshold::feed (int distance)
{
    if (exceeded.get())
        return;

    if (! hasStart)
    {
        // The first distance after a reset is the baseline, not zero: with a start of 4 and a
        // threshold of 30, 34 is still a press and 35 a drag.
        start = distance;
        hasStart = true;
        return;
    }

    if (std::abs (start - distance) > threshold)
        exceeded.set (true);
}

void DragThreshold::reset()
{
    hasStart = false;
    exceeded.set (false);
}

//==============================================================================
ViewportDragScroller::ViewportDragScroller (juce::Viewport* v, int a) : viewport (v), axes (a), inertialScroll (v, a)
{
    sample.scroller = &inertialScroll;

    if (viewport != nullptr)
        if (auto* viewed = viewport->getViewedComponent())
        {
            viewed->addMouseListener (this, true);
            listenedComponent = viewed;
        }
}

ViewportDragScroller::~ViewportDragScroller()
{
    // The viewed component may be deleted before the scroller; the safe pointer is null then.
    if (auto* c = listenedComponent.getComponent())
        c->removeMouseListener (this);
}

void ViewportDragScroller::updatePressedSources (const TouchEvent& e, bool pressed)
{
    // emplace ignores a source that is already present, so repeated drags do not count a finger
    // twice.
    if (pressed)
        pressedSources.emplace (e.sourceIndex, true);
    else
        pressedSources.erase (e.sourceIndex);

    touchCount = (int) pressedSources.size();
}

TouchEvent ViewportDragScroller::inViewport (const TouchEvent& e) const
{
    // The content moves while it scrolls, so positions relative to it would shift with the
    // scrolling; the viewport stays where it is.
    return e.relativeTo (viewport);
}

void ViewportDragScroller::handlePress (const TouchEvent& e)
{
    if (viewport == nullptr)
        return;

    updatePressedSources (e, true);
    const auto e2 = inViewport (e);

    inertialScroll.beginDrag (sample, e2);

    const auto p = positionOf (e2);
    touchStartX = p.x;
    touchStartY = p.y;
    const auto view = viewport->getViewPosition();
    viewStartX = view.x;
    viewStartY = view.y;
}

void ViewportDragScroller::handleDrag (const TouchEvent& e)
{
    if (! enabled.get() || viewport == nullptr)
        return;

    updatePressedSources (e, true);
    const auto e2 = inViewport (e);
    const auto p = positionOf (e2);

    if (threshold.exceeded.get())
        inertialScroll.sampleDrag (sample, e2);

    const bool secondTouch = e.sourceIndex == 1;
    // Sources 0 and 1 steer the view. Another finger does so when it is the sole one; otherwise it
    // just raises touchCount.
    if (! (e.sourceIndex == 0 || secondTouch || touchCount == 1))
        return;

    const auto travel = e.screenPosition - e.mouseDownScreenPosition;
    int distance = 0;
    if (axes == 2)
        distance = travel.y;
    else if (axes == 1)
        distance = travel.x;
    else if (axes == 3)
        distance = juce::roundToInt (std::hypot ((double) travel.x, (double) travel.y));
    threshold.feed (distance);

    if (! threshold.exceeded.get())
    {
        if (e.sourceIndex == 0 || e.sourceIndex == 1)
        {
            // Below the threshold the anchor follows the finger, so the view does not leap by the
            // distance already travelled once scrolling starts.
            touchStartX = p.x;
            touchStartY = p.y;
            const auto view = viewport->getViewPosition();
            viewStartX = view.x;
            viewStartY = view.y;
        }
        return;
    }

    dragging.set (true);

    // Two fingers scroll 8 times as far as one and three 27 times: 10 pixels with two fingers move
    // the view by 80.
    const int k = touchCount * touchCount * touchCount;
    auto view = viewport->getViewPosition();
    if ((axes & 1) != 0)
        view.x = viewStartX - (p.x - touchStartX) * k;
    if ((axes & 2) != 0)
        view.y = viewStartY - (p.y - touchStartY) * k;
    viewport->setViewPosition (view);

    if (touchCount > 1 && secondTouch)
    {
        // Moving the second finger more than jumpDistance across the scrolling axis replaces the
        // position just set: right or down goes to the end, left or up to the start. Re-anchoring
        // afterwards keeps the next drag from undoing the jump.
        bool jumped = false;

        if (axes == 2)
        {
            const int across = p.x - touchStartX;
            if (across > jumpDistance)
            {
                viewport->setViewPositionProportionately (0.0, 1.0);
                jumped = true;
            }
            else if (across < -jumpDistance)
            {
                viewport->setViewPositionProportionately (0.0, 0.0);
                jumped = true;
            }

            if (jumped)
            {
                touchStartX = p.x;
                touchStartY = p.y;
                viewStartY = viewport->getViewPositionY();
            }
        }
        else if (axes == 1)
        {
            const int across = p.y - touchStartY;
            if (across > jumpDistance)
            {
                viewport->setViewPositionProportionately (1.0, 0.0);
                jumped = true;
            }
            else if (across < -jumpDistance)
            {
                viewport->setViewPositionProportionately (0.0, 0.0);
                jumped = true;
            }

            if (jumped)
            {
                touchStartX = p.x;
                touchStartY = p.y;
                viewStartX = viewport->getViewPositionX();
            }
        }
    }
}

void ViewportDragScroller::handleRelease (const TouchEvent& e)
{
    if (viewport == nullptr)
        return;

    updatePressedSources (e, false);
    const auto e2 = inViewport (e);
    const auto p = positionOf (e2);
    touchStartX = p.x;

    // Lifting a third or later finger leaves the threshold exceeded. Lifting source 0 or 1 resets
    // it, so a finger still down has to travel the distance again.
    if (e.sourceIndex >= 2)
    {
        viewStartX = viewport->getViewPositionX();
        touchStartY = p.y;
        viewStartY = viewport->getViewPositionY();
    }
    else
    {
        touchStartY = p.y;
        const auto view = viewport->getViewPosition();
        viewStartX = view.x;
        viewStartY = view.y;

        if (threshold.exceeded.get())
        {
            if (e.sourceIndex == 1)
            {
                touchStartX = 0;
                touchStartY = 0;
            }
            threshold.reset();
        }
    }

    inertialScroll.endDrag (sample, e2);

    if (pressedSources.empty())
    {
        // endDrag has just decided whether a glide follows, so this must come after it. Without a
        // flick, active is already false, and the direct call below disconnects again and clears
        // dragging at once.
        if (! watchingInertia)
        {
            watchingInertia = true;
            inertialScroll.active.connect ([this] (bool a) { inertiaActiveChanged (a); }, this);
        }
        inertiaActiveChanged (inertialScroll.active.get());
    }
}

void ViewportDragScroller::inertiaActiveChanged (bool isActive)
{
    if (isActive)
        return;

    if (watchingInertia)
    {
        watchingInertia = false;
        inertialScroll.active.disconnect (this);
    }
    dragging.set (false);
}
