#pragma once

#include "runtime/Trackable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

class ListenerBase;

namespace Detail
{
// Something whose entries can be skipped without being removed.
class Blockable
{
public:
    virtual bool isBlocked() const noexcept = 0;
    virtual void setBlocked (bool shouldBeBlocked) noexcept = 0;

protected:
    ~Blockable() = default;
};

// A sender whose lock must be held while one of its entries loses its receiver (senders used across threads).
class ReceiverDeathGuard
{
public:
    virtual void receiverDied (ListenerBase& entry) noexcept = 0;

protected:
    ~ReceiverDeathGuard() = default;
};

using ListenerList = LinkList<ListenerBase>;
} // namespace Detail

// One connection entry: sits in a sender's listener list, tracks its receiver, and is itself trackable
// (a SignalConnection watches it). It belongs to the sender whose list it is linked into.
class ListenerBase : public Detail::Link<ListenerBase>, public Detail::Blockable, public Trackable, public Tracker
{
public:
    // State word: receiver address in the high bits; bit 0 linked; bit 1 owned by its list.
    static constexpr std::uintptr_t linkedBit = 1;
    static constexpr std::uintptr_t ownedBit = 2;
    // Target word: target address in the high bits; bit 0 removed; bit 1 blocked.
    static constexpr std::uintptr_t removedBit = 1;
    static constexpr std::uintptr_t blockedBit = 2;
    static constexpr std::uintptr_t flagBits = 3;

    ListenerBase (Trackable* receiver, void* target) noexcept;
    ~ListenerBase() override = default;

    void trackedObjectDestroyed() override;
    bool isBlocked() const noexcept override { return (targetWord.load (std::memory_order_relaxed) & blockedBit) != 0; }
    void setBlocked (bool shouldBeBlocked) noexcept override;

    // Links this entry at `position` (a sender's tail, or the front of a collected list), leaving any list
    // it was in first, and clears its removed mark.
    void moveToList (Detail::Link<ListenerBase>** position) noexcept;
    // Takes this entry out of its list and clears the linked bit.
    void unlinkFromList() noexcept;
    // Takes this entry out of its sender's list into a collected list, to be deleted later.
    void moveToCollected (Detail::LinkList<ListenerBase>& collected) noexcept
    {
        unlinkFromList();
        moveToList (collected.front());
    }

    Trackable* getReceiver() const noexcept
    {
        return reinterpret_cast<Trackable*> (stateWord.load (std::memory_order_acquire) & ~flagBits);
    }
    const void* getTarget() const noexcept
    {
        return reinterpret_cast<const void*> (targetWord.load (std::memory_order_relaxed) & ~flagBits);
    }
    bool isListLinked() const noexcept { return (stateWord.load (std::memory_order_relaxed) & linkedBit) != 0; }
    bool isRemoved() const noexcept { return (targetWord.load (std::memory_order_relaxed) & removedBit) != 0; }
    // Removed, or without a target: never called again and unlinked at the sender's next purge.
    bool isDead() const noexcept
    {
        const auto word = targetWord.load (std::memory_order_relaxed);
        return (word & removedBit) != 0 || (word & ~flagBits) == 0;
    }
    void markRemoved() noexcept { targetWord.fetch_or (removedBit, std::memory_order_relaxed); }

    // The receiver died: forget it and never call this entry again. Senders used across threads do this
    // under their lock (see ReceiverDeathGuard).
    void markReceiverDead() noexcept;

    void setDeathGuard (Detail::ReceiverDeathGuard* guard) noexcept
    {
        deathGuard.store (guard, std::memory_order_release);
    }

    static ListenerBase& fromLink (Detail::Link<ListenerBase>* link) noexcept
    {
        return *static_cast<ListenerBase*> (link);
    }

private:
    std::atomic<std::uintptr_t> stateWord;
    std::atomic<std::uintptr_t> targetWord;
    std::atomic<Detail::ReceiverDeathGuard*> deathGuard { nullptr };
};

// Deletes every entry of a collected list.
void deleteCollectedListeners (Detail::ListenerList& collected) noexcept;

namespace Detail
{
std::size_t countEntries (const ListenerList& list) noexcept;
} // namespace Detail

// An entry called with the value of a signal; Listener<void> is called without one.
template <typename T>
class Listener : public ListenerBase
{
public:
    using ListenerBase::ListenerBase;
    virtual void notify (const T& value) = 0;
    // Properties also pass the value they replaced; plain listeners only want the new one.
    virtual void notifyChange (const T& oldValue, const T& newValue)
    {
        (void) oldValue;
        notify (newValue);
    }
};

template <>
class Listener<void> : public ListenerBase
{
public:
    using ListenerBase::ListenerBase;
    virtual void notify() = 0;
};

// An entry called with the old and the new value of a property.
template <typename T>
class ListenerOldNew : public Listener<T>
{
public:
    using Listener<T>::Listener;
    void notify (const T& value) final { notifyChange (value, value); }
    void notifyChange (const T& oldValue, const T& newValue) override = 0;
};

namespace Detail
{
// Calls a member function on an object; the value is passed when the member takes one.
template <typename C, typename Member>
struct MemberFunctor
{
    C* object;
    Member member;

    template <typename... Args>
    void operator() (Args&&... args) const
    {
        if constexpr (std::is_invocable_v<Member, C*, Args...>)
            std::invoke (member, object, std::forward<Args> (args)...);
        else
            std::invoke (member, object);
    }
};

template <typename C, typename Member>
using ConstMemberFunctor = MemberFunctor<const C, Member>;

// Holds a functor (a lambda, or a member functor) and calls it with the value, or without one when it
// takes none.
template <typename Functor>
struct ListenerFunctor
{
    Functor functor;

    template <typename... Args>
    void operator() (Args&&... args)
    {
        if constexpr (std::is_invocable_v<Functor&, Args...>)
            std::invoke (functor, std::forward<Args> (args)...);
        else
            std::invoke (functor);
    }
};

template <typename C>
Trackable* receiverOf (C& object) noexcept
{
    if constexpr (std::is_base_of_v<Trackable, std::remove_const_t<C>>)
        return const_cast<Trackable*> (static_cast<const Trackable*> (&object));
    else
        return nullptr;
}
} // namespace Detail

template <typename Functor, typename T>
class ListenerImpl final : public Listener<T>
{
public:
    ListenerImpl (Functor f, Trackable* receiver) : Listener<T> (receiver, this), functor { std::move (f) } {}
    void notify (const T& value) override { functor (value); }

private:
    Detail::ListenerFunctor<Functor> functor;
};

template <typename Functor>
class ListenerImpl<Functor, void> final : public Listener<void>
{
public:
    ListenerImpl (Functor f, Trackable* receiver) : Listener<void> (receiver, this), functor { std::move (f) } {}
    void notify() override { functor(); }

private:
    Detail::ListenerFunctor<Functor> functor;
};

template <typename Functor, typename T>
class ListenerOldNewImpl final : public ListenerOldNew<T>
{
public:
    ListenerOldNewImpl (Functor f, Trackable* receiver) : ListenerOldNew<T> (receiver, this), functor (std::move (f)) {}
    void notifyChange (const T& oldValue, const T& newValue) override { functor (oldValue, newValue); }

private:
    Functor functor;
};

// Watches one connection entry and becomes null when the entry is deleted.
class SignalConnection : public TrackingPointer<ListenerBase>
{
public:
    using TrackingPointer<ListenerBase>::TrackingPointer;
};
