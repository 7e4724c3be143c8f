#pragma once

#include "runtime/ListenerBase.h"
#include "runtime/LockingPolicies.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Detail
{
// The notifier entries whose listener the calling thread is inside of, innermost first.
class NotifierCallFrame
{
public:
    explicit NotifierCallFrame (const ListenerBase& entry) noexcept : entry (&entry), outer (innermost)
    {
        innermost = this;
    }
    ~NotifierCallFrame() { innermost = outer; }
    NotifierCallFrame (const NotifierCallFrame&) = delete;
    NotifierCallFrame& operator= (const NotifierCallFrame&) = delete;

    // How many calls to `entry` the calling thread is inside of.
    static int countOnThisThread (const ListenerBase& entry) noexcept;

private:
    const ListenerBase* entry;
    NotifierCallFrame* outer;
    static thread_local NotifierCallFrame* innermost;
};

// Entry of a Notifier: calls member functions of a listener interface L on its target. The receiver is the
// listener's Trackable part.
template <typename L>
class NotifierListener final : public ListenerBase
{
public:
    explicit NotifierListener (L& listener) noexcept : ListenerBase (static_cast<Trackable*> (&listener), &listener) {}

    L* getListener() const noexcept { return static_cast<L*> (const_cast<void*> (getTarget())); }

    // Calls of this entry now running (changed under the notifier's lock), and threads waiting for them
    // to end because the listener is dying.
    std::atomic<int> callsInFlight { 0 };
    int deathWaiters = 0;
};
} // namespace Detail

// A list of listener interfaces L, called by member function. A listener leaves by being destroyed.
// Under a locking policy the lock guards only the list and the counters: listeners run unlocked, and a
// listener dying on another thread waits until a call into it has returned.
template <typename L, typename Policy>
class Notifier : private Detail::ReceiverDeathGuard
{
public:
    Notifier() = default;
    Notifier (const Notifier&) = delete;
    Notifier& operator= (const Notifier&) = delete;

    ~Notifier()
    {
        if (listeners.empty())
            return;

        Detail::ListenerList collected;
        {
            Detail::PolicyLock<Policy> lock (policy);
            while (! listeners.empty())
                ListenerBase::fromLink (listeners.first()).moveToCollected (collected);
        }
        deleteCollectedListeners (collected);
    }

    // Adds `listener` at the end (or the front) and returns its entry; a listener already present stays
    // once (null is returned then).
    // Entries of listeners that died since the last call are purged first: a notifier that rarely calls
    // while listeners come and go (an element that never changes, watched by every page an editor builds)
    // would otherwise keep every one of them.
    ListenerBase* add (L& listener, bool atEnd = true)
    {
        auto* entry = new Detail::NotifierListener<L> (listener);
        if constexpr (Policy::locks)
            entry->setDeathGuard (this);

        Detail::ListenerList collected;
        bool added = false;
        {
            Detail::PolicyLock<Policy> lock (policy);
            purge (collected);
            if (! contains (listener))
            {
                entry->moveToList (atEnd ? listeners.tail() : listeners.front());
                added = true;
            }
        }
        deleteCollectedListeners (collected);
        if (added)
            return entry;
        delete entry;
        return nullptr;
    }

    // Forgets `listener`: its live entry is marked removed and, unless a call is walking the list, unlinked
    // and deleted at once; during a call it is skipped from then on and purged by a later call or removal.
    // Returns whether an entry was found.
    bool remove (const L& listener)
    {
        Detail::ListenerList collected;
        bool found = false;
        {
            Detail::PolicyLock<Policy> lock (policy);
            for (auto* link = listeners.first(); link != listeners.end(); link = link->next)
            {
                auto& entry = ListenerBase::fromLink (link);
                if (! entry.isRemoved() && entry.getTarget() == &listener)
                {
                    entry.markRemoved();
                    found = true;
                    break;
                }
            }
            purge (collected);
        }
        deleteCollectedListeners (collected);
        return found;
    }

