/*
 * Tracks the one object that holds the hardware focus and draws a ring around it. Grabbing the
 * focus swaps a process-wide pointer and then notifies the old and the new holder. When a
 * container paints, it looks up that holder, checks that the widget belongs to it and is visible,
 * and draws the ring between its two paint hooks.
 */
#include "ui/widgets/touch/HWFocus.h"

HWFocusable*& HWFocusable::holder() noexcept
{
    static HWFocusable* current = nullptr;
    return current;
}

HWFocusable* HWFocusable::currentHWFocus() noexcept
{
    return holder();
}

HWFocusable::~HWFocusable()
{
    // Only the holder clears the pointer; destroying another widget leaves the focus where it is.
    if (holder() == this)
        holder() = nullptr;
}

void HWFocusable::grabHWFocus()
{
    if (holder() == this || ! acceptsHWFocus)
        return;

    // The pointer is swapped before either call, so hwFocusLost() already sees the new holder in
    // currentHWFocus().
    auto* previous = std::exchange (holder(), this);
    if (previous != nullptr)
        previous->hwFocusLost();
    hwFocusGained();
}

std::optional<juce::Rectangle<int>> TouchHWFocusablesContainer::focusRingBounds()
{
    if (! shouldDrawFocusRing())
        return std::nullopt;

    auto* focusable = dynamic_cast<TouchHWFocusable*> (HWFocusable::currentHWFocus());
    if (focusable == nullptr)
        return std::nullopt;

    auto* component = dynamic_cast<juce::Component*> (focusable);
    if (component == nullptr)
        return std::nullopt;

    // Walks up to the closest container above the widget. With nested containers only the
    // innermost one passes the next test, so the ring is not drawn twice.
    HWFocusablesContainer* nearest = nullptr;
    for (auto* p = component->getParentComponent(); p != nullptr && nearest == nullptr; p = p->getParentComponent())
        nearest = dynamic_cast<HWFocusablesContainer*> (p);

    if (nearest != static_cast<HWFocusablesContainer*> (this) || focusable->focusRingHidden)
        return std::nullopt;

    // Showing on screen, or, off screen, visible up to this container.
    bool showing = component->isShowing();
    // Without a window isShowing() is false, so the visible flags from the widget up to this
    // container, itself not included, decide instead.
    if (! showing && getPeer() == nullptr)
    {
        showing = true;
        for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
            showing = showing && c->isVisible();
    }
    if (! showing)
        return std::nullopt;

    // With margins of 15, a 40 by 20 widget at (100, 50) gets a ring of 70 by 50 at (85, 35).
    const auto ring = focusable->focusRingMargins.addedTo (getLocalArea (component, component->getLocalBounds()));
    // Half the line thickness, truncated: 1.0 gives 0 and 3.0 gives 1.
    const int h = (int) (focusable->focusRingThickness * 0.5f);
    const auto inner = getLocalBounds()
                           .reduced (h)
                           .withWidth (std::max (0, getWidth() - 2 * h))
                           .withHeight (std::max (0, getHeight() - 2 * h));
    const auto clipped = ring.getIntersection (inner);
    // A ring wholly outside gives an empty rectangle, not nullopt, so a result still means that
    // this container is responsible for the ring.
    return clipped.isEmpty() ? juce::Rectangle<int>() : clipped;
}

void TouchHWFocusablesContainer::paint (juce::Graphics& g)
{
    paintBelowFocusRing (g);

    if (const auto ring = focusRingBounds())
    {
        // Not null here, because focusRingBounds() returns a value only after the same cast has
        // succeeded.
        auto* focusable = dynamic_cast<TouchHWFocusable*> (HWFocusable::currentHWFocus());
        const auto r = ring->toFloat();

        g.setColour (focusable->focusRingFillColour);
        const float inset = focusable->focusRingFillInset;
        g.fillRoundedRectangle (r.getX() + inset, r.getY() + inset, std::max (0.0f, r.getWidth() - 2 * inset),
                                std::max (0.0f, r.getHeight() - 2 * inset), 4.0f);

        g.setColour (focusable->focusRingOutlineColour);
        g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, std::max (0.0f, r.getWidth() - 1.0f),
                                std::max (0.0f, r.getHeight() - 1.0f), 5.0f, focusable->focusRingThickness);
    }

    paintAboveFocusRing (g);
}

void TouchHWFocusablesContainer::focusOfChildComponentChanged (FocusChangeType cause)
{
    // grabHWFocus() requests no repaint itself; this one redraws the ring when the keyboard focus
    // moves among the children.
    repaint();
    if (auto* parent = getParentComponent())
        parent->focusOfChildComponentChanged (cause);
}
