#pragma once

#include "runtime/Signal.h"

#include <bit>
#include <optional>
#include <type_traits>
#include <utility>

namespace Detail
{
// Equality used to decide whether a set changes anything: floats compare bit for bit (0.0 and -0.0 differ,
// a NaN equals the same NaN), optionals compare their engaged flags first.
template <typename T>
bool sameValue (const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b);
    else if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b);
    else
        return a == b;
}

template <typename T>
bool sameValue (const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return ! a.has_value() || sameValue (*a, *b);
}

// A value with its change signal. Listeners get the new value (or the old and the new one).
template <typename T, typename Policy>
class PropertyBase : public SignalBase<T, Policy>
{
public:
    // Locking senders hand out a copy taken under the lock; message-thread ones a reference.
    using ValueRef = std::conditional_t<Policy::locks, T, const T&>;

    PropertyBase() = default;
    explicit PropertyBase (T initialValue) : value (std::move (initialValue)) {}

    ValueRef get() const
    {
        PolicyLock<Policy> lock (this->lockPolicy());
        return value;
    }

    // Connects a functor called with the old and the new value.
    template <typename Functor>
    ListenerBase* connectOldNew (Functor&& functor, Trackable* receiver = nullptr) const
    {
        return this->addEntry (
            new ListenerOldNewImpl<std::decay_t<Functor>, T> (std::forward<Functor> (functor), receiver));
    }

protected:
    // Stores and announces `newValue` when it differs from the stored one; returns whether it did.
    bool setValue (const T& newValue)
    {
        PolicyLock<Policy> lock (this->lockPolicy());
        if (sameValue (value, newValue))
            return false;

        const T oldValue = std::exchange (value, newValue);
        const T announced = value;
        announce (lock, oldValue, announced);
        return true;
    }

    // With the lock held: notifies every listener of a change, releasing the lock at the end.
    void announce (PolicyLock<Policy>& lock, const T& oldValue, const T& newValue)
    {
        this->notifyLocked (lock, [&] (ListenerBase& entry)
                            { static_cast<Listener<T>&> (entry).notifyChange (oldValue, newValue); });
    }

    T value {};
};
} // namespace Detail

// A value that anyone may set.
template <typename T, typename Policy>
class Property : public Detail::PropertyBase<T, Policy>
{
public:
    using Detail::PropertyBase<T, Policy>::PropertyBase;
    bool set (const T& newValue) { return this->setValue (newValue); }
};

// A settable value shared between threads; behaves like a Property.
template <typename T, typename Policy>
class Value : public Property<T, Policy>
{
public:
    using Property<T, Policy>::Property;
};

// A value that others may read and connect to; `Owner` sets it.
template <typename T, typename Owner, typename Policy>
class ConstProperty : public Detail::PropertyBase<T, Policy>
{
    friend Owner;

public:
    using Detail::PropertyBase<T, Policy>::PropertyBase;

protected:
    bool set (const T& newValue) { return this->setValue (newValue); }
};

// With no owner named, the containing class sets it and hands out only const references.
template <typename T, typename Policy>
class ConstProperty<T, void, Policy> : public Detail::PropertyBase<T, Policy>
{
public:
    using Detail::PropertyBase<T, Policy>::PropertyBase;
    bool set (const T& newValue) { return this->setValue (newValue); }
};

namespace Detail
{
// A property holding a pointer to a Trackable object; it tracks that object and becomes null, announcing
// the change, when the object dies.
template <typename T, typename Owner, typename Policy>
class TrackingPropertyBase : public ConstProperty<T*, Owner, Policy>, public Tracker
{
public:
    TrackingPropertyBase() = default;

    ~TrackingPropertyBase() override { Tracker::stopTracking(); }

    void trackedObjectDestroyed() override
    {
        PolicyLock<Policy> lock (this->lockPolicy());
        if (this->value == nullptr)
            return;
        T* const oldValue = std::exchange (this->value, nullptr);
        this->announce (lock, oldValue, nullptr);
    }

protected:
    bool setPointer (T* object)
    {
        PolicyLock<Policy> lock (this->lockPolicy());
        if (object == this->value)
            return false;

        Tracker::stopTracking();
        T* const oldValue = std::exchange (this->value, object);
        if (object != nullptr)
            static_cast<Trackable&> (*object).addTracker (*this);
        this->announce (lock, oldValue, object);
        return true;
    }
};
} // namespace Detail

// A tracking pointer property that `Owner` (or, with void, the containing class) sets.
template <typename T, typename Owner, typename Policy>
class ConstTrackingProperty : public Detail::TrackingPropertyBase<T, Owner, Policy>
{
    friend Owner;

protected:
    bool set (T* object) { return this->setPointer (object); }
};

template <typename T, typename Policy>
class ConstTrackingProperty<T, void, Policy> : public Detail::TrackingPropertyBase<T, void, Policy>
{
public:
    bool set (T* object) { return this->setPointer (object); }
};

// A tracking pointer property that anyone may set.
template <typename T, typename Policy>
class TrackingProperty : public Detail::TrackingPropertyBase<T, void, Policy>
{
public:
    bool set (T* object) { return this->setPointer (object); }
};

// An enabled flag (initially false) whose every change reaches enabledChanged.
template <typename Policy>
class EnableableBase : public TypedSignalListener<void>
{
public:
    EnableableBase() { enabled.connect (*this, &EnableableBase::enabledChanged); }
    EnableableBase (const EnableableBase&) = delete;
    EnableableBase& operator= (const EnableableBase&) = delete;
    virtual ~EnableableBase() = default;

    virtual void enabledChanged (bool isEnabled) { (void) isEnabled; }

    Property<bool, Policy> enabled { false };
};
