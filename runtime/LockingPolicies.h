#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

// What a sender locks, chosen per sender type. Each policy is the lock object a sender holds.
namespace LockingPolicies
{
struct thread_check_ui
{
};

// For objects used on one thread only: no lock at all, and nothing is checked at run time.
template <typename LockCheck, typename UnlockCheck>
class SingleThreadOnlyAbort
{
public:
    static constexpr bool locks = false;
    void lock() const noexcept {}
    void unlock() const noexcept {}
};

// For objects used on the message thread only.
class UIThreadOnly : public SingleThreadOnlyAbort<thread_check_ui, thread_check_ui>
{
};

// Any thread; the same thread may lock again (a listener may set the property it listens to).
class RecursiveMutexLocking
{
public:
    static constexpr bool locks = true;
    // Raises std::system_error when the mutex reports an error.
    void lock() const { mutex.lock(); }
    void unlock() const noexcept { mutex.unlock(); }

private:
    mutable std::recursive_mutex mutex;
};

// Any thread; a short spin (20 tries, then yielding between tries). The thread that holds it may take it
// again: a signal holds its lock through a whole notification, and a listener may connect a new listener,
// or a receiver die, on the emitting thread meanwhile.
class SpinLockLocking
{
public:
    static constexpr bool locks = true;

    void lock() const noexcept
    {
        const auto self = juce::Thread::getCurrentThreadId();
        // Only this thread ever stores its own id here, so a match means it holds the lock already.
        if (owner.load (std::memory_order_relaxed) == self)
        {
            ++depth;
            return;
        }
        spin.enter();
        owner.store (self, std::memory_order_relaxed);
        depth = 1;
    }

    void unlock() const noexcept
    {
        if (--depth == 0)
        {
            owner.store (nullptr, std::memory_order_relaxed);
            spin.exit();
        }
    }

private:
    mutable juce::SpinLock spin;
    mutable std::atomic<juce::Thread::ThreadID> owner { nullptr };
    mutable int depth = 0; // changed only by the holder
};
} // namespace LockingPolicies

namespace Detail
{
// Holds a policy's lock for a scope; unlock() may end it early.
template <typename Policy>
class PolicyLock
{
public:
    explicit PolicyLock (const Policy& p) : policy (p) { policy.lock(); }
    ~PolicyLock() { unlock(); }
    PolicyLock (const PolicyLock&) = delete;
    PolicyLock& operator= (const PolicyLock&) = delete;

    void relock()
    {
        policy.lock();
        held = true;
    }

    void unlock() noexcept
    {
        if (held)
        {
            held = false;
            policy.unlock();
        }
    }

private:
    const Policy& policy;
    bool held = true;
};
} // namespace Detail
