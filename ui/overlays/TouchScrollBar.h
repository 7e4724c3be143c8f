#pragma once

#include "runtime/Notifier.h"
#include "runtime/Property.h"
#include "ui/widgets/touch/TouchTimers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Told when the ranges of a watched JUCE scroll bar change.
class JuceScrollBarListenerListener : public Trackable
{
public:
    virtual ~JuceScrollBarListenerListener() = default;
    virtual void scrollBarChanged() = 0;
};

// Watches the total and visible ranges of one JUCE scroll bar: at once when the bar reports a move, and
// every 50 ms while a bar is set (ranges can change without a move). Listeners hear only real changes.
class JuceScrollBarListener : public Notifier<JuceScrollBarListenerListener, LockingPolicies::UIThreadOnly>,
                              private juce::ScrollBar::Listener
{
public:
    static constexpr int pollIntervalMs = 50;

    JuceScrollBarListener();
    ~JuceScrollBarListener() override;

    // Stops listening to the previous bar; null stops the polling too.
    void setScrollBar (juce::ScrollBar* bar);
    juce::ScrollBar* getScrollBar() const noexcept { return scrollBar; }
    bool isPolling() const { return pollTimer->isRunning(); }

    // Reads the four range ends and tells the listeners when any of them changed.
    void checkRanges();

private:
    void scrollBarMoved (juce::ScrollBar*, double) override { checkRanges(); }

    juce::ScrollBar* scrollBar = nullptr;
    double totalStart = 0.0;
    double totalEnd = 0.0;
    double visibleStart = 0.0;
    double visibleEnd = 0.0;
    std::unique_ptr<TouchTimer> pollTimer;
};

// The opacity of a scroll-bar thumb: fades in (0.05 per 20 ms step), holds while the ranges keep changing,
// and fades out (0.05 per 50 ms step) one second after the last change. Timers come from the current touch
// timer service.
class TouchScrollBarFader
{
public:
    enum State : int
    {
        hidden = 0,
        shown = 1,
        fadingOut = 3
    };

    enum TimerId : int
    {
        fadeTimerId = 10,
        holdTimerId = 11
    };

    TouchScrollBarFader();
    ~TouchScrollBarFader();

    Property<float, LockingPolicies::RecursiveMutexLocking> opacity { 0.0f };
    float fadeInSeconds = 0.1f;
    float fadeOutSeconds = 1.0f;
    float holdSeconds = 1.0f;
    int state = hidden;

    // A range change: fade in (unless already in) and restart the hold time. Returns whether a fade-in
    // started.
    bool rangeChanged();

    void timerCallback (int timerId);
    bool isTimerRunning (int timerId) const;

private:
    void startTimer (int timerId, int intervalMs);
    void stopTimer (int timerId);

    std::unique_ptr<TouchTimer> fadeTimer;
    std::unique_ptr<TouchTimer> holdTimer;
};

// The look of a touch list's scroll bar: a thin rounded thumb drawn from the ranges of a followed JUCE bar,
// faded by a TouchScrollBarFader. It takes no input. The ranges are watched only while the bar is showing.
class TouchScrollBar : public juce::Component, public JuceScrollBarListenerListener, private juce::ComponentListener
{
public:
    static constexpr int minimumThumbLength = 16;

    TouchScrollBar();
    ~TouchScrollBar() override;

    // The bar whose ranges are drawn; it must outlive this one or be reset first.
    void setFollowedScrollBar (juce::ScrollBar* bar);
    juce::ScrollBar* getFollowedScrollBar() const noexcept { return followedScrollBar; }

    void setBackgroundColour (juce::Colour c);
    void setThumbColour (juce::Colour c);
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getThumbColour() const noexcept { return thumbColour; }

    // Where the thumb is drawn for the current size and ranges: (start, end) along the height; nothing
    // when no thumb is drawn (no bar, no room, nothing to scroll, or ranges that are not finite).
    std::optional<juce::Range<double>> thumbExtent() const;

    // Whether this component is on screen as this system counts it: visible, and every parent visible (the
    // top-level component stands for the screen).
    bool isShowingForWatch() const;

    void scrollBarChanged() override;
    void showingChanged (bool showing);
    void paint (juce::Graphics&) override;
    void visibilityChanged() override { updateShowing(); }
    void parentHierarchyChanged() override { rewatchParents(); }

    JuceScrollBarListener rangeWatcher;
    TouchScrollBarFader fader;

private:
    void componentVisibilityChanged (juce::Component&) override { updateShowing(); }
    void componentParentHierarchyChanged (juce::Component&) override { rewatchParents(); }
    void componentBeingDeleted (juce::Component&) override;
    void rewatchParents();
    void updateShowing();

    juce::ScrollBar* followedScrollBar = nullptr;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour thumbColour { 0xff808080 };
    std::vector<juce::Component::SafePointer<juce::Component>> watchedParents;
    bool showing = false;
};

// The vertical bar a touch viewport uses: JUCE's scroll bar logic with its input ignored and a
// TouchScrollBar drawn over it.
class TouchJuceScrollBar : public juce::ScrollBar
{
public:
    explicit TouchJuceScrollBar (bool vertical);
    ~TouchJuceScrollBar() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override;

    TouchScrollBar touchScrollBar;
};
