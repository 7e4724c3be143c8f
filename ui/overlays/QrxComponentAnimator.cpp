/*
 * Passes animations on to a JUCE ComponentAnimator and keeps, per component, one function to run
 * when the movement is over. The animator's change broadcast does not say which component it
 * concerns, so changeListenerCallback checks the whole list against isAnimating, takes out what is
 * due and then runs it.
 */
#include "ui/overlays/QrxComponentAnimator.h"

QrxComponentAnimator::QrxComponentAnimator() : QrxComponentAnimator (juce::Desktop::getInstance().getAnimator()) {}

QrxComponentAnimator::QrxComponentAnimator (juce::ComponentAnimator& a) : animator (a)
{
    animator.addChangeListener (this);
}

QrxComponentAnimator::~QrxComponentAnimator()
{
    animator.removeChangeListener (this);
}

void QrxComponentAnimator::animateComponent (juce::Component* component, juce::Rectangle<int> finalBounds,
                                             float finalAlpha, int durationMs, bool useProxy, double startSpeed,
                                             double endSpeed, std::function<void()> finished)
{
    if (component == nullptr)
        return;

    // An empty `finished` leaves an earlier function in place, which then runs when this new
    // animation ends.
    if (finished)
    {
        auto existing = std::find_if (finishedCallbacks.begin(), finishedCallbacks.end(),
                                      [component] (const Entry& e) { return e.component.getComponent() == component; });
        if (existing != finishedCallbacks.end())
            existing->finished = std::move (finished);
        else
            finishedCallbacks.push_back ({ component, std::move (finished) });
    }

    animator.animateComponent (component, finalBounds, finalAlpha, durationMs, useProxy, startSpeed, endSpeed);
}

void QrxComponentAnimator::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Collected first: a function may start another animation.
    std::vector<std::function<void()>> due;
    for (auto it = finishedCallbacks.begin(); it != finishedCallbacks.end();)
    {
        auto* component = it->component.getComponent();
        if (component == nullptr)
        {
            it = finishedCallbacks.erase (it);
        }
        else if (! animator.isAnimating (component))
        {
            // Taken out of the list before it runs, so a function that animates the same component
            // again can add a fresh entry.
            due.push_back (std::move (it->finished));
            it = finishedCallbacks.erase (it);
        }
        else
        {
            ++it;
        }
    }

    for (auto& f : due)
        if (f)
            f();
}
