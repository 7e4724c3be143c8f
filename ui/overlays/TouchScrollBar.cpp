#include "ui/overlays/TouchScrollBar.h"

#include <cmath>

JuceScrollBarListener::JuceScrollBarListener()
    : pollTimer (TouchTimerService::current().createTimer ([this] { checkRanges(); }))
{
}

JuceScrollBarListener::~JuceScrollBarListener()
{
    pollTimer->stop();
    if (scrollBar != nullptr)
        scrollBar->removeListener (this);
}

void JuceScrollBarListener::setScrollBar (juce::ScrollBar* bar)
{
    if (scrollBar != nullptr)
        scrollBar->removeListener (this);

    scrollBar = bar;

    if (scrollBar == nullptr)
    {
        pollTimer->stop();
        return;
    }

    pollTimer->start (pollIntervalMs);
    scrollBar->addListener (this);
}

void JuceScrollBarListener::checkRanges()
{
    if (scrollBar == nullptr)
        return;

    const auto total = scrollBar->getRangeLimit();
    const auto visible = scrollBar->getCurrentRange();

    if (total.getStart() == totalStart && total.getEnd() == totalEnd && visible.getStart() == visibleStart
        && visible.getEnd() == visibleEnd)
        return;

    totalStart = total.getStart();
    totalEnd = total.getEnd();
    visibleStart = visible.getStart();
    visibleEnd = visible.getEnd();
    call (&JuceScrollBarListenerListener::scrollBarChanged);
}

//==============================================================================
TouchScrollBarFader::TouchScrollBarFader()
    : fadeTimer (TouchTimerService::current().createTimer ([this] { timerCallback (fadeTimerId); })),
      holdTimer (TouchTimerService::current().createTimer ([this] { timerCallback (holdTimerId); }))
{
}

TouchScrollBarFader::~TouchScrollBarFader()
{
    fadeTimer->stop();
    holdTimer->stop();
}

bool TouchScrollBarFader::rangeChanged()
{
    bool started = false;

    if (state != shown)
    {
        state = shown;
        startTimer (fadeTimerId, (int) (fadeInSeconds * 1000.0f / 5.0f));
        started = true;
    }

    startTimer (holdTimerId, (int) (holdSeconds * 1000.0f));
    return started;
}

void TouchScrollBarFader::timerCallback (int timerId)
{
    if (timerId == fadeTimerId)
    {
        if (state == shown)
        {
            if (opacity.get() < 1.0f)
                opacity.set (std::min (opacity.get() + 0.05f, 1.0f));
            else
                stopTimer (fadeTimerId);
        }
        else if (state == fadingOut)
        {
            if (opacity.get() > 0.0f)
                opacity.set (std::max (opacity.get() - 0.05f, 0.0f));
            else
                stopTimer (fadeTimerId);
        }
        return;
    }

    if (timerId == holdTimerId)
    {
        stopTimer (holdTimerId);

        if (state == shown)
        {
            state = fadingOut;
            startTimer (fadeTimerId, (int) (fadeOutSeconds * 1000.0f / 20.0f));
        }
    }
}

bool TouchScrollBarFader::isTimerRunning (int timerId) const
{
    if (timerId == fadeTimerId)
        return fadeTimer->isRunning();
    if (timerId == holdTimerId)
        return holdTimer->isRunning();
    return false;
}

void TouchScrollBarFader::startTimer (int timerId, int intervalMs)
{
    // A zero interval would spin; one millisecond is the shortest step.
    intervalMs = std::max (intervalMs, 1);
    (timerId == fadeTimerId ? fadeTimer : holdTimer)->start (intervalMs);
}

void TouchScrollBarFader::stopTimer (int timerId)
{
    (timerId == fadeTimerId ? fadeTimer : holdTimer)->stop();
}

//==============================================================================
TouchScrollBar::TouchScrollBar()
{
    rangeWatcher.add (*this, false);
    fader.opacity.connect ([this] (float) { repaint(); }, static_cast<JuceScrollBarListenerListener*> (this));
    setInterceptsMouseClicks (false, false);
}

TouchScrollBar::~TouchScrollBar()
{
    rangeWatcher.setScrollBar (nullptr);
    for (auto& p : watchedParents)
        if (auto* c = p.getComponent())
            c->removeComponentListener (this);
}

