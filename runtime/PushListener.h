#pragma once

// Told on the pushing thread after a call went into a queue, so that a consumer that rests between runs
// can be woken. The audio thread pushes too: callPushed never blocks or allocates.
class PushListener
{
public:
    virtual void callPushed() noexcept = 0;

protected:
    ~PushListener() = default;
};
