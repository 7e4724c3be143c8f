#pragma once

#include "runtime/Enqueuer.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ThreadRegistration;

// The call queues of one plug-in instance. Every registered thread has its own outbound enqueuer, found
// through a per-thread slot; unregistered threads post to the default locking queue; the message thread
// runs all of them in its pass; the audio locking queue carries calls to the audio side.
class PerThreadQueues : public juce::AsyncUpdater
{
public:
    static constexpr const char* mainThreadName = "QRX Main Thread";
    static constexpr std::size_t defaultQueueCapacity = 10240;
    static constexpr std::size_t registrationQueueCapacity = 128;

    explicit PerThreadQueues (std::size_t audioQueueCapacity);
    ~PerThreadQueues() override;

    PerThreadQueues (const PerThreadQueues&) = delete;
    PerThreadQueues& operator= (const PerThreadQueues&) = delete;

    // Posts the registration of `enqueuer` (added to the registered list once, at the next pass).
    void registerThread (const juce::String& name, std::shared_ptr<Enqueuer> enqueuer);
    void registerThread (ThreadRegistration& registration);

    // Binds the calling thread to the enqueuer and posts its registration, once per thread; afterwards it
    // costs one lookup, so it may be called at the start of every block.
    void registerCurrentThread (const juce::String& name, const std::shared_ptr<Enqueuer>& enqueuer);
    // The same for a driver's registration. One registered with registerThread beforehand (as the
    // audio-thread object and the dummy audio thread do at construction) only binds the thread: no lock is
    // taken and nothing is posted, so it is safe in a host's first audio block.
    void registerCurrentThread (ThreadRegistration& registration);
    // Clears the calling thread's binding when it holds the registration's enqueuer.
    void unregisterCurrentThread (ThreadRegistration& registration);

    // Posts the removal of `enqueuer`; its queue is run one last time after it leaves the list.
    void deregisterThread (std::shared_ptr<Enqueuer> enqueuer);

    // Message thread: runs the registration, deregistration (not when nested), default and per-thread
    // queues.
    void runPass();
    void handleAsyncUpdate() override;
    // Message thread: binds the calling thread to the main enqueuer. A plug-in client may move the message
    // thread (a host attaching its run loop); the queue runner calls this at every pass so that the main
    // registration follows, and a thread that is no longer the message thread loses its main binding at its
    // next post.
    void followMessageThread();

    // Told after every call pushed to a queue that the message thread's pass runs (the registration,
    // deregistration and default queues and every registered thread's own queue, those registered later
    // included), so that the pass can rest while they are empty. Null: none. Set it before producers start;
    // clear it before the listener goes.
    void setMessageSideListener (PushListener* listener);

    // Cancels the calls of `tag` wherever they wait; returns the number cancelled.
    int cancelCallsFor (std::uint64_t tag);

    // The calling thread's enqueuer, or the default locking queue for an unregistered thread (and for a
    // thread that was the message thread once but is not any more).
    Enqueuer& enqueuerForCurrentThread();

    // The audio side's inbound queue: producers push under its lock, the audio thread runs it unlocked.
    NonLockingQueue& getAudioQueue() noexcept { return *audioQueue; }
    juce::CriticalSection& getAudioQueueLock() noexcept { return audioQueueLock; }
    bool pushToAudioQueue (QueuedCall&& call, std::uint64_t tag);
    // Signalled whenever a call is pushed to the audio locking queue: the dummy audio thread sleeps on it.
    juce::WaitableEvent& getAudioWorkPosted() noexcept { return audioWorkPosted; }
    // Held by the dummy audio thread for each of its passes.
    juce::CriticalSection& getAudioLock() noexcept { return audioLock; }

    LockingQueueEnqueuer& getDefaultQueue() noexcept { return defaultQueue; }
    LockingQueueEnqueuer& getRegistrationQueue() noexcept { return registrationQueue; }
    NoOpEnqueuer& getMainEnqueuer() noexcept { return mainEnqueuer; }

    // Whether `enqueuer` is in the list the pass runs.
    bool isRegistered (const Enqueuer& enqueuer) const;
    // The enqueuer bound to the calling thread, or null.
    Enqueuer* getCurrentThreadEnqueuer() const;
    // How many instances' bindings the calling thread holds (those of dead instances until swept).
    static std::size_t numThreadBindings() noexcept;

private:
    // Every enqueuer known to these queues: posted for registration, registered (run by the pass), or
    // deregistered and waiting for its last run. Cancelling reaches all of them.
    struct Entry
    {
        std::shared_ptr<Enqueuer> enqueuer;
        bool runByPass;
    };
    using EntryList = std::vector<Entry>;

    std::shared_ptr<const EntryList> snapshot() const;
    template <typename Change>
    void changeEntries (Change&& change);
    void announce (const std::shared_ptr<Enqueuer>& enqueuer);
    static void listenTo (Enqueuer& enqueuer, PushListener* listener) noexcept;

    const std::uint64_t instanceId;
    // Expires with this instance; the bindings it leaves on other threads are swept by that.
    const std::shared_ptr<const void> life;
    NoOpEnqueuer mainEnqueuer;
    const std::shared_ptr<Enqueuer> mainShared;
    LockingQueueEnqueuer defaultQueue { defaultQueueCapacity, "Default locking queue" };
    LockingQueueEnqueuer registrationQueue { registrationQueueCapacity, "Thread registration queue" };
    LockingQueueEnqueuer deregistrationQueue { registrationQueueCapacity, "Thread deregistration queue" };

    mutable std::mutex entriesMutex;
    std::shared_ptr<const EntryList> entries;
    PushListener* messageSideListener = nullptr; // under entriesMutex
    int passReentry = 0;

    juce::WaitableEvent audioWorkPosted; // before the queue, which signals it
    std::unique_ptr<NonLockingQueue> audioQueue;
    juce::CriticalSection audioQueueLock;
    juce::CriticalSection audioLock;
};

// How a thread-driving object registers its thread: a name and the thread's own outbound queue (10240
// calls; stopped and run once more when the last reference goes).
class ThreadRegistration
{
    friend class PerThreadQueues;

public:
    static constexpr std::size_t queueCapacity = 10240;

    ThreadRegistration (PerThreadQueues& queues, const juce::String& name);
    // Unbinds the current thread when registered, then posts the deregistration of the enqueuer.
    ~ThreadRegistration();

    ThreadRegistration (const ThreadRegistration&) = delete;
    ThreadRegistration& operator= (const ThreadRegistration&) = delete;

    const juce::String& getName() const noexcept { return name; }
    const std::shared_ptr<Enqueuer>& getEnqueuer() const noexcept { return enqueuer; }
    PerThreadQueues& getQueues() const noexcept { return queues; }

    void setRegistered (bool isRegistered) noexcept { registered.store (isRegistered, std::memory_order_release); }
    bool isRegistered() const noexcept { return registered.load (std::memory_order_acquire); }

private:
    const juce::String name;
    PerThreadQueues& queues;
    const std::shared_ptr<Enqueuer> enqueuer;
    std::atomic<bool> registered { false };
    // Posted for registration with registerThread: binding a thread then needs no lock.
    std::atomic<bool> announced { false };
};
