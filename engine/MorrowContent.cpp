/*
 * Opens a content archive, keeps its banks in a table by kind and number, and serves items and
 * samples from them. loadArchive publishes each bank with a release store, and lookups go through
 * bankAt, which acquires it. Loading is by request: loadItem and unloadItem only change use counts
 * and signal the housekeeping listener, while readPart does the actual file work and checks.
 * Blocks no longer wanted go through a deferred list that disposePending counts down. Missing or
 * invalid content shows up as null or an empty name.
 */
#include "engine/MorrowContent.h"

#include "engine/ContentValidation.h"
#include "engine/MorrowFile_stdio.h"
#include "engine/TuningFile.h"
#include "engine/ZipDirectory.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
bool isSeparator (char c)
{
    return c == '/' || c == '\\';
}

// The bank number and name of an entry "folder/NNNName.ext"; false for entries that are not banks.
bool parseEntryName (const std::string& entry, int& number, std::string& name)
{
    // An entry needs a folder part and something after it: a bare file name and a folder entry
    // ending in a separator are both passed over.
    const auto separator = entry.find_last_of ("/\\");
    if (entry.empty() || separator == std::string::npos || separator + 1 >= entry.size())
        return false;

    const std::string rest = entry.substr (separator + 1);
    if (rest.size() < 3)
        return false;
    number = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (rest[static_cast<std::size_t> (i)] < '0' || rest[static_cast<std::size_t> (i)] > '9')
            return false;
        number = number * 10 + (rest[static_cast<std::size_t> (i)] - '0');
    }
    // Three digits can reach 999, but bank numbers end at 127.
    if (number > 127)
        return false;

    const auto dot = rest.find_last_of ('.');
    // The name keeps its digits: "x/012Pads.ab" gives number 12 and name "012Pads".
    name = dot == std::string::npos ? rest : rest.substr (0, dot);
    return true;
}

// Keeps the trailing separator, since readPart appends file names directly to the folder. A path
// without one gives the current folder.
std::string folderOf (const std::string& path)
{
    const auto separator = path.find_last_of ("/\\");
    return separator == std::string::npos ? std::string ("./") : path.substr (0, separator + 1);
}

// External item files are named after items of the archive: such a name must stay a plain file name
// inside the content folder.
bool isSafeItemFileName (const std::string& name)
{
    // Two dots in a row are refused anywhere in the name, so "a..b" counts as missing too.
    if (name.empty() || name.find ("..") != std::string::npos)
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative and being
    // taken for control characters.
    for (const char c : name)
        if (isSeparator (c) || c == ':' || static_cast<unsigned char> (c) < ' ')
            return false;
    return true;
}

// Size word 1-4 of an item kept in its own file: extension, open mode, where the data starts and the
// largest file taken (far above any real item of the kind; a larger file counts as missing).
struct ExternalFormat
{
    const char* extension;
    const char* mode;
    std::int64_t dataStart;
    std::int64_t largestFile;
};

constexpr std::int64_t kilobytes = 1024, megabytes = 1024 * kilobytes;
// Indexed by the size word itself. Row 0 only fills the place, as readPart returns before using it
// for size 0. A 100-byte .fxp file yields a block of 100 - 60 = 40 bytes.
constexpr ExternalFormat externalFormats[5] = {
    { "", "", 0, 0 },
    { ".fxp", "rb", 60, 1 * megabytes },
    { ".fxb", "rb", 160, 16 * megabytes },
    { ".tun", "r", 0, 256 * kilobytes },
    { ".phr", "rb", 0, 1 * megabytes },
};

// Only a regular file (or a link to one) is read as an item: a folder, a pipe or a device named like an
// item counts as missing, and is never opened.
bool isRegularFile (const std::string& path)
{
    // The overload with an error code reports a failed query as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::path (path), error) && ! error;
}

// Every zone of a (valid) zone list ends within the frames of the stored sample it names.
bool zonesFitTheirSamples (const MorrowBank& bank, const ContentBlock& zoneList)
{
    // The list must have passed isValidItem already, because its bytes are read as records here
    // without further checks.
    const auto* zones = reinterpret_cast<const ZoneRecord*> (zoneList.data());
    const std::size_t count = zoneList.size() / sizeof (ZoneRecord);
    for (std::size_t i = 0; i < count; ++i)
    {
        const ZoneRecord& zone = zones[i];
        const MorrowBank::Part* sample = bank.sample (zone.sampleIndex);
        // Zones whose sample is absent or not stored in the archive are passed over, not refused.
        if (sample != nullptr && sample->size > 4)
        {
            // At most 16 bytes are read per zone; the full size goes to sampleFrameCount beside
            // them, so the sample itself need not be loaded.
            const auto header = bank.readStored (sample->offset, std::min<std::int64_t> (16, sample->size));
            const auto frames = header == nullptr ? -1 : sampleFrameCount (header->data(), sample->size);
            // An unknown frame count (-1) does not fail the list, and a zone may end exactly at
            // the frame count.
            if (frames >= 0 && zone.endFrame > frames)
                return false;
        }
        // The end record closes the list: it is checked itself, but records after it are not.
        if (zone.key > zoneListEndKey)
            break;
    }
    return true;
}

