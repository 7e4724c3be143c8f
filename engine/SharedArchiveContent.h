#pragma once

#include "engine/ContentBlock.h"

#include <compare>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// One version of a content archive on disk: its path, when it was last modified and its size. A file
// rewritten in place or replaced is another version.
struct ArchiveVersion
{
    std::string path;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = 0;

    auto operator<=> (const ArchiveVersion&) const = default;
};

// Where a part stored in the archive lies (its bank's entry, the part's offset and size inside it) and the
// kind it was checked as (0: sample data).
struct StoredPartKey
{
    std::int64_t entryOffset = 0;
    std::int32_t offset = 0;
    std::int32_t size = 0;
    int checkKind = 0;

    auto operator<=> (const StoredPartKey&) const = default;
};

// The loaded parts of one archive version that every instance in the process shares. A part is read once,
// by the first loader that asks for it; a loader asking while it is read waits for that read and shares its
// result. A part lives as long as one of its users holds it. Nobody writes into a shared part.
//
// Threads: the content loaders of any number of instances (never the audio thread: acquire may wait).
class SharedArchiveContent
{
public:
    using Reader = std::function<std::unique_ptr<ContentBlock>()>;

    explicit SharedArchiveContent (ArchiveVersion archiveVersion) : archive (std::move (archiveVersion)) {}

    SharedArchiveContent (const SharedArchiveContent&) = delete;
    SharedArchiveContent& operator= (const SharedArchiveContent&) = delete;

    const ArchiveVersion& version() const noexcept { return archive; }

    // The part at `key`: shared when some user still holds it, otherwise read with `read` (outside the
    // cache's lock). Null when the read fails; a failed read is not remembered, the next request tries anew.
    std::shared_ptr<ContentBlock> acquire (const StoredPartKey& key, const Reader& read);

    // Reads done so far (for tests and diagnostics).
    int readCount() const;
    // Parts some user holds now.
    int heldCount() const;

private:
    struct Slot
    {
        std::weak_ptr<ContentBlock> block;
        bool reading = false;
    };

    // Publishes a read's result (null: failed) and wakes the loaders waiting for it.
    void finishRead (const StoredPartKey& key, const std::shared_ptr<ContentBlock>& block);

    const ArchiveVersion archive;
    mutable std::mutex lock;
    std::condition_variable readDone;
    std::map<StoredPartKey, Slot> slots;
    int reads = 0;
};

// The process-wide register of shared archive content, one entry per archive version in use. An entry
// lives while one of its users holds it: the last user to let go frees it.
namespace SharedContentCache
{
// The shared content of this version of an archive, made when nobody uses it yet. Any thread.
std::shared_ptr<SharedArchiveContent> forArchive (const ArchiveVersion& version);

// Versions that somebody uses now (for tests and diagnostics).
int archivesInUse();
} // namespace SharedContentCache
