/*
 * Reads one bank out of an archive entry and checks it before anyone can use it. The static read
 * checks the header and the claimed counts, then loads the data block and hands it to parse, which
 * fills the item and sample tables. Offsets in those tables count from the bank header, and
 * readStored adds the entry's own start to reach the archive. The data block is dropped after
 * parsing, as names are copied and parts keep only offsets and sizes.
 */
#include "engine/MorrowBank.h"

#include <cstring>

namespace
{
// Copying the bytes allows a word at any alignment; it is read in the machine's own byte order.
std::int32_t i32 (const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

// The third byte counts only when the first is not 'H': "Hi" passes with anything after it, while
// "Mi" needs 'l' or 'p' next.
bool isValidHeader (const std::uint8_t* h)
{
    const bool tag = (h[0] == 'H' || h[0] == 'M' || h[0] == 'W') && (h[1] == 'i' || h[1] == 'y')
                     && (h[0] == 'H' || h[2] == 'l' || h[2] == 'p');
    return tag && h[41] == 'W' && static_cast<std::int8_t> (h[50]) <= 20;
}

// A NUL-terminated text of the names block: it starts one byte after `offset`. Empty when it does not
// lie wholly inside the data block.
std::string textAt (const ContentBlock& data, std::int64_t namesOffset, std::int64_t offset)
{
    // With the names block at 1000, offset 2 starts the text at 1003. The search for the NUL stops
    // at the end of the data block.
    const std::int64_t start = namesOffset + offset + 1;
    if (namesOffset < 0 || offset < 0 || start >= static_cast<std::int64_t> (data.size()))
        return {};
    const auto* begin = reinterpret_cast<const char*> (data.data()) + start;
    const auto* nul = static_cast<const char*> (std::memchr (begin, 0, data.size() - static_cast<std::size_t> (start)));
    return nul == nullptr ? std::string() : std::string (begin, nul);
}
} // namespace

// Returns 0 for a short entry, a failed read, a bad header or a kind outside 1 to 6, so a caller
// can skip an entry without loading its tables.
int MorrowBank::readKind (MorrowFile& archive, std::int64_t entryOffset, std::int64_t entryLength)
{
    std::uint8_t header[headerSize];
    if (entryLength < headerSize || archive.readAt (entryOffset, header, sizeof (header)) != sizeof (header)
        || ! isValidHeader (header))
        return 0;
    const int kind = static_cast<std::int8_t> (header[48]);
    return kind >= 1 && kind <= 6 ? kind : 0;
}

std::unique_ptr<MorrowBank> MorrowBank::read (std::shared_ptr<MorrowFile> archive, std::int64_t entryOffset,
                                              std::int64_t entryLength, std::string name, std::string folder,
                                              std::string* refusal)
{
    if (archive == nullptr || entryLength < headerSize)
        return nullptr;

    // Room for the bank header and, right after it, the first 16 bytes of the data block, which
    // hold the counts.
    std::uint8_t header[headerSize + dataBlockHeaderSize];
    if (archive->readAt (entryOffset, header, headerSize) != headerSize || ! isValidHeader (header))
        return nullptr;

    const int kind = static_cast<std::int8_t> (header[48]);
    const std::int64_t dataSize = i32 (header + 84);
    // The size is bounded by the entry before it is used for an allocation, and the lower bound
    // lets parse read its four words without a further check.
    if (kind < 1 || kind > 6 || dataSize < dataBlockHeaderSize || headerSize + dataSize > entryLength)
        return nullptr;

    // The counts first: a bank that claims more than any real one is refused before its tables are read.
    if (archive->readAt (entryOffset + headerSize, header + headerSize, dataBlockHeaderSize) != dataBlockHeaderSize)
        return nullptr;
    const std::int32_t items = i32 (header + headerSize);
    const std::int32_t samples = i32 (header + headerSize + 12);
    // Negative counts pass this test and are refused in parse.
    if (items > itemLimit || samples > sampleLimit)
    {
        // Only this refusal leaves a message; the other failures return null and do not touch
        // `refusal`.
        if (refusal != nullptr)
            *refusal = "bank \"" + name + "\" holds " + std::to_string (items) + " items and "
                       + std::to_string (samples) + " sample entries; a bank holds at most "
                       + std::to_string (itemLimit) + " and " + std::to_string (sampleLimit);
        return nullptr;
    }

    auto bank = std::unique_ptr<MorrowBank> (new MorrowBank());
    bank->archive = std::move (archive);
    bank->entryOffset = entryOffset;
    bank->entryLength = entryLength;
    bank->bankName = std::move (name);
    bank->itemFolder = std::move (folder);
    bank->bankKind = kind;
    bank->formatByte = static_cast<std::int8_t> (header[50]);

    // readStored needs the archive, entry offset and length, and parse needs the format byte too,
    // so these members are set first.
    auto dataBlock = bank->readStored (headerSize, dataSize);
    if (dataBlock == nullptr || ! bank->parse (*dataBlock))
        return nullptr;
    return bank;
}

bool MorrowBank::parse (const ContentBlock& data)
{
    const std::int64_t size = static_cast<std::int64_t> (data.size());
    const std::uint8_t* d = data.data();
    const std::int64_t count = i32 (d);
    const std::int64_t namesOffset = i32 (d + 4);
    const std::int64_t sampleTableOffset = i32 (d + 8);
    const std::int64_t sampleEntries = i32 (d + 12);

    // The sums are done in 64 bits, so a large count cannot wrap. 128 items need 16 + 128 * 48 =
    // 6160 bytes.
    if (count < 0 || dataBlockHeaderSize + count * itemRecordSize > size)
        return false;
    // The table offset matters only when there are entries; a bank without samples may hold any
    // value there.
    if (sampleEntries < 0
        || (sampleEntries > 0
            && (sampleTableOffset < dataBlockHeaderSize || sampleTableOffset + sampleEntries * sampleRecordSize > size)))
        return false;

    const bool masked = formatByte == maskedFormat;
    // Turns the two stored words into a part. Masked banks are undone by the same XOR that masks
    // them, before any range check.
    auto setPart = [this, masked] (Part& part, std::int32_t offset, std::int32_t sizeWord)
    {
        if (masked)
        {
            offset = static_cast<std::int32_t> (static_cast<std::uint32_t> (offset) ^ offsetMask);
            sizeWord = static_cast<std::int32_t> (static_cast<std::uint32_t> (sizeWord) ^ sizeMask);
        }
        // Data stored in the archive must lie inside the bank's entry; anything else counts as missing.
        const bool stored = sizeWord >= 5;
        const bool inside = offset >= 0 && static_cast<std::int64_t> (offset) + sizeWord <= entryLength;
        part.offset = offset;
        // Size words 1 to 4 stay whatever the offset is, since their data is in another file. In
        // an entry of 1000 bytes, offset 900 with size 100 is kept and with size 101 becomes 0, so
        // the rest of the bank stays usable.
        part.size = sizeWord < 0 || (stored && ! inside) ? 0 : sizeWord;
    };

    numItems = static_cast<int> (count);
    items = std::make_unique<Item[]> (static_cast<std::size_t> (count));
    for (int i = 0; i < numItems; ++i)
    {
        const std::uint8_t* record = d + dataBlockHeaderSize + i * itemRecordSize;
        Item& item = items[i];
        item.name = textAt (data, namesOffset, i32 (record));
        item.text = textAt (data, namesOffset, i32 (record + 4));
        setPart (item.a, i32 (record + 16), i32 (record + 20));
        setPart (item.b, i32 (record + 32), i32 (record + 36));
    }

    numSamples = static_cast<int> (sampleEntries);
    samples = std::make_unique<Part[]> (static_cast<std::size_t> (sampleEntries));
    for (int i = 0; i < numSamples; ++i)
    {
        const std::uint8_t* record = d + sampleTableOffset + i * sampleRecordSize;
        setPart (samples[i], i32 (record + 8), i32 (record + 12));
    }

    // The bank's own text is found at offset 2 of the names block, so it starts at its fourth
    // byte.
    bankText = textAt (data, namesOffset, 2);
    return true;
}

// Null stands for a range outside the entry, a failed allocation or a short read, so a block that
// is returned was filled completely.
std::unique_ptr<ContentBlock> MorrowBank::readStored (std::int64_t offset, std::int64_t size) const
{
    if (offset < 0 || size < 0 || offset + size > entryLength)
        return nullptr;
    auto block = ContentBlock::make (static_cast<std::size_t> (size));
    if (block == nullptr)
        return nullptr;
    if (archive->readAt (entryOffset + offset, block->data(), static_cast<std::size_t> (size))
        != static_cast<std::size_t> (size))
        return nullptr;
    return block;
}
