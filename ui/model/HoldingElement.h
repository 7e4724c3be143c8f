#pragma once

#include "ui/model/DelegatingElement.h"

#include <cstdint>
#include <functional>

// A monotonic clock in nanoseconds.
using NanosecondClock = std::function<std::int64_t()>;
std::int64_t steadyNanoseconds();

// A peak-hold view of a level, for meters: it shows the largest magnitude seen, holds it for 3 seconds and
// then lets it fall linearly, by the whole value range per 3 seconds, towards the current value. Read-only;
// valid while the target is valid and its value range contains 0. The holding data model calls timerStep
// every 50 ms while any of its elements is listened to.
class HoldingElement : public FixedDelegatingElement
{
public:
    static constexpr std::int64_t holdNanoseconds = 3'000'000'000;

    explicit HoldingElement (ElementPtr target, NanosecondClock clock = steadyNanoseconds);

    juce::String getValueText() override;
    double getValue() override { return held; }
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isValid() override;
    bool isEnabled() override { return false; }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void enablementChanged (ElementPtr element) override;

    // Advances the hold and the fall; reads only this element's own state and the clock.
    void timerStep();

private:
    double targetValue();
    void readRange();
    void restartHold();

    NanosecondClock clock;
    double rangeMin = 0.0, rangeMax = 0.0;
    double held = 0.0, holdFrom = 0.0, latest = 0.0;
    std::int64_t holdStart = 0;
};