// Returns true only for the step from 1 to 0, which tells the caller that the last user left. From
// 2 it goes to 1 and returns false; at 0 it changes nothing, so an extra release cannot make the
// count negative. A failed exchange reloads `value`, and the loop tests it again.
bool decrementIfPositive (std::atomic<std::int32_t>& count)
{
    auto value = count.load (std::memory_order_relaxed);
    while (value > 0)
        if (count.compare_exchange_weak (value, value - 1, std::memory_order_acq_rel))
            return value - 1 == 0;
    return false;
}
} // namespace

// Starts with the stdio factory, so item files can be opened without a call to setFileFactory.
MorrowContent::MorrowContent() : fileFactory (std::make_unique<MorrowFileFactory_stdio>()) {}

// The table owns the banks through raw pointers, so they are deleted by hand here. Handles given
// out by itemHandle point into them and end with them.
MorrowContent::~MorrowContent()
{
    for (auto& kind : banks)
        for (auto& bank : kind)
            delete bank.exchange (nullptr);
}

// A null factory is ignored, which keeps the pointer valid for readPart, where it is used without
// a check.
void MorrowContent::setFileFactory (std::unique_ptr<MorrowFileFactory> factory)
{
    if (factory != nullptr)
        fileFactory = std::move (factory);
}

// Returns true once the directory was read, even if no entry became a bank. Banks already in the
// table stay, so a second archive only fills empty places. The archive is opened through stdio,
// whatever factory is set.
bool MorrowContent::loadArchive (const std::string& archive, bool listing)
{
    if (archive.empty())
        return false;

    auto file = std::make_shared<MorrowFile_stdio> (archive, "rb");
    if (! file->isOpen())
        return false;

    notes.clear();
    parsedBanks = 0;
    std::vector<ZipEntry> entries;
    if (! readZipDirectory (*file, entries, &notes))
        return false;
    path = archive;
    // The key takes in modification time and size as well as the path, so an archive seen to have
    // changed does not share parts with its earlier state.
    const auto sharedParts = SharedContentCache::forArchive ({ archive, file->modifiedNanoseconds(), file->size() });

    const std::string folder = folderOf (archive);
    for (const auto& entry : entries)
    {
        int number = 0;
        std::string name;
        if (! parseEntryName (entry.name, number, name))
            continue;

        // The first bank of a kind and number wins: a later one is passed over on its header alone.
        const int kind = MorrowBank::readKind (*file, entry.dataOffset, entry.size);
        if (kind == 0 || banks[kind - 1][number].load (std::memory_order_relaxed) != nullptr)
            continue;

        // Counts attempts: a bank that fails in the read below is included.
        ++parsedBanks;
        std::string refusal;
        auto bank = MorrowBank::read (file, entry.dataOffset, entry.size, std::move (name), folder, &refusal);
        if (! refusal.empty())
            notes.push_back (std::move (refusal));
        // A failed bank leaves its place empty, so a later entry with the same kind and number can
        // still take it.
        if (bank == nullptr || bank->kind() != kind)
            continue;
        // Must come before the store below, which makes the bank visible to other threads.
        bank->shareLoadedParts (sharedParts);
        // The table takes ownership here. Release makes the finished bank visible to whoever gets
        // the pointer from bankAt.
        banks[kind - 1][number].store (bank.release(), std::memory_order_release);
    }

    if (listing)
        writeListing();
    return true;
}

// Kinds count from 1 and bank numbers from 0, hence the uneven bounds and the kind - 1.
MorrowBank* MorrowContent::bankAt (int bank, int kind) const noexcept
{
    if (bank < 0 || bank >= contentBankCount || kind < 1 || kind > contentKindCount)
        return nullptr;
    return banks[kind - 1][bank].load (std::memory_order_acquire);
}

const MorrowBank* MorrowContent::getBank (int bank, int kind) const
{
    return bankAt (bank, kind);
}

