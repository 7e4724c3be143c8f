/*
 * Lets loaders on several threads share the parts of one archive version, and keeps a register of
 * these caches by version. acquire claims a key's slot, reads without the lock and passes the
 * result to finishRead, which publishes it and wakes the waiters. Both maps hold weak pointers, so
 * only the users keep parts and archives alive.
 */
#include "engine/SharedArchiveContent.h"

std::shared_ptr<ContentBlock> SharedArchiveContent::acquire (const StoredPartKey& key, const Reader& read)
{
    std::unique_lock guard (lock);
    for (;;)
    {
        // Looked up anew on each pass: a failed read erases the slot during the wait, so an older
        // reference would dangle. The first loader to find the fresh slot then claims the read.
        Slot& slot = slots[key];
        if (auto held = slot.block.lock())
            return held;
        if (! slot.reading)
        {
            slot.reading = true;
            break;
        }
        readDone.wait (guard);
    }

    guard.unlock();
    std::shared_ptr<ContentBlock> block;
    try
    {
        block = read();
    }
    catch (...)
    {
        // A throwing read must also clear the slot, or loaders waiting for this key would keep
        // waiting.
        finishRead (key, nullptr);
        throw;
    }
    finishRead (key, block);
    return block;
}

void SharedArchiveContent::finishRead (const StoredPartKey& key, const std::shared_ptr<ContentBlock>& block)
{
    {
        const std::lock_guard guard (lock);
        ++reads;
        if (block == nullptr)
        {
            slots.erase (key);
        }
        else
        {
            Slot& slot = slots[key];
            slot.reading = false;
            slot.block = block;
        }
    }
    // Loaders waiting for different keys share this condition, so waking just one could wake the
    // wrong one.
    readDone.notify_all();
}

int SharedArchiveContent::readCount() const
{
    const std::lock_guard guard (lock);
    return reads;
}

int SharedArchiveContent::heldCount() const
{
    const std::lock_guard guard (lock);
    int held = 0;
    for (const auto& [key, slot] : slots)
        if (! slot.block.expired())
            ++held;
    return held;
}

namespace SharedContentCache
{
namespace
{
struct Register
{
    std::mutex lock;
    std::map<ArchiveVersion, std::weak_ptr<SharedArchiveContent>> archives;

    // Entries whose last user has let go (the register's lock is held).
    void forgetUnused()
    {
        std::erase_if (archives, [] (const auto& entry) { return entry.second.expired(); });
    }
};

Register& processRegister()
{
    static Register instance;
    return instance;
}
} // namespace

std::shared_ptr<SharedArchiveContent> forArchive (const ArchiveVersion& version)
{
    auto& entries = processRegister();
    const std::lock_guard guard (entries.lock);
    entries.forgetUnused();
    auto& entry = entries.archives[version];
    if (auto shared = entry.lock())
        return shared;
    auto shared = std::make_shared<SharedArchiveContent> (version);
    entry = shared;
    return shared;
}

int archivesInUse()
{
    auto& entries = processRegister();
    const std::lock_guard guard (entries.lock);
    entries.forgetUnused();
    return static_cast<int> (entries.archives.size());
}
} // namespace SharedContentCache
