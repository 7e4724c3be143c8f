#include "runtime/PerThreadQueues.h"

#include <algorithm>

namespace
{
// Instance ids are never reused, so a binding left behind on a thread by a dead instance is never found
// again (an instance address could be reused by the next instance).
std::atomic<std::uint64_t> nextInstanceId { 1 };

// The per-thread slot of every instance that bound the thread. An instance can only clear the binding of
// the thread that destroys it; the bindings it leaves on other threads (the host's audio threads) are
// swept once the instance is gone, before the table would grow.
struct ThreadBinding
{
    std::uint64_t instance;
    Enqueuer* enqueuer;
    std::weak_ptr<const void> instanceLife;
};

// Set once the thread's bindings are destroyed as the thread ends. A host may destroy an instance later
// still on that thread (from an exit handler of its main thread); the bindings are then neither read nor
// written. A plain flag has no destructor, so it can be read at any time.
thread_local bool threadSlotsGone = false;

// The instance this thread's table last bound or found bound (0: none), so that a host's audio thread, which
// confirms its binding every block, finds it without the table. The table's first use in a thread runs its
// initialisation; this plain word needs none. Whatever removes a binding clears it.
thread_local std::uint64_t lastBoundInstance = 0;

struct ThreadBindings
{
    static constexpr std::size_t initialCapacity = 16;
    ThreadBindings() { table.reserve (initialCapacity); }
    ~ThreadBindings()
    {
        threadSlotsGone = true;
        lastBoundInstance = 0;
    }
    std::vector<ThreadBinding> table;
};

thread_local ThreadBindings threadSlots;

ThreadBinding* findBinding (std::uint64_t instance)
{
    if (threadSlotsGone)
        return nullptr;
    for (auto& binding : threadSlots.table)
        if (binding.instance == instance)
            return &binding;
    return nullptr;
}

Enqueuer* slotOf (std::uint64_t instance)
{
    const auto* binding = findBinding (instance);
    return binding == nullptr ? nullptr : binding->enqueuer;
}

// True on the message thread, and everywhere while there is no message manager (tests, tools).
bool isMessageThreadOrNone()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

void clearSlot (std::uint64_t instance)
{
    if (lastBoundInstance == instance)
        lastBoundInstance = 0;
    if (threadSlotsGone)
        return;
    auto& table = threadSlots.table;
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].instance == instance)
        {
            table[i] = std::move (table.back());
            table.pop_back();
            return;
        }
    }
}

void setSlot (std::uint64_t instance, Enqueuer* enqueuer, const std::shared_ptr<const void>& instanceLife)
{
    if (enqueuer == nullptr)
    {
        clearSlot (instance);
        return;
    }
    if (threadSlotsGone)
        return;
    lastBoundInstance = instance;
    if (auto* binding = findBinding (instance))
    {
        binding->enqueuer = enqueuer;
        return;
    }

    auto& table = threadSlots.table;
    if (table.size() == table.capacity())
        std::erase_if (table, [] (const ThreadBinding& b) { return b.instanceLife.expired(); });
    table.push_back ({ instance, enqueuer, instanceLife });
}
} // namespace

PerThreadQueues::PerThreadQueues (std::size_t audioQueueCapacity)
    : instanceId (nextInstanceId.fetch_add (1)),
      life (std::make_shared<int> (0)),
      mainShared (&mainEnqueuer, [] (Enqueuer*) {}),
      entries (std::make_shared<const EntryList>())
{
    // The message thread binds its slot to the main enqueuer in its first pass.
    registerThread (mainThreadName, mainShared);
    triggerAsyncUpdate();

    audioQueue = std::make_unique<NonLockingQueue> (audioQueueCapacity, "audio locking queue");
    audioQueue->setWakeOnPush (&audioWorkPosted);
}

