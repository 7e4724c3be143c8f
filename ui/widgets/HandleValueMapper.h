#pragma once

#include "runtime/Property.h"

// Bends the relation between a one-axis handle's value and its position along its travel.
class HandleValueMapper
{
public:
    virtual ~HandleValueMapper() = default;
    // The position fraction (0 .. 1 of the travel) at which the value sits.
    virtual float valueToPosition (float normalisedValue, float minimum, float maximum) = 0;
    // The value that a position fraction stands for.
    virtual float positionToValue (float positionFraction, float minimum, float maximum) = 0;
};

// Puts the value 0.5 at the position `centre`: the lower half of the values spreads over [minimum, centre]
// and the upper half over [centre, maximum].
class RecentreHandleValueMapper : public HandleValueMapper
{
public:
    float valueToPosition (float normalisedValue, float minimum, float maximum) override;
    float positionToValue (float positionFraction, float minimum, float maximum) override;

    Property<float, LockingPolicies::UIThreadOnly> centre { 0.5f };
};