    // Calls `member` with `args` on every live listener, in list order.
    template <typename Member, typename... Args>
    void call (Member member, const Args&... args)
    {
        {
            Detail::PolicyLock<Policy> lock (policy);
            ++depth;
        }

        bool sawRemoved = false;
        const EndOfCall end { *this, sawRemoved };

        Detail::PolicyLock<Policy> lock (policy);
        for (auto* link = listeners.first(); link != listeners.end();)
        {
            auto& entry = static_cast<Detail::NotifierListener<L>&> (ListenerBase::fromLink (link));
            if (entry.isDead())
            {
                sawRemoved = true;
                link = link->next;
                continue;
            }

            entry.callsInFlight.fetch_add (1, std::memory_order_relaxed);
            lock.unlock();
            {
                const InFlight inFlight { lock, entry };
                std::invoke (member, *entry.getListener(), args...);
            }
            link = link->next;
        }
    }

    // Number of entries in the list, including dead ones not yet purged.
    std::size_t numEntries() const
    {
        Detail::PolicyLock<Policy> lock (policy);
        return Detail::countEntries (listeners);
    }

private:
    // Ends one call into an entry: leaves the thread's frame, counts the call down under the lock and
    // wakes a thread waiting for the listener to be free; the lock stays held for reading the next entry.
    struct InFlight
    {
        Detail::PolicyLock<Policy>& lock;
        Detail::NotifierListener<L>& entry;
        Detail::NotifierCallFrame frame { entry };

        ~InFlight()
        {
            lock.relock();
            entry.callsInFlight.fetch_sub (1, std::memory_order_release);
            if constexpr (Policy::locks)
                entry.callsInFlight.notify_all();
        }
    };

    // Ends a whole call: drops the depth and purges when a dead entry was seen.
    struct EndOfCall
    {
        Notifier& notifier;
        const bool& sawRemoved;

        ~EndOfCall()
        {
            Detail::ListenerList collected;
            {
                Detail::PolicyLock<Policy> lock (notifier.policy);
                --notifier.depth;
                if (sawRemoved)
                    notifier.purge (collected);
            }
            deleteCollectedListeners (collected);
        }
    };

    bool contains (const L& listener) const noexcept
    {
        for (auto* link = listeners.first(); link != listeners.end(); link = link->next)
        {
            auto& entry = ListenerBase::fromLink (link);
            if (! entry.isRemoved() && entry.getTarget() == &listener)
                return true;
        }
        return false;
    }

    void receiverDied (ListenerBase& dying) noexcept override
    {
        auto& entry = static_cast<Detail::NotifierListener<L>&> (dying);
        const int ownCalls = Detail::NotifierCallFrame::countOnThisThread (entry);
        {
            Detail::PolicyLock<Policy> lock (policy);
            entry.markReceiverDead();
            if (entry.callsInFlight.load (std::memory_order_relaxed) <= ownCalls)
                return;
            ++entry.deathWaiters;
        }

        // A call into the listener runs on another thread: its memory must outlive that call.
        for (int calls = entry.callsInFlight.load (std::memory_order_acquire); calls > ownCalls;
             calls = entry.callsInFlight.load (std::memory_order_acquire))
            entry.callsInFlight.wait (calls, std::memory_order_acquire);

        Detail::PolicyLock<Policy> lock (policy);
        --entry.deathWaiters;
    }

    // With the lock held: unlinks dead entries into `collected` unless a call is still walking the list.
    void purge (Detail::ListenerList& collected) noexcept
    {
        if (depth != 0)
            return;

        for (auto* link = listeners.first(); link != listeners.end();)
        {
            auto& entry = static_cast<Detail::NotifierListener<L>&> (ListenerBase::fromLink (link));
            link = link->next;
            if (entry.isDead() && entry.deathWaiters == 0)
                entry.moveToCollected (collected);
        }
    }

    [[no_unique_address]] Policy policy;
    Detail::ListenerList listeners;
    std::int32_t depth = 0;
};

// At most one listener of interface L; callers get a default answer when none is set.
template <typename L>
class UnicastNotifier
{
public:
    void setListener (L* newListener) noexcept { listener = newListener; }
    L* getListener() const noexcept { return listener; }

    // Calls `member` on the listener, or answers `defaultAnswer` when there is none.
    template <typename R, typename Member, typename... Args>
    R ask (Member member, R defaultAnswer, Args&&... args) const
    {
        if (listener == nullptr)
            return defaultAnswer;
        return std::invoke (member, *listener, std::forward<Args> (args)...);
    }

private:
    L* listener = nullptr;
};
