#pragma once

#include "runtime/Link.h"

class Tracker;

// An object that tells the trackers registered with it when it is destroyed. Copies start with no trackers.
class Trackable
{
public:
    Trackable() noexcept = default;
    Trackable (const Trackable&) noexcept {}
    Trackable& operator= (const Trackable&) noexcept { return *this; }
    ~Trackable() { detachTrackers(); }

    // Registers `tracker` at the head of this object's list (it leaves any list it was in first).
    void addTracker (Tracker& tracker) noexcept;

    bool hasTrackers() const noexcept { return head != nullptr; }

    // Tells every tracker, newest first, that this object is going away, and empties the list. The destructor
    // does this; an object notified on other threads calls it first thing in its own destructor, so that no
    // connection reaches it while its members are being destroyed.
    void detachTrackers();

private:
    Detail::Link<Tracker>* head = nullptr;
};

// Registered in one Trackable's list; told when that object dies.
class Tracker : public Detail::Link<Tracker>
{
public:
    Tracker() noexcept = default;
    Tracker (const Tracker&) = delete;
    Tracker& operator= (const Tracker&) = delete;
    virtual ~Tracker() { unlink(); }

    // Called after this tracker has been taken out of the dying object's list; it may delete itself.
    virtual void trackedObjectDestroyed() {}

    bool isTracking() const noexcept { return isLinked(); }
    void stopTracking() noexcept { unlink(); }
};

inline void Trackable::addTracker (Tracker& tracker) noexcept
{
    tracker.unlink();
    tracker.insertAt (&head);
}

inline void Trackable::detachTrackers()
{
    while (head != nullptr)
    {
        auto* tracker = static_cast<Tracker*> (head);
        tracker->unlink();
        tracker->trackedObjectDestroyed();
    }
}

// A pointer that becomes null when the object it points to dies.
template <typename T>
class TrackingPointer : public Tracker
{
public:
    TrackingPointer() noexcept = default;
    explicit TrackingPointer (T* object) noexcept { set (object); }

    void set (T* object) noexcept
    {
        stopTracking();
        pointer = object;
        if (object != nullptr)
            static_cast<Trackable&> (*object).addTracker (*this);
    }

    T* get() const noexcept { return pointer; }
    T* operator->() const noexcept { return pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    void trackedObjectDestroyed() override { pointer = nullptr; }

private:
    T* pointer = nullptr;
};

// Tracks several objects at once and is told which one died.
class MultiTracker
{
public:
    MultiTracker() = default;
    MultiTracker (const MultiTracker&) = delete;
    MultiTracker& operator= (const MultiTracker&) = delete;
    virtual ~MultiTracker();

    virtual void trackedObjectDestroyed (Trackable& object) { (void) object; }

    // Starts tracking `object` (allocates one connection).
    void track (Trackable& object);
    // Stops tracking every connection to `object`.
    void stopTracking (const Trackable& object);
    bool isTracking (const Trackable& object) const noexcept;

    class Connection;

private:
    Detail::Link<Connection>* head = nullptr;
};

class MultiTracker::Connection : public Tracker, public Detail::Link<Connection>
{
public:
    Connection (MultiTracker& owner, Trackable& object) noexcept : owner (owner), object (object) {}
    ~Connection() override { Detail::Link<Connection>::unlink(); }

    void trackedObjectDestroyed() override;

    MultiTracker& owner;
    Trackable& object;
};

namespace Detail
{
class TypedSignalListenerBase : public Trackable
{
};
} // namespace Detail

// Base of every class that receives signals: connections made with it as receiver die with it.
template <typename T>
class TypedSignalListener : public Detail::TypedSignalListenerBase
{
};
