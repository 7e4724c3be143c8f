/*
 * Lists the uncompressed entries of a zip archive with the place of their data. It goes from the
 * end record to the directory, and from each directory record to its local header, checking ranges
 * on the way. A broken directory makes the whole call fail, while a compressed entry or one with
 * an unusable local header is merely left out. Overlaps are judged last, since that needs the full
 * list. After a failure the list may already hold entries, so the result must be checked first.
 */
#include "engine/ZipDirectory.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace
{
constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint32_t directorySignature = 0x02014b50;
constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr int endRecordSize = 22;
constexpr int directoryEntrySize = 46;
constexpr int localHeaderSize = 30;
constexpr std::int64_t largestDirectory = 64 << 20;

std::uint16_t u16 (const std::uint8_t* p)
{
    return static_cast<std::uint16_t> (p[0] | (p[1] << 8));
}

std::uint32_t u32 (const std::uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, a byte of 128 or more shifted by 24
    // would reach the sign bit.
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
           | (static_cast<std::uint32_t> (p[2]) << 16) | (static_cast<std::uint32_t> (p[3]) << 24);
}

// The data range of one directory entry, checked against its local header.
bool locateEntryData (MorrowFile& file, std::uint32_t localOffset, std::uint32_t size, std::int64_t directoryOffset,
                      ZipEntry& entry)
{
    std::uint8_t local[localHeaderSize];
    // The sum is made in 64 bits, because an offset near the 32-bit limit would wrap and pass the
    // test.
    if (static_cast<std::int64_t> (localOffset) + localHeaderSize > directoryOffset)
        return false;
    if (file.readAt (localOffset, local, sizeof (local)) != sizeof (local))
        return false;
    if (u32 (local) != localHeaderSignature || u16 (local + 8) != 0)
        return false;

    // The name and extra lengths come from the local header, whose extra field may differ from the
    // directory's. A header at 1000 with a 10-byte name and 4 extra bytes puts the data at 1000 +
    // 30 + 10 + 4 = 1044.
    const std::int64_t dataOffset = static_cast<std::int64_t> (localOffset) + localHeaderSize + u16 (local + 26)
                                    + u16 (local + 28);
    if (dataOffset + size > directoryOffset)
        return false;

    entry.dataOffset = dataOffset;
    entry.size = size;
    return true;
}

void note (std::vector<std::string>* notes, std::string text)
{
    if (notes != nullptr)
        notes->push_back (std::move (text));
}

// Leaves out every entry whose data shares a byte with another entry's: a writer never lays entries over
// each other, so such an archive is made to repeat one bank's data many times.
void dropOverlappingEntries (std::vector<ZipEntry>& entries, std::vector<std::string>* notes)
{
    // Sorts indices rather than entries, so the survivors keep their directory order.
    std::vector<std::size_t> order (entries.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::sort (order.begin(), order.end(),
               [&] (std::size_t a, std::size_t b) {
                   return entries[a].dataOffset != entries[b].dataOffset ? entries[a].dataOffset < entries[b].dataOffset
                                                                         : a < b;
               });

    // In start order an entry overlaps an earlier one when it starts before the furthest end seen so far,
    // and a later one when the next entry starts before its own end. Empty entries hold no byte.
    std::vector<bool> overlapping (entries.size(), false);
    // Comparing with the previous entry alone would miss some overlaps: with data at 0-100, 20-30
    // and 50-60, the third starts after the second ends but still lies inside the first.
    std::int64_t furthestEnd = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        const auto& entry = entries[order[k]];
        if (entry.size == 0)
            continue;
        const std::int64_t end = entry.dataOffset + entry.size;
        if (entry.dataOffset < furthestEnd)
            overlapping[order[k]] = true;
        // Only the next entry that holds data matters: starts ascend, so if that one begins at or
        // after this end, the later ones do too.
        for (std::size_t next = k + 1; next < order.size(); ++next)
        {
            const auto& other = entries[order[next]];
            if (other.size == 0)
                continue;
            if (other.dataOffset < end)
                overlapping[order[k]] = true;
            break;
        }
        furthestEnd = std::max (furthestEnd, end);
    }

    std::size_t dropped = 0;
    std::string first;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (overlapping[i])
        {
            if (dropped++ == 0)
                first = entries[i].name;
            continue;
        }
        // Skips moving an entry onto itself, which could leave its name unspecified.
        if (kept != i)
            entries[kept] = std::move (entries[i]);
        ++kept;
    }
    entries.resize (kept);
    if (dropped > 0)
        note (notes, "skipped " + std::to_string (dropped)
                         + " archive entries whose data overlaps another entry's (the first: \"" + first + "\")");
}
} // namespace

bool readZipDirectory (MorrowFile& file, std::vector<ZipEntry>& entries, std::vector<std::string>* notes)
{
    entries.clear();
    const std::int64_t fileSize = file.size();
    if (fileSize < endRecordSize)
        return false;

    std::uint8_t end[endRecordSize];
    // The end record must fill the last 22 bytes; no search is made for one followed by an archive
    // comment.
    if (file.readAt (fileSize - endRecordSize, end, sizeof (end)) != sizeof (end) || u32 (end) != endRecordSignature)
        return false;

    const int entryCount = u16 (end + 8);
    const std::int64_t directorySize = u32 (end + 12);
    const std::int64_t directoryOffset = u32 (end + 16);
    // Bounds the size taken from the file before it decides an allocation.
    if (directorySize > largestDirectory || directoryOffset + directorySize > fileSize - endRecordSize)
        return false;
    if (entryCount > zipEntryLimit)
    {
        note (notes, "the archive lists " + std::to_string (entryCount) + " entries; content archives hold at most "
                         + std::to_string (zipEntryLimit));
        return false;
    }

    std::vector<std::uint8_t> directory (static_cast<std::size_t> (directorySize) + 8);
    if (file.readAt (directoryOffset, directory.data(), static_cast<std::size_t> (directorySize))
        != static_cast<std::size_t> (directorySize))
        return false;

    std::int64_t position = 0;
    for (int i = 0; i < entryCount; ++i)
    {
        // The fixed 46 bytes must fit before the length fields inside them can be read; the full
        // record is checked once those are known.
        if (position + directoryEntrySize > directorySize)
            return false;
        const std::uint8_t* record = directory.data() + position;
        if (u32 (record) != directorySignature)
            return false;

        const int nameLength = u16 (record + 28);
        const std::int64_t recordSize = directoryEntrySize + nameLength + u16 (record + 30) + u16 (record + 32);
        if (position + recordSize > directorySize)
            return false;

        const std::uint16_t method = u16 (record + 10);
        const std::uint32_t storedSize = u32 (record + 20);
        const std::uint32_t plainSize = u32 (record + 24);

        ZipEntry entry;
        entry.name.assign (reinterpret_cast<const char*> (record + directoryEntrySize),
                           static_cast<std::size_t> (nameLength));
        // Cuts only the name: the record size still uses the stored length, so the walk stays
        // aligned.
        if (const auto nul = entry.name.find ('\0'); nul != std::string::npos)
            entry.name.resize (nul);

        if (method == 0 && storedSize == plainSize
            && locateEntryData (file, u32 (record + 42), storedSize, directoryOffset, entry))
            entries.push_back (std::move (entry));

        // Also reached for entries left out above, so one of them doesn't stop the walk.
        position += recordSize;
    }
    dropOverlappingEntries (entries, notes);
    return true;
}
