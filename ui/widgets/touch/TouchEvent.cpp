/*
 * Builds event records from JUCE mouse events or from a component and a local point, and converts
 * their positions between components. A position means something only together with its
 * eventComponent, so relativeTo replaces both. The containment check climbs from a component to
 * its top-level parent, converting the point at each step and stopping at the first level that
 * rejects it.
 */
#include "ui/widgets/touch/TouchEvent.h"

TouchEvent TouchEvent::fromMouseEvent (const juce::MouseEvent& e)
{
    TouchEvent t;
    t.sourceIndex = e.source.getIndex();
    t.eventComponent = e.eventComponent;
    t.originalComponent = e.originalComponent;
    t.position = e.position;
    t.screenPosition = e.getScreenPosition();
    t.mouseDownScreenPosition = e.getMouseDownScreenPosition();
    t.modifiers = e.mods;
    // The cast keeps the low 32 bits of the millisecond time, so the value wraps about every 49.7
    // days.
    t.timeMs = (juce::uint32) e.eventTime.toMilliseconds();
    return t;
}

TouchEvent TouchEvent::at (juce::Component& component, juce::Point<float> localPosition, int source,
                           juce::Point<int> downScreenPosition)
{
    TouchEvent t;
    t.sourceIndex = source;
    t.eventComponent = &component;
    t.originalComponent = &component;
    t.position = localPosition;
    t.screenPosition = component.localPointToGlobal (localPosition).toInt();
    t.mouseDownScreenPosition = downScreenPosition;
    return t;
}

juce::Point<float> TouchEvent::positionRelativeTo (const juce::Component* other) const
{
    if (other == nullptr || eventComponent == nullptr || other == eventComponent)
        return position;
    return other->getLocalPoint (eventComponent, position);
}

TouchEvent TouchEvent::relativeTo (juce::Component* other) const
{
    TouchEvent t = *this;
    t.position = positionRelativeTo (other);
    t.eventComponent = other;
    return t;
}

bool touchContains (juce::Component& component, juce::Point<int> point)
{
    auto* c = &component;
    auto p = point.toFloat();

    for (;;)
    {
        // Only the tested copy is rounded; p keeps its fraction so that rounding errors do not add
        // up from parent to parent.
        const auto q = p.roundToInt();
        if (! (juce::isPositiveAndBelow (q.x, c->getWidth()) && juce::isPositiveAndBelow (q.y, c->getHeight())
               && c->hitTest (q.x, q.y)))
            return false;

        auto* parent = c->getParentComponent();
        if (parent == nullptr)
            return c->getPeer() == nullptr || c->contains (p);

        p = parent->getLocalPoint (c, p);
        c = parent;
    }
}
