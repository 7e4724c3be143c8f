#pragma once

#include "runtime/Property.h"

#include <cmath>
#include <limits>
#include <type_traits>

// The value holder of every touch control: the current value, the user-edit signal and the dragging flag.
// It knows nothing of drawing or input. Message thread only.
template <typename T>
class UIControl : public TypedSignalListener<void>
{
public:
    UIControl() : UIControl (T {}) {}

    explicit UIControl (const T& initialValue) : value (initialValue)
    {
        value.connect ([this] (const T&) { valueChanged(); }, this);
    }

    UIControl (const UIControl&) = delete;
    UIControl& operator= (const UIControl&) = delete;
    virtual ~UIControl() = default;

    // The value the control accepts for a proposal. A proposal that is not a finite number keeps the
    // current value.
    virtual T constrain (const T& proposed)
    {
        if constexpr (std::is_floating_point_v<T>)
            if (! std::isfinite (proposed))
                return value.get();
        return proposed;
    }

    // Called after each change of `value`.
    virtual void valueChanged() = 0;

    // Follows a value from elsewhere, unless the user is dragging this control.
    void applyExternalValue (const T& v)
    {
        if (! dragging.get())
            value.set (constrain (v));
    }

    // A user edit: stores the constrained proposal, then announces the value now held.
    void editValue (const T& proposed)
    {
        value.set (constrain (proposed));
        valueEdited.emit (value.get());
    }

    // Emitted after the user changed the value through the control; not by changes of `value` alone.
    Signal<T, LockingPolicies::UIThreadOnly> valueEdited;
    Property<T, LockingPolicies::UIThreadOnly> value;
    // True from the start of a touch gesture on the control until its end.
    Property<bool, LockingPolicies::UIThreadOnly> dragging { false };
};

// A control with bounds and an optional grid (`interval` 0: continuous).
template <typename T>
class RangedUIControl : public UIControl<T>
{
public:
    RangedUIControl (const T& minimumValue, const T& maximumValue)
        : UIControl<T> (minimumValue), minimum (minimumValue), maximum (maximumValue)
    {
    }

    // Snaps down onto the grid that starts at the minimum, then clamps into the bounds.
    T constrain (const T& proposed) override
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            T v = proposed;

            if constexpr (std::is_floating_point_v<T>)
            {
                if (! std::isfinite (v))
                    return this->value.get();

                if (interval > 0)
                {
                    // A value that lies on the grid but carries a rounding error in its last bits stays
                    // on its grid point instead of dropping one step.
                    const T steps = (v - minimum) / interval;
                    const T slack = (std::abs (steps) + 1) * std::numeric_limits<T>::epsilon() * 8;
                    v = minimum + std::floor (steps + slack) * interval;
                }
            }
            else if constexpr (std::is_integral_v<T>)
            {
                if (interval > 0)
                    v = (T) (minimum + (v - minimum) / interval * interval);
            }

            if (v < minimum)
                return minimum;
            return v < maximum ? v : maximum;
        }
        else
        {
            return UIControl<T>::constrain (proposed);
        }
    }

    void valueChanged() override {}

    // Called by setRange after the new bounds are stored.
    virtual void rangeChanged() {}

    // Stores the bounds, then pulls the value into them (through `value` only, never `valueEdited`).
    void setRange (const T& newMinimum, const T& newMaximum)
    {
        minimum = newMinimum;
        maximum = newMaximum;
        rangeChanged();

        if constexpr (std::is_arithmetic_v<T>)
        {
            if (this->value.get() < minimum)
                this->value.set (constrain (minimum));
            if (this->value.get() > maximum)
                this->value.set (constrain (maximum));
        }
    }

    T minimum;
    T maximum;
    T interval {};
};
