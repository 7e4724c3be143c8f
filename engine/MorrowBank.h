#pragma once

#include "engine/ContentBlock.h"
#include "engine/MorrowFile.h"
#include "engine/SharedArchiveContent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// One bank of the content archive: its header, item records, names and sample table, read and checked
// when the archive is opened, and the run-time state of every item (use counts and loaded data).
class MorrowBank
{
public:
    static constexpr int headerSize = 88;
    static constexpr int itemRecordSize = 48;
    static constexpr int sampleRecordSize = 32;
    static constexpr int dataBlockHeaderSize = 16;
    // The format byte that marks masked size and offset words.
    static constexpr int maskedFormat = 13;
    static constexpr std::uint32_t sizeMask = 0x2C6B9E35u;
    static constexpr std::uint32_t offsetMask = 0x5E0A73C1u;
    // Far more than any bank holds (parts and listings name items 0-127): a bank with more item records
    // or sample entries is refused before its tables are read.
    static constexpr int itemLimit = 4096;
    static constexpr int sampleLimit = 65536;

    // One part of an item (or a sample entry): where its bytes are, and its state.
    struct Part
    {
        std::int32_t offset = 0; // from the bank header's start (unmasked)
        std::int32_t size = 0; // 0 none, 1-4 an external file, 5 and above bytes in the archive (unmasked)
        ContentHandle data { nullptr };
        std::atomic<std::int32_t> useCount { 0 };
        // What keeps the block `data` points to alive (shared with other instances when it is stored in the
        // archive). Only the loader changes it, together with `data`.
        std::shared_ptr<ContentBlock> held;
    };

    struct Item
    {
        std::string name;
        std::string text;
        Part a;
        Part b;
    };

    // The kind (1-6) named by the header of the bank stored at `entryOffset` (`entryLength` bytes), or 0
    // when the header is not valid. Reads the header only.
    static int readKind (MorrowFile& archive, std::int64_t entryOffset, std::int64_t entryLength);

    // Reads and checks the bank stored in the archive entry at `entryOffset` (`entryLength` bytes).
    // Returns null when the header or the tables are not valid; a bank refused for holding more than the
    // limits also gets a message in `refusal` when given.
    static std::unique_ptr<MorrowBank> read (std::shared_ptr<MorrowFile> archive, std::int64_t entryOffset,
                                             std::int64_t entryLength, std::string name, std::string folder,
                                             std::string* refusal = nullptr);
    ~MorrowBank() = default;

    MorrowBank (const MorrowBank&) = delete;
    MorrowBank& operator= (const MorrowBank&) = delete;

    int kind() const noexcept { return bankKind; }
    int format() const noexcept { return formatByte; }
    const std::string& name() const noexcept { return bankName; }
    const std::string& secondText() const noexcept { return bankText; }
    // Folder (with its trailing separator) where the bank's external item files live.
    const std::string& folder() const noexcept { return itemFolder; }

    int itemCount() const noexcept { return numItems; }
    // Sample table entries, entry 0 included (it is never used).
    int sampleCount() const noexcept { return numSamples; }

    Item* item (int index) noexcept { return index >= 0 && index < numItems ? &items[index] : nullptr; }
    const Item* item (int index) const noexcept { return index >= 0 && index < numItems ? &items[index] : nullptr; }
    // Valid sample indexes are 1 to sampleCount() - 1.
    Part* sample (int index) noexcept { return index > 0 && index < numSamples ? &samples[index] : nullptr; }
    const Part* sample (int index) const noexcept
    {
        return index > 0 && index < numSamples ? &samples[index] : nullptr;
    }

    // Reads `size` bytes at `offset` from the bank header's start, inside the bank's entry only.
    std::unique_ptr<ContentBlock> readStored (std::int64_t offset, std::int64_t size) const;

    // Where the bank's entry starts in the archive.
    std::int64_t entryStart() const noexcept { return entryOffset; }

    // The loaded parts of the bank's archive that all instances share (null: each part is read for this
    // bank alone). Set once, before loading starts.
    void shareLoadedParts (std::shared_ptr<SharedArchiveContent> parts) noexcept { sharedParts = std::move (parts); }
    SharedArchiveContent* loadedPartsShared() const noexcept { return sharedParts.get(); }

    // Loading bookkeeping: bumped whenever an item of the bank becomes needed or unneeded.
    std::atomic<std::uint32_t> requestStamp { 0 };
    std::uint32_t processedStamp = 0; // loader thread only

private:
    MorrowBank() = default;
    bool parse (const ContentBlock& dataBlock);

    std::shared_ptr<MorrowFile> archive;
    std::shared_ptr<SharedArchiveContent> sharedParts;
    std::int64_t entryOffset = 0;
    std::int64_t entryLength = 0;
    std::string bankName;
    std::string bankText;
    std::string itemFolder;
    int bankKind = 0;
    int formatByte = 0;
    int numItems = 0;
    int numSamples = 0;
    std::unique_ptr<Item[]> items;
    std::unique_ptr<Part[]> samples;
};