// Item -1 asks for the name of the bank itself. An unknown bank or item writes an empty text.
void MorrowContent::getItemName (int kind, int bank, int item, char* out, std::size_t capacity) const
{
    const MorrowBank* b = bankAt (bank, kind);
    const char* name = "";
    if (b != nullptr && item == -1)
        name = b->name().c_str();
    else if (b != nullptr && b->item (item) != nullptr)
        name = b->item (item)->name.c_str();
    copyText (out, capacity, name);
}

// Reads a part from its own file or from the archive, depending on the size word, and returns it
// only if it passes the check for `checkKind`. Samples come with item index -1: no item has that
// index, so a sample with size word 1 to 4 ends as missing.
std::unique_ptr<ContentBlock> MorrowContent::readPart (const MorrowBank& bank, int itemIndex,
                                                       const MorrowBank::Part& part, int checkKind)
{
    std::unique_ptr<ContentBlock> block;
    if (part.size <= 0)
        return nullptr;

    if (part.size <= 4)
    {
        const MorrowBank::Item* item = bank.item (itemIndex);
        if (item == nullptr || ! isSafeItemFileName (item->name))
            return nullptr;

        const ExternalFormat& format = externalFormats[part.size];
        char number[8];
        // The number is padded to three digits: item 7 named "Glass" with size word 1 is looked
        // for as "007 Glass.fxp" in the bank's folder.
        writeText (number, sizeof (number), "%.3d ", itemIndex);
        const std::string filePath = bank.folder() + number + item->name + format.extension;

        // Tested before opening, because opening a pipe could block.
        if (! isRegularFile (filePath))
            return nullptr;
        auto file = fileFactory->open (filePath, format.mode);
        if (file == nullptr || ! file->isOpen() || file->size() <= 0 || file->size() > format.largestFile)
            return nullptr;

        // Tuning files are parsed into a block; the other formats are copied as they are from
        // `dataStart` on.
        if (part.size == 3)
        {
            block = readTuningFile (*file);
        }
        else
        {
            const std::int64_t length = file->size() - format.dataStart;
            if (length <= 0)
                return nullptr;
            block = ContentBlock::make (static_cast<std::size_t> (length));
            // A short read drops the whole block rather than passing on a partly filled one.
            if (block != nullptr && file->readAt (format.dataStart, block->data(), block->size()) != block->size())
                block.reset();
        }
    }
    else
    {
        block = bank.readStored (part.offset, part.size);
    }

    return block != nullptr && fitsBank (bank, *block, checkKind) ? std::move (block) : nullptr;
}

// Check kind 0 means sample data; other values are item kinds. The zone check runs only after
// isValidItem has accepted the list, since it reads the block as zone records.
bool MorrowContent::fitsBank (const MorrowBank& bank, const ContentBlock& block, int checkKind)
{
    const bool valid = checkKind == 0 ? isValidSampleData (block) : isValidItem (checkKind, block, bank.sampleCount());
    return valid && (checkKind != contentKindSample || zonesFitTheirSamples (bank, block));
}

std::unique_ptr<ContentBlock> MorrowContent::readItemPart (const MorrowBank& bank, int itemIndex, bool partB)
{
    const MorrowBank::Item* item = bank.item (itemIndex);
    if (item == nullptr)
        return nullptr;
    // An item without a part B answers with part A. itemHandle, loadItem and unloadItem use the
    // same rule, so all of them mean the same part.
    const auto& part = partB && item->b.size != 0 ? item->b : item->a;
    return readPart (bank, itemIndex, part, bank.kind());
}

std::unique_ptr<ContentBlock> MorrowContent::readSample (const MorrowBank& bank, int sampleIndex)
{
    const MorrowBank::Part* sample = bank.sample (sampleIndex);
    return sample == nullptr ? nullptr : readPart (bank, -1, *sample, 0);
}

std::shared_ptr<ContentBlock> MorrowContent::loadPart (const MorrowBank& bank, int itemIndex,
                                                       const MorrowBank::Part& part, int checkKind)
{
    // Captures by reference, so it may only run while this call lasts.
    auto read = [&] { return readPart (bank, itemIndex, part, checkKind); };
    // An item kept in a file of its own may change without the archive: each instance reads it.
    SharedArchiveContent* shared = bank.loadedPartsShared();
    if (shared == nullptr || part.size <= 4)
        return read();

    // A shared part was checked against the tables of the instance that read it. An archive rewritten
    // within the resolution of its modification time could give this instance other tables: a part that does
    // not fit them counts as missing.
    auto block = shared->acquire ({ bank.entryStart(), part.offset, part.size, checkKind }, read);
    return block != nullptr && fitsBank (bank, *block, checkKind) ? block : nullptr;
}

