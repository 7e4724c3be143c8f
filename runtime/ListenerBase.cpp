/*
 * Keeps each connection entry's receiver, target and flags in two atomic words, so a flag can
 * change without disturbing the address beside it. When a receiver dies, the entry is marked dead
 * but stays linked; the sender unlinks it later. Collected entries are deleted in a separate step.
 */
#include "runtime/ListenerBase.h"

ListenerBase::ListenerBase (Trackable* receiver, void* target) noexcept
    : stateWord (reinterpret_cast<std::uintptr_t> (receiver) | ownedBit),
      targetWord (reinterpret_cast<std::uintptr_t> (target))
{
    if (receiver != nullptr)
        receiver->addTracker (*this);
}

void ListenerBase::trackedObjectDestroyed()
{
    // A guard takes over the marking so that it can happen under the sender's lock.
    if (auto* guard = deathGuard.load (std::memory_order_acquire))
        guard->receiverDied (*this);
    else
        markReceiverDead();
}

void ListenerBase::markReceiverDead() noexcept
{
    // Keeps the two flag bits and zeroes the address: 0x1003 becomes 3, so getReceiver returns
    // null while the entry still counts as linked.
    stateWord.fetch_and (flagBits, std::memory_order_acq_rel);
    targetWord.fetch_or (removedBit, std::memory_order_relaxed);
}

void ListenerBase::setBlocked (bool shouldBeBlocked) noexcept
{
    if (shouldBeBlocked)
        targetWord.fetch_or (blockedBit, std::memory_order_relaxed);
    else
        targetWord.fetch_and (~blockedBit, std::memory_order_relaxed);
}

void ListenerBase::moveToList (Detail::Link<ListenerBase>** position) noexcept
{
    auto state = stateWord.load (std::memory_order_relaxed);
    while (! stateWord.compare_exchange_weak (state, state | linkedBit, std::memory_order_acq_rel))
    {
    }

    // After the exchange, state still holds the word from before it, so this tells whether the
    // entry was already in a list.
    if ((state & linkedBit) != 0)
        Detail::Link<ListenerBase>::unlink();

    targetWord.fetch_and (~removedBit, std::memory_order_relaxed);
    Detail::Link<ListenerBase>::insertAt (position);
}

void ListenerBase::unlinkFromList() noexcept
{
    Detail::Link<ListenerBase>::unlink();
    auto state = stateWord.load (std::memory_order_relaxed);
    while (! stateWord.compare_exchange_weak (state, state & ~linkedBit, std::memory_order_acq_rel))
    {
    }
}

void deleteCollectedListeners (Detail::ListenerList& collected) noexcept
{
    while (! collected.empty())
    {
        auto& entry = ListenerBase::fromLink (collected.first());
        // Unlinking moves the list head on to the next entry; deleting first would leave it
        // pointing at freed memory.
        entry.Detail::Link<ListenerBase>::unlink();
        delete &entry;
    }
}

std::size_t Detail::countEntries (const ListenerList& list) noexcept
{
    std::size_t count = 0;
    for (auto* link = list.first(); link != list.end(); link = link->next)
        ++count;
    return count;
}
