#pragma once

#include "runtime/Trackable.h"

#include <juce_events/juce_events.h>

// A process-wide object deleted by JUCE's shutdown sweep; its trackers learn that it died, so a
// TrackingPointer to it becomes null and the next request builds a new one.
template <typename T>
class SingletonDeletedAtShutdown : public Trackable, public juce::DeletedAtShutdown, public T
{
public:
    template <typename... Args>
    explicit SingletonDeletedAtShutdown (Args&&... args) : T (std::forward<Args> (args)...)
    {
    }

    ~SingletonDeletedAtShutdown() override { detachTrackers(); }
};

// The instance behind `pointer`, created with `make` when there is none (message thread).
template <typename T, typename Make>
T& getOrCreateSingleton (TrackingPointer<SingletonDeletedAtShutdown<T>>& pointer, Make&& make)
{
    if (pointer.get() == nullptr)
        pointer.set (make());

    return *pointer.get();
}
