#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Drives a JUCE component animator (the desktop's shared one by default) and runs a function once a given
// component's animation is over. A component deleted before then is dropped with its function. Message
// thread only.
class QrxComponentAnimator : private juce::ChangeListener
{
public:
    QrxComponentAnimator();
    explicit QrxComponentAnimator (juce::ComponentAnimator& animator);
    ~QrxComponentAnimator() override;

    QrxComponentAnimator (const QrxComponentAnimator&) = delete;
    QrxComponentAnimator& operator= (const QrxComponentAnimator&) = delete;

    // Starts the animation; a non-empty `finished` replaces the component's earlier function.
    void animateComponent (juce::Component* component, juce::Rectangle<int> finalBounds, float finalAlpha, int durationMs,
                           bool useProxy, double startSpeed, double endSpeed, std::function<void()> finished);

    // Runs (and forgets) the functions of the components the animator no longer moves.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    int numPendingCallbacks() const noexcept { return (int) finishedCallbacks.size(); }

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        std::function<void()> finished;
    };

    juce::ComponentAnimator& animator;
    std::vector<Entry> finishedCallbacks;
};
