/*
 * Recognises gestures by feeding press, drag, release and double-click events through one set of
 * state shared with two timers. A press starts the long-press timer and a release either reports a
 * tap or leaves it to the double-tap timer. The gesture mask gates much of this work. Alongside,
 * touches from sources 1 and 2 are counted, and the count decides when a two-finger gesture
 * starts, changes and ends. The handlers do nothing when the target is null.
 */
#include "ui/widgets/touch/TouchGestures.h"

#include <utility>

namespace
{
// The corners may come in any order: (10, 40) and (30, 20) give x 10, y 20, width 20, height 20.
juce::Rectangle<int> spanned (juce::Point<int> a, juce::Point<int> b)
{
    return { std::min (a.x, b.x), std::min (a.y, b.y), std::abs (a.x - b.x), std::abs (a.y - b.y) };
}
} // namespace

// Both timers come from the service that is current at construction, so a replacement service must
// be in place before the processor is made.
TouchGesturesProcessor::TouchGesturesProcessor (juce::Component* targetComponent, int mask)
    : gestureMask (mask),
      target (targetComponent),
      longPressTimer (TouchTimerService::current().createTimer ([this] { longPressTimerFired(); })),
      doubleTapTimer (TouchTimerService::current().createTimer ([this] { doubleTapTimerFired(); }))
{
    if (target != nullptr)
        target->addMouseListener (this, true);
}

TouchGesturesProcessor::~TouchGesturesProcessor()
{
    longPressTimer->stop();
    doubleTapTimer->stop();
}

// The target does not change here: taps and drags are still judged against it, whichever component
// delivered the event. Stopping the timers drops a pending long press or tap.
void TouchGesturesProcessor::attachTo (juce::Component* component)
{
    if (component != nullptr)
        component->addMouseListener (this, true);
    longPressTimer->stop();
    doubleTapTimer->stop();
}

void TouchGesturesProcessor::detachFrom (juce::Component* component)
{
    if (component != nullptr)
        component->removeMouseListener (this);
}

void TouchGesturesProcessor::addListener (TouchGesturesListener* listener, bool atEnd)
{
    if (listener != nullptr)
        add (*listener, atEnd);
}

// A finger that has not moved since it went down has no current position yet, so its press
// position stands in. This lets the bounds be computed as soon as the second finger lands.
juce::Point<int> TouchGesturesProcessor::trackedPosition (int entry) const
{
    const auto& current = currentPositions[(size_t) entry];
    return current.set ? current.position : pressPositions[(size_t) entry].position;
}

juce::Rectangle<int> TouchGesturesProcessor::spannedBounds() const
{
    return spanned (trackedPosition (0), trackedPosition (1));
}

void TouchGesturesProcessor::handlePress (const TouchEvent& e)
{
    if (target == nullptr)
        return;

    insideTarget = true;

    if (has (press))
        call (&TouchGesturesListener::touchPressed, e);

    if (has (longPress))
        longPressTimer->start (longPressMs);

    if (has (drag))
    {
        if (lastDragScreenX == 0)
            lastDragScreenX = e.mouseDownScreenPosition.x;
        if (lastDragScreenY == 0)
            lastDragScreenY = e.mouseDownScreenPosition.y;
    }

    if (e.isTrackedTouch())
    {
        const auto entry = (size_t) (e.sourceIndex - 1);
        pressPositions[entry] = { e.screenPosition, true };

        // A touch that goes down again without its release having arrived is still one touch: the count
        // stays within 0..2.
        const bool wasDown = std::exchange (touchDown[entry], true);
        const int previousCount = touchCount;
        touchCount = (int) touchDown[0] + (int) touchDown[1];

        // Only the step from one touch to two starts the gesture. Source 1 down gives count 1,
        // then source 2 down gives 2 and starts it; a repeated press of source 2 leaves the count
        // at 2 and starts nothing.
        if (! wasDown && previousCount == 1 && touchCount == 2)
        {
            twoFingerActive = true;
            gestureBounds.startBounds = gestureBounds.currentBounds = spannedBounds();
            call (&TouchGesturesListener::twoFingerGestureStarted, gestureBounds);
        }
    }
}