PerThreadQueues::~PerThreadQueues()
{
    cancelPendingUpdate();

    {
        // The audio side is gone by now: nothing will run this queue again, and stopping it never waits.
        const juce::ScopedLock lock (audioQueueLock);
        audioQueue->stop();
    }
    audioQueue.reset();

    // This thread consumes the message-side queues; calls run below that post to the message thread run
    // at once. Room is made in the default queue first, since the deregistrations post final runs there.
    setSlot (instanceId, &mainEnqueuer, life);
    registrationQueue.stop();
    defaultQueue.run();
    deregistrationQueue.stop();
    defaultQueue.stop();
    registrationQueue.retireFinished();
    deregistrationQueue.retireFinished();
    defaultQueue.retireFinished();

    {
        const std::scoped_lock lock (entriesMutex);
        entries.reset();
    }
    setSlot (instanceId, nullptr, life);
}

std::shared_ptr<const PerThreadQueues::EntryList> PerThreadQueues::snapshot() const
{
    const std::scoped_lock lock (entriesMutex);
    return entries;
}

template <typename Change>
void PerThreadQueues::changeEntries (Change&& change)
{
    const std::scoped_lock lock (entriesMutex);
    auto changed = std::make_shared<EntryList> (*entries);
    change (*changed);
    entries = std::move (changed);
}

void PerThreadQueues::announce (const std::shared_ptr<Enqueuer>& enqueuer)
{
    const std::scoped_lock lock (entriesMutex);
    const auto known = std::any_of (entries->begin(), entries->end(),
                                    [&] (const Entry& e) { return e.enqueuer == enqueuer; });
    if (known)
        return;

    auto changed = std::make_shared<EntryList> (*entries);
    changed->push_back ({ enqueuer, false });
    entries = std::move (changed);
    listenTo (*enqueuer, messageSideListener);
}

void PerThreadQueues::listenTo (Enqueuer& enqueuer, PushListener* listener) noexcept
{
    // The main enqueuer runs calls at once; only queues have pushes to tell.
    if (auto* queue = dynamic_cast<NonLockingQueue*> (&enqueuer))
        queue->setPushListener (listener);
}

void PerThreadQueues::setMessageSideListener (PushListener* listener)
{
    const std::scoped_lock lock (entriesMutex);
    messageSideListener = listener;
    for (auto* queue : { &registrationQueue, &deregistrationQueue, &defaultQueue })
        queue->setPushListener (listener);
    for (const auto& entry : *entries)
        listenTo (*entry.enqueuer, listener);
}

void PerThreadQueues::registerThread (const juce::String& name, std::shared_ptr<Enqueuer> enqueuer)
{
    (void) name; // for diagnostics only
    announce (enqueuer);
    registrationQueue.enqueue (
        [this, pending = std::move (enqueuer)]() mutable
        {
            const auto added = std::move (pending);
            changeEntries (
                [&] (EntryList& list)
                {
                    const auto found = std::find_if (list.begin(), list.end(),
                                                     [&] (const Entry& e) { return e.enqueuer == added; });
                    if (found == list.end())
                        list.push_back ({ added, true });
                    else
                        found->runByPass = true;
                });
        },
        0);
}

void PerThreadQueues::registerThread (ThreadRegistration& registration)
{
    registerThread (registration.getName(), registration.getEnqueuer());
    registration.announced.store (true, std::memory_order_release);
}

void PerThreadQueues::registerCurrentThread (const juce::String& name, const std::shared_ptr<Enqueuer>& enqueuer)
{
    if (slotOf (instanceId) != nullptr)
        return;

    setSlot (instanceId, enqueuer.get(), life);
    registerThread (name, enqueuer);
}

void PerThreadQueues::registerCurrentThread (ThreadRegistration& registration)
{
    // A registration announced at construction only binds the thread here: no lock, nothing posted, so
    // a host's audio thread can do this in its first block.
    if (registration.announced.load (std::memory_order_acquire))
    {
        if (lastBoundInstance == instanceId)
            return;
        if (slotOf (instanceId) == nullptr)
            setSlot (instanceId, registration.getEnqueuer().get(), life);
        else
            lastBoundInstance = instanceId;
        return;
    }
    registerCurrentThread (registration.getName(), registration.getEnqueuer());
}

void PerThreadQueues::unregisterCurrentThread (ThreadRegistration& registration)
{
    if (slotOf (instanceId) == registration.getEnqueuer().get())
        setSlot (instanceId, nullptr, life);
}

