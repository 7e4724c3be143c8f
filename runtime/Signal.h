#pragma once

#include "runtime/ListenerBase.h"
#include "runtime/LockingPolicies.h"

#include <cstddef>
#include <cstdint>

namespace Detail
{
// The shared core of signals, properties and values: the listener list, the notification depth and the
// dirty flag, under the sender's locking policy. Entries are only marked while a notification runs; they
// are unlinked when the outermost notification ends and deleted after the lock is released.
template <typename Policy>
class SignalCore : public Trackable, private ReceiverDeathGuard
{
public:
    SignalCore() = default;
    SignalCore (const SignalCore&) = delete;
    SignalCore& operator= (const SignalCore&) = delete;

    // Teardown without the lock: every entry is unlinked and deleted, whether or not its receiver lives.
    ~SignalCore()
    {
        ListenerList collected;
        while (! listeners.empty())
            ListenerBase::fromLink (listeners.first()).moveToCollected (collected);
        deleteCollectedListeners (collected);
    }

    // Removes every connection whose receiver is `receiver`. During a notification the entries are only
    // marked; the outermost notification unlinks and deletes them.
    void disconnect (const Trackable* receiver) const
    {
        ListenerList collected;
        {
            PolicyLock<Policy> lock (policy);
            for (auto* link = listeners.first(); link != listeners.end(); link = link->next)
            {
                auto& entry = ListenerBase::fromLink (link);
                if (! entry.isRemoved() && entry.getReceiver() == receiver)
                {
                    entry.markRemoved();
                    dirty = true;
                }
            }
            purgeRemoved (collected);
        }
        deleteCollectedListeners (collected);
    }

    // Number of entries in the list, including marked ones that are not yet purged.
    std::size_t numEntries() const
    {
        PolicyLock<Policy> lock (policy);
        return Detail::countEntries (listeners);
    }

protected:
    // Entries whose receivers died since the last notification are purged first, so that a signal that
    // rarely emits while receivers come and go does not keep them all.
    ListenerBase* addEntry (ListenerBase* entry) const
    {
        if constexpr (Policy::locks)
            entry->setDeathGuard (const_cast<SignalCore*> (this));

        ListenerList collected;
        {
            PolicyLock<Policy> lock (policy);
            purgeRemoved (collected);
            entry->moveToList (listeners.tail());
        }
        deleteCollectedListeners (collected);
        return entry;
    }

    // Calls `callEntry` for every entry that is neither blocked nor dead, in list order. The caller holds
    // `lock`; it is released here, after the purge, and before collected entries are deleted.
    template <typename CallEntry>
    void notifyLocked (PolicyLock<Policy>& lock, CallEntry&& callEntry) const
    {
        ListenerList collected;
        const EndOfNotification end { *this, lock, collected };

        ++depth;
        for (auto* link = listeners.first(); link != listeners.end(); link = link->next)
        {
            auto& entry = ListenerBase::fromLink (link);
            if (entry.isBlocked() || entry.isDead())
                continue;
            callEntry (entry);
        }
    }

    const Policy& lockPolicy() const noexcept { return policy; }
    // Without a lock to take, a signal with no entry linked has nobody to call: its emission ends here.
    bool nothingToNotifyWithoutLock() const noexcept { return ! Policy::locks && listeners.empty(); }

private:
    struct EndOfNotification
    {
        const SignalCore& core;
        PolicyLock<Policy>& lock;
        ListenerList& collected;

        ~EndOfNotification()
        {
            --core.depth;
            if (core.dirty)
                core.purgeRemoved (collected);
            lock.unlock();
            deleteCollectedListeners (collected);
        }
    };

    void receiverDied (ListenerBase& entry) noexcept override
    {
        // The lock is held for a whole notification, so a notification running on another thread ends
        // before the receiver's memory goes.
        PolicyLock<Policy> lock (policy);
        entry.markReceiverDead();
    }

    // With the lock held: unlinks dead entries into `collected`, unless a notification is still walking.
    void purgeRemoved (ListenerList& collected) const noexcept
    {
        if (depth != 0)
            return;

        dirty = false;
        for (auto* link = listeners.first(); link != listeners.end();)
        {
            auto& entry = ListenerBase::fromLink (link);
            link = link->next;
            if (entry.isDead())
                entry.moveToCollected (collected);
        }
    }

    [[no_unique_address]] Policy policy;
    mutable ListenerList listeners;
    mutable std::uint16_t depth = 0;
    mutable bool dirty = false;
};
} // namespace Detail

// A sender of values of type T (no value for void) to its connected listeners.
template <typename T, typename Policy>
class SignalBase : public Detail::SignalCore<Policy>
{
public:
    // Connects a functor (a lambda, or another sender's set/emit wrapped in one); the connection dies with
    // `receiver` when one is given. The new listener is not called. Returns the entry, owned by this signal.
    template <typename Functor>
    requires (! std::is_member_function_pointer_v<std::decay_t<Functor>>)
        ListenerBase* connect (Functor&& functor, Trackable* receiver = nullptr) const
    {
        return this->addEntry (new ListenerImpl<std::decay_t<Functor>, T> (std::forward<Functor> (functor), receiver));
    }

    // Connects a member function of `object`; the object is the receiver when it is a Trackable.
    template <typename C, typename Member>
    requires std::is_member_function_pointer_v<Member> ListenerBase* connect (C& object, Member member) const
    {
        using Functor = Detail::MemberFunctor<C, Member>;
        return this->addEntry (new ListenerImpl<Functor, T> (Functor { &object, member }, Detail::receiverOf (object)));
    }

protected:
    template <typename... V>
    void emitValue (const V&... value) const
    {
        if (this->nothingToNotifyWithoutLock())
            return;
        Detail::PolicyLock<Policy> lock (this->lockPolicy());
        this->notifyLocked (lock, [&] (ListenerBase& entry) { static_cast<Listener<T>&> (entry).notify (value...); });
    }
};

// A signal that anyone may emit.
template <typename T, typename Policy>
class Signal : public SignalBase<T, Policy>
{
public:
    void emit (const T& value) const { this->emitValue (value); }
};

template <typename Policy>
class Signal<void, Policy> : public SignalBase<void, Policy>
{
public:
    void emit() const { this->emitValue(); }
};

// A signal that others may only connect to; `Owner` emits it.
template <typename Owner, typename Policy, typename T>
class ConstSignalBase : public SignalBase<T, Policy>
{
    friend Owner;

protected:
    template <typename... V>
    void emit (const V&... value) const
    {
        this->emitValue (value...);
    }
};

// With no owner named, the containing class emits it and hands out only const references.
template <typename Policy, typename T>
class ConstSignalBase<void, Policy, T> : public SignalBase<T, Policy>
{
public:
    template <typename... V>
    void emit (const V&... value)
    {
        this->emitValue (value...);
    }
};

template <typename T, typename Owner, typename Policy>
class ConstSignal : public ConstSignalBase<Owner, Policy, T>
{
};
