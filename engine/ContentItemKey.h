#pragma once

#include <cstdint>

// Content item kinds of the archive's banks.
enum ContentKind : int
{
    contentKindPatch = 1,
    contentKindSample = 2,
    contentKindWavetable = 3,
    contentKindTuning = 4,
    contentKindDrawbar = 5,
    contentKindPhrase = 6,
};

constexpr int contentKindCount = 6;
constexpr int contentBankCount = 128;
constexpr int contentItemLimit = 128;

// A content item reference packed in one word: kind x 2^24 + flag x 2^16 + bank x 2^8 + item. The flag
// is 1 when the item's second part is meant.
struct ContentItemKey
{
    int kind = 0;
    int flag = 0;
    int bank = 0;
    int item = 0;

    constexpr std::uint32_t pack() const noexcept
    {
        return (static_cast<std::uint32_t> (kind & 0xFF) << 24) | (static_cast<std::uint32_t> (flag & 0xFF) << 16)
               | (static_cast<std::uint32_t> (bank & 0xFF) << 8) | static_cast<std::uint32_t> (item & 0xFF);
    }

    static constexpr ContentItemKey unpack (std::uint32_t key) noexcept
    {
        return { static_cast<int> (key >> 24), static_cast<int> ((key >> 16) & 0xFF),
                 static_cast<int> ((key >> 8) & 0xFF), static_cast<int> (key & 0xFF) };
    }

    // Bank and item bytes of 128 and above mean "none".
    constexpr bool refersToItem() const noexcept { return bank >= 0 && bank < 128 && item >= 0 && item < 128; }
};

// The item reference of MorrowContent::extractItem: the item index, plus this for the second part, or
// a sample entry index plus sampleEntryReference.
constexpr int partBReference = 1 << 24;
constexpr int sampleEntryReference = 1 << 25;