void PerThreadQueues::deregisterThread (std::shared_ptr<Enqueuer> enqueuer)
{
    deregistrationQueue.enqueue (
        [this, leaving = std::move (enqueuer)]() mutable
        {
            auto removed = std::move (leaving);
            const auto forget = [this] (const std::shared_ptr<Enqueuer>& gone)
            {
                changeEntries (
                    [&] (EntryList& list)
                    { std::erase_if (list, [&] (const Entry& e) { return e.enqueuer == gone && ! e.runByPass; }); });
            };

            changeEntries (
                [&] (EntryList& list)
                {
                    for (auto& e : list)
                        if (e.enqueuer == removed)
                            e.runByPass = false;
                });

            if (removed.get() == &defaultQueue)
            {
                forget (removed);
                return;
            }

            // Its queue runs one last time, then it is forgotten; the reference keeps it alive until then.
            defaultQueue.enqueue (
                [forget, last = std::move (removed)]() mutable
                {
                    const auto finalRun = std::move (last);
                    finalRun->run();
                    forget (finalRun);
                },
                0);
        },
        0);
}

void PerThreadQueues::runPass()
{
    struct Reentry
    {
        int& depth;
        explicit Reentry (int& d) : depth (d) { ++depth; }
        ~Reentry() { --depth; }
    } reentry (passReentry);

    registrationQueue.run();
    if (passReentry == 1)
        deregistrationQueue.run();
    defaultQueue.run();

    const auto list = snapshot();
    for (const auto& entry : *list)
        if (entry.runByPass)
            entry.enqueuer->run();
}

void PerThreadQueues::handleAsyncUpdate()
{
    registerCurrentThread (mainThreadName, mainShared);
    runPass();
    setSlot (instanceId, &mainEnqueuer, life);
}

int PerThreadQueues::cancelCallsFor (std::uint64_t tag)
{
    int cancelled = defaultQueue.cancel (tag);
    const auto list = snapshot();
    for (const auto& entry : *list)
        cancelled += entry.enqueuer->cancel (tag);
    if (audioQueue != nullptr)
        cancelled += audioQueue->cancelCallsFor (tag);
    return cancelled;
}

void PerThreadQueues::followMessageThread()
{
    if (slotOf (instanceId) != &mainEnqueuer)
        setSlot (instanceId, &mainEnqueuer, life);
}

Enqueuer& PerThreadQueues::enqueuerForCurrentThread()
{
    if (auto* enqueuer = slotOf (instanceId))
    {
        if (enqueuer != &mainEnqueuer || isMessageThreadOrNone())
            return *enqueuer;
        // The message thread has moved away from this thread: its calls queue like any other thread's.
        setSlot (instanceId, nullptr, life);
    }
    return defaultQueue;
}

bool PerThreadQueues::pushToAudioQueue (QueuedCall&& call, std::uint64_t tag)
{
    const juce::ScopedLock lock (audioQueueLock);
    return audioQueue->push (std::move (call), tag);
}

bool PerThreadQueues::isRegistered (const Enqueuer& enqueuer) const
{
    const auto list = snapshot();
    return std::any_of (list->begin(), list->end(),
                        [&] (const Entry& e) { return e.enqueuer.get() == &enqueuer && e.runByPass; });
}

Enqueuer* PerThreadQueues::getCurrentThreadEnqueuer() const
{
    return slotOf (instanceId);
}

std::size_t PerThreadQueues::numThreadBindings() noexcept
{
    return threadSlots.table.size();
}

ThreadRegistration::ThreadRegistration (PerThreadQueues& queuesToUse, const juce::String& threadName)
    : name (threadName),
      queues (queuesToUse),
      enqueuer (new NonLockingQueueEnqueuer (queueCapacity, threadName.toRawUTF8()),
                [] (Enqueuer* e)
                {
                    e->stop();
                    delete e;
                })
{
}

ThreadRegistration::~ThreadRegistration()
{
    if (isRegistered())
        queues.unregisterCurrentThread (*this);
    queues.deregisterThread (enqueuer);
}