// One number covers three ranges, told apart from the highest down: sample entries, then part B,
// then part A. The base of the range is subtracted to get the index. This reads directly and
// changes no use count.
std::unique_ptr<ContentBlock> MorrowContent::extractItem (int kind, int bank, int itemReference)
{
    const MorrowBank* b = bankAt (bank, kind);
    if (b == nullptr || itemReference < 0)
        return nullptr;
    if (itemReference >= sampleEntryReference)
        return readSample (*b, itemReference - sampleEntryReference);
    if (itemReference >= partBReference)
        return readItemPart (*b, itemReference - partBReference, true);
    return readItemPart (*b, itemReference, false);
}

// The bank's stamp is raised before the common counter, so a thread that sees the new counter with
// acquire also sees which bank changed. The listener is told last, when both are in place.
void MorrowContent::noteRequest (MorrowBank& bank) noexcept
{
    bank.requestStamp.fetch_add (1, std::memory_order_release);
    requestCounter.fetch_add (1, std::memory_order_release);
    tellHousekeeping();
}

void MorrowContent::tellHousekeeping() const noexcept
{
    if (auto* listener = housekeepingListener.load (std::memory_order_acquire))
        listener->housekeepingDue();
}

// Returns the address of the handle, not the data: the handle can still hold null until the part
// is loaded. Null here means there is nothing to load. The use count is not changed.
ContentHandle* MorrowContent::itemHandle (int kind, int bank, int item, bool partB) const noexcept
{
    MorrowBank* b = bankAt (bank, kind);
    MorrowBank::Item* entry = b == nullptr ? nullptr : b->item (item);
    if (entry == nullptr)
        return nullptr;

    MorrowBank::Part* part = partB && entry->b.size != 0 ? &entry->b : &entry->a;
    return part->size == 0 ? nullptr : &part->data;
}

ContentHandle* MorrowContent::loadItem (int kind, int bank, int item, bool partB)
{
    ContentHandle* handle = itemHandle (kind, bank, item, partB);
    if (handle == nullptr)
        return nullptr;

    MorrowBank* b = bankAt (bank, kind);
    MorrowBank::Item* entry = b->item (item);
    MorrowBank::Part* part = partB && entry->b.size != 0 ? &entry->b : &entry->a;
    // Only the step from 0 to 1 raises a request; a second user just adds to the count. Nothing is
    // read here, so the caller has to look at the handle later for the data.
    if (part->useCount.fetch_add (1, std::memory_order_acq_rel) == 0)
        noteRequest (*b);
    return handle;
}

void MorrowContent::unloadItem (int kind, int bank, int item, bool partB)
{
    // These two kinds are never counted down, so once requested they stay in use.
    if (kind == contentKindTuning || kind == contentKindDrawbar)
        return;

    MorrowBank* b = bankAt (bank, kind);
    MorrowBank::Item* entry = b == nullptr ? nullptr : b->item (item);
    if (entry == nullptr)
        return;

    MorrowBank::Part& part = partB && entry->b.size != 0 ? entry->b : entry->a;
    // Only the last user's release raises a request. The arguments must match those of loadItem,
    // or another part's count goes down.
    if (decrementIfPositive (part.useCount))
        noteRequest (*b);
}

void MorrowContent::deferDelete (std::shared_ptr<ContentBlock> data)
{
    // Queued before the listener is told, so housekeeping that runs at once already finds the
    // block.
    deferred.push (std::move (data));
    tellHousekeeping();
}

// Each call is one step of the countdown, so extra calls would shorten the time a block is kept.
void MorrowContent::disposePending()
{
    deferred.tick();
}

// The first argument has no effect; buses depend on the block size alone.
void MorrowContent::prepareBuses (double, int maxBlockSize)
{
    mixBuses.prepare (maxBlockSize);
}

// Only the list, key and velocity decide; the first two arguments are ignored.
const ZoneRecord* MorrowContent::findZone (int, int, int key, int velocity, const ContentBlock* zoneList) const
{
    return findZoneInList (zoneList, key, velocity);
}

// Gives the block currently loaded, or null when the sample is unknown or not loaded. The raw
// pointer carries no ownership, and the call neither requests the sample nor keeps it loaded.
ContentBlock* MorrowContent::getSampleData (int kind, int bank, int sampleIndex) const
{
    const MorrowBank* b = bankAt (bank, kind);
    const MorrowBank::Part* sample = b == nullptr ? nullptr : b->sample (sampleIndex);
    return sample == nullptr ? nullptr : sample->data.load (std::memory_order_acquire);
}

void MorrowContent::log (const char*) {}