void TouchGesturesProcessor::handleDrag (const TouchEvent& e)
{
    if (target == nullptr)
        return;

    // Movement cancels a tap still waiting from an earlier release, whatever the mask holds.
    doubleTapTimer->stop();

    if (e.eventComponent != nullptr)
        insideTarget = e.eventComponent->getLocalBounds().contains (e.position.toInt());

    if (! has (drag) && ! has (twoFinger))
        return;

    // A moving finger is no long press. Once the long press has fired, the rest of the movement is
    // swallowed until the release clears the flag.
    longPressTimer->stop();
    if (longPressFired == 1)
        return;

    if (has (drag))
    {
        const auto s = e.screenPosition;
        TouchDragInfo info;
        // Deltas count from the previous drag event, offsets from the press. Pressed at x 100 and
        // dragged to 105 and then 112, deltaX is 5 and then 7, while offsetX is 5 and then 12.
        info.deltaX = s.x - lastDragScreenX;
        info.deltaY = s.y - lastDragScreenY;
        info.offsetX = s.x - e.mouseDownScreenPosition.x;
        info.offsetY = s.y - e.mouseDownScreenPosition.y;
        lastDragScreenX = s.x;
        lastDragScreenY = s.y;
        info.insideTarget = touchContains (*target, e.positionRelativeTo (target).toInt());
        info.modifiers = e.modifiers;
        call (&TouchGesturesListener::touchDragged, info);
    }

    if (has (twoFinger) && e.isTrackedTouch())
    {
        currentPositions[(size_t) (e.sourceIndex - 1)] = { e.screenPosition, true };
        // With one finger lifted the count is 1, so the remaining finger's movement updates its
        // position but reports no change.
        if (touchCount == 2 && twoFingerActive)
        {
            gestureBounds.currentBounds = spannedBounds();
            call (&TouchGesturesListener::twoFingerGestureChanged, gestureBounds);
        }
    }
}

void TouchGesturesProcessor::handleRelease (const TouchEvent& e)
{
    if (target == nullptr)
        return;

    insideTarget = false;

    if (has (release))
        call (&TouchGesturesListener::touchReleased, e);

    // The event may come from a nested child, so its position is converted before it is tested
    // against the target.
    lastReleasePosition = e.positionRelativeTo (target).toInt();

    if (has (longPress))
        longPressTimer->stop();
    if (has (drag))
        lastDragScreenX = lastDragScreenY = 0;

    // The release that ends a long press is neither a tap nor the first half of a double tap; it
    // only clears the flag for the next press.
    if (longPressFired == 1)
    {
        longPressFired = 0;
    }
    else if (has (doubleTap))
    {
        // The tap is held back for the double-click timeout. A double click arriving in that time
        // stops the timer and is reported instead; a second release while it runs does not extend
        // the wait.
        if (! doubleTapTimer->isRunning())
            doubleTapTimer->start (juce::MouseEvent::getDoubleClickTimeout());
    }
    else if (has (tap))
    {
        if (touchContains (*target, lastReleasePosition))
        {
            doubleTapTimer->stop();
            call (&TouchGesturesListener::touchTapped);
        }
    }

    if (e.isTrackedTouch())
    {
        const auto entry = (size_t) (e.sourceIndex - 1);
        // Cleared so that the next touch of this source starts from its new press position, not
        // from where the last one ended.
        currentPositions[entry].set = false;

        if (std::exchange (touchDown[entry], false))
        {
            touchCount = (int) touchDown[0] + (int) touchDown[1];
            // The gesture ends when both fingers are up, not when the first one lifts.
            if (touchCount == 0 && twoFingerActive)
            {
                twoFingerActive = false;
                call (&TouchGesturesListener::twoFingerGestureEnded);
            }
        }
    }
}

void TouchGesturesProcessor::handleDoubleClick (const TouchEvent&)
{
    if (target == nullptr)
        return;

    doubleTapTimer->stop();
    if (has (doubleTap))
        call (&TouchGesturesListener::touchDoubleTapped);
}

void TouchGesturesProcessor::doubleTapTimerFired()
{
    // The timer repeats, so it must be stopped here or one release would report a tap at every
    // interval.
    doubleTapTimer->stop();
    if (target != nullptr)
        call (&TouchGesturesListener::touchTapped);
}

void TouchGesturesProcessor::longPressTimerFired()
{
    if (target == nullptr)
    {
        longPressTimer->stop();
        return;
    }

    // Stopped before the listeners run: one of them may delete this processor.
    longPressTimer->stop();
    // Set before the call, so that drags and the release that follow already see the long press as
    // fired.
    longPressFired = 1;
    call (&TouchGesturesListener::touchLongPressed, insideTarget);
}
