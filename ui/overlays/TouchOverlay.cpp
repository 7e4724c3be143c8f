/*
 * Runs a panel's title band, content area and dismissal. Layout begins with the first resize,
 * which installs the titlebar and then sizes the content below it. Background taps and focus
 * changes end in signals; a close request also reaches the virtual handleCloseRequest through a
 * small listener object. Separately, a data-bound overlay sorts its actions by kind and runs the
 * focus-lost ones on demand.
 */
#include "ui/overlays/TouchOverlay.h"

TouchOverlay::TouchOverlay (const juce::String& initialTitle)
    : title (initialTitle),
      contentHolder (std::make_unique<ContentHolder>()),
      requestCloseListener (std::make_unique<RequestCloseListener> (*this))
{
    // The holder ignores clicks itself but lets its children take them, so a tap on empty content
    // lands on the overlay and counts as a background tap.
    contentHolder->setInterceptsMouseClicks (false, true);
    addAndMakeVisible (*contentHolder);
    requestClose.connect ([listener = requestCloseListener.get()] { listener->requestClose(); },
                          requestCloseListener.get());
}

TouchOverlay::~TouchOverlay()
{
    // The connected lambda holds a raw pointer to the listener, so the connection must go before
    // the listener is destroyed.
    requestClose.disconnect (requestCloseListener.get());
    requestCloseListener.reset();
    contentHolder.reset();
    titlebar.reset();
}

TouchOverlayTitlebar* TouchOverlay::getTitlebar()
{
    if (titlebar == nullptr)
        titlebar = std::make_unique<TouchOverlayTitlebar> (title.get());
    return titlebar.get();
}

void TouchOverlay::addContent (juce::Component* component)
{
    if (component != nullptr)
        contentHolder->addAndMakeVisible (component, -1);
}

juce::Rectangle<int> TouchOverlay::getContentBounds() const
{
    return contentHolder->getBounds();
}

void TouchOverlay::installTitlebar()
{
    // getTitlebar is virtual and may return null; the installed flag then stays false and the next
    // resize tries again.
    auto* bar = getTitlebar();
    if (bar == nullptr)
        return;

    // Tied both ways; the equality test of the properties ends the echo.
    bar->title.set (title.get());
    bar->subtitle.set (subtitle.get());
    title.connect ([bar] (const juce::String& t) { bar->title.set (t); },
                   static_cast<EnableableBase<LockingPolicies::UIThreadOnly>*> (bar));
    subtitle.connect ([bar] (const juce::String& t) { bar->subtitle.set (t); },
                      static_cast<EnableableBase<LockingPolicies::UIThreadOnly>*> (bar));
    auto* receiver = static_cast<EnableableBase<LockingPolicies::RecursiveMutexLocking>*> (this);
    bar->title.connect ([this] (const juce::String& t) { title.set (t); }, receiver);
    bar->subtitle.connect ([this] (const juce::String& t) { subtitle.set (t); }, receiver);

    addAndMakeVisible (*bar);
    titlebarInstalled = true;
}

void TouchOverlay::resized()
{
    if (! titlebarInstalled)
        installTitlebar();

    if (auto* bar = getTitlebar())
        bar->setBounds (0, 0, getWidth(), titlebarHeight);

    // A height of 600 leaves 490 for content; a height of 80 gives 0, not -30.
    contentHolder->setBounds (0, titlebarHeight, getWidth(), std::max (0, getHeight() - titlebarHeight));
    layoutContent (contentHolder->getWidth(), contentHolder->getHeight());
}

void TouchOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent != this)
        return;
    requestClose.emit();
    backgroundTapped.emit();
}

void TouchOverlay::checkFocusLeaving (juce::Component* nowFocused, bool childFocusChanged)
{
    if (childFocusChanged && nowFocused != nullptr && nowFocused->getParentComponent() == this)
        return;
    if (nowFocused != nullptr && (nowFocused == this || isParentOf (nowFocused)))
        return;
    // An open child overlay may hold the focus without this panel counting as left.
    if (hasOpenChildOverlay())
        return;
    // No focus at all, or focus in another window, emits nothing.
    if (nowFocused != nullptr && nowFocused->getTopLevelComponent() == getTopLevelComponent())
        lostFocus.emit();
}

void TouchOverlay::focusLost (FocusChangeType)
{
    checkFocusLeaving (juce::Component::getCurrentlyFocusedComponent(), false);
}

void TouchOverlay::focusOfChildComponentChanged (FocusChangeType cause)
{
    checkFocusLeaving (juce::Component::getCurrentlyFocusedComponent(), true);
    TouchHWFocusablesContainer::focusOfChildComponentChanged (cause);
}

TouchConnectableOverlay::TouchConnectableOverlay (const TouchOverlayActionList& actions, void* actionOwner)
    : owner (actionOwner)
{
    // Kind 1 is kept for triggerFocusLost; every other kind is only stored. Each list keeps the
    // definition's order.
    for (const auto& [kind, function] : actions)
        (kind == 1 ? focusLostActions : otherActions).push_back (function);
}

void TouchConnectableOverlay::triggerFocusLost()
{
    if (running)
        return;

    running = true;
    // A copy: an action may delete the overlay's page parts, though not this object while it runs.
    const auto actions = focusLostActions;
    for (const auto& action : actions)
        if (action)
            action (nullptr);
    running = false;
}