void TouchScrollBar::setFollowedScrollBar (juce::ScrollBar* bar)
{
    followedScrollBar = bar;
    rangeWatcher.setScrollBar (showing ? bar : nullptr);
    repaint();
}

void TouchScrollBar::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

void TouchScrollBar::setThumbColour (juce::Colour c)
{
    thumbColour = c;
    repaint();
}

bool TouchScrollBar::isShowingForWatch() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

void TouchScrollBar::rewatchParents()
{
    for (auto& p : watchedParents)
        if (auto* c = p.getComponent())
            c->removeComponentListener (this);
    watchedParents.clear();

    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watchedParents.emplace_back (c);
    }

    updateShowing();
}

void TouchScrollBar::componentBeingDeleted (juce::Component& c)
{
    c.removeComponentListener (this);
    for (auto& p : watchedParents)
        if (p.getComponent() == &c)
            p = nullptr;
}

void TouchScrollBar::updateShowing()
{
    const bool nowShowing = isShowingForWatch();
    if (nowShowing == showing)
        return;
    showing = nowShowing;
    showingChanged (showing);
}

void TouchScrollBar::showingChanged (bool isNowShowing)
{
    rangeWatcher.setScrollBar (isNowShowing ? followedScrollBar : nullptr);
}

void TouchScrollBar::scrollBarChanged()
{
    if (! fader.rangeChanged())
        repaint();
}

std::optional<juce::Range<double>> TouchScrollBar::thumbExtent() const
{
    if (followedScrollBar == nullptr)
        return std::nullopt;

    const int w = getWidth();
    const int h = getHeight();
    if (w == 0 || h < 4)
        return std::nullopt;

    const auto total = followedScrollBar->getRangeLimit();
    const auto visible = followedScrollBar->getCurrentRange();
    const double visibleLength = visible.getEnd() - visible.getStart();
    const double totalLength = total.getEnd() - total.getStart();

    // An empty total range would give fractions of 0 / 0: there is nothing to draw then.
    if (visibleLength == 0.0 || totalLength == 0.0 || ! std::isfinite (visibleLength) || ! std::isfinite (totalLength))
        return std::nullopt;

    const double startFraction = (visible.getStart() - total.getStart()) / totalLength;
    const double lengthFraction = std::max (visibleLength / totalLength + startFraction, startFraction) - startFraction;
    if (! std::isfinite (startFraction) || ! std::isfinite (lengthFraction))
        return std::nullopt;

    const double minLength = std::min (h, minimumThumbLength);
    const double track = std::max (h - 2, 1) - 1;

    double thumbStart = track * startFraction + 1.0;
    double thumbEnd = std::max (lengthFraction * track + thumbStart, thumbStart);

    if (minLength > thumbEnd - thumbStart)
    {
        // Too short a thumb grows to the minimum length; its travel shrinks to keep it inside the track.
        const double travel = track - (thumbEnd - thumbStart);
        if (travel <= 0.0)
            return std::nullopt;
        thumbStart = thumbStart / travel * (track - minLength);
        thumbEnd = std::max (thumbStart + minLength, thumbStart);
    }

    if (lengthFraction == 1.0 || ! std::isfinite (thumbStart) || ! std::isfinite (thumbEnd))
        return std::nullopt;

    return juce::Range<double> (thumbStart, thumbEnd);
}

void TouchScrollBar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const auto extent = thumbExtent();
    if (! extent)
        return;

    g.setColour (backgroundColour.overlaidWith (thumbColour.withAlpha (fader.opacity.get() * 0.7f + 0.3f)));
    g.fillRoundedRectangle (2.0f, (float) extent->getStart(), (float) (getWidth() - 3), (float) extent->getLength(),
                            2.0f);
}

//==============================================================================
TouchJuceScrollBar::TouchJuceScrollBar (bool vertical) : juce::ScrollBar (vertical)
{
    touchScrollBar.setBackgroundColour (juce::Colour (30, 29, 30));
    touchScrollBar.setThumbColour (juce::Colour (87, 90, 97));
    setAutoHide (true);
    addAndMakeVisible (touchScrollBar);
    touchScrollBar.setFollowedScrollBar (this);
}

TouchJuceScrollBar::~TouchJuceScrollBar()
{
    touchScrollBar.setFollowedScrollBar (nullptr);
}

void TouchJuceScrollBar::resized()
{
    juce::ScrollBar::resized();
    touchScrollBar.setBounds (getLocalBounds());
}
