#pragma once

// What a processor says about the state a host handed it last: a plug-in client asks this right
// after setStateInformation, so that it can tell the host whether the state was taken or refused.
class StateRestoreStatus
{
public:
    virtual ~StateRestoreStatus() = default;

    // True when the last state restore applied its data; false when the data was refused and the
    // processor kept what it had.
    virtual bool lastStateRestoreSucceeded() const noexcept = 0;
};
