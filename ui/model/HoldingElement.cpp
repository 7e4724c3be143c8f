/*
 * Shows the target's peak by magnitude, holds it for a time, then lets it fall back towards the
 * latest value. Target notifications raise the peak or record a smaller value; the fall itself
 * happens in timerStep, which has to be called repeatedly. Both measure time with the same
 * injected clock.
 */
#include "ui/model/HoldingElement.h"

#include <chrono>
#include <cmath>

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

HoldingElement::HoldingElement (ElementPtr targetElement, NanosecondClock clockToUse)
    : FixedDelegatingElement (std::move (targetElement)), clock (std::move (clockToUse))
{
    readRange();
    held = holdFrom = latest = targetValue();
    holdStart = 0;
}

double HoldingElement::targetValue()
{
    return target != nullptr && target->isValid() ? target->getValue() : 0.0;
}

void HoldingElement::readRange()
{
    if (target != nullptr && target->isValid())
    {
        const auto range = target->getValueRange();
        rangeMin = range.start;
        rangeMax = range.end;
    }
    else
    {
        rangeMin = rangeMax = 0.0;
    }
}

void HoldingElement::restartHold()
{
    held = holdFrom = latest = targetValue();
    holdStart = clock();
}

juce::String HoldingElement::getValueText()
{
    return target != nullptr ? target->getTextForValue (held) : juce::String();
}

bool HoldingElement::isValid()
{
    if (target == nullptr || ! target->isValid())
        return false;
    // The range must include 0, towards which a peak falls: -60..0 passes, 1..10 does not.
    const auto range = target->getValueRange();
    return range.start <= 0.0 && 0.0 <= range.end;
}

void HoldingElement::valueChanged (ElementPtr)
{
    const double v = targetValue();
    // An equal magnitude also counts, so a repeated peak starts its hold time anew.
    if (std::abs (v) >= std::abs (held))
    {
        held = holdFrom = latest = v;
        holdStart = clock();
    }
    else
    {
        latest = v;
    }
    notifyListeners (&ElementListener::valueChanged);
}

void HoldingElement::rangeChanged (ElementPtr)
{
    readRange();
    restartHold();
    notifyListeners ({ &ElementListener::rangeChanged, &ElementListener::enablementChanged });
}

void HoldingElement::enablementChanged (ElementPtr)
{
    restartHold();
    notifyListeners (&ElementListener::enablementChanged);
}

void HoldingElement::timerStep()
{
    const std::int64_t now = clock();

    // While nothing is above the latest value the start moves along, so the hold is timed from the
    // last such step.
    if (! (std::abs (held) > std::abs (latest)))
    {
        holdFrom = held;
        holdStart = now;
        return;
    }

    if (now - holdStart <= holdNanoseconds)
        return;

    // Computed from the peak and not from the last shown value, so the step rate does not affect
    // the speed: one full range per hold time. With range 0..1, peak 0.8 and 1.5 hold times
    // elapsed, the fall is 0.5 and 0.3 remains.
    const double fall = (rangeMax - rangeMin) * (double) (now - (holdStart + holdNanoseconds)) / (double) holdNanoseconds;
    double shown;
    if (holdFrom > 0.0)
    {
        const double c = holdFrom - fall;
        shown = latest > c ? latest : std::min (c, rangeMax);
    }
    else
    {
        // A peak at or below 0 moves upwards instead, stopping at the latest value.
        const double c = holdFrom + fall;
        shown = rangeMin > c ? rangeMin : std::min (c, latest);
    }

    if (shown != held)
    {
        held = shown;
        notifyListeners (&ElementListener::valueChanged);
    }
}
