#pragma once

// Takes an element's steps, value range and display range into a touch control bound to it (a knob, or an
// overlay's knob or fader), keeping the control's value inside the new range at each end as it moves.
template <typename Control, typename Handle>
void takeElementRange (Control& control, const Handle& handle)
{
    control.setStep (handle.getIncrement (1));
    control.setFineStep (handle.getIncrement (0));

    const auto range = handle.getValueRange();
    control.minimum = range.start;
    control.rangeChanged();
    if (control.value.get() < control.minimum)
        control.value.set (control.constrain (control.minimum));
    control.maximum = range.end;
    control.rangeChanged();
    if (control.value.get() > control.maximum)
        control.value.set (control.constrain (control.maximum));

    const auto display = handle.getDisplayRange();
    control.setDisplayMinimum (display.start);
    control.setDisplayMaximum (display.end);
}
