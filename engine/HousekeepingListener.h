#pragma once

// Told when work for the message thread's housekeeping was queued (content to load or unload, blocks to
// delete late, writes and objects the engine's tick settles). Any thread, the audio thread included: it
// never blocks or allocates.
class HousekeepingListener
{
public:
    virtual void housekeepingDue() noexcept = 0;

protected:
    ~HousekeepingListener() = default;
};
