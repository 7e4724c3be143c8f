#include "content/writer/BankWriter.h"

#include <cstdio>

namespace
{
constexpr int headerSize = 88;
constexpr int itemRecordSize = 48;
constexpr int sampleRecordSize = 32;
constexpr int maskedFormat = 13;
constexpr std::uint32_t sizeMask = 0x2C6B9E35u;
constexpr std::uint32_t offsetMask = 0x5E0A73C1u;

// Appends a NUL-terminated text and returns its name offset (the text starts one byte after it).
std::int32_t addText (Bytes& names, const std::string& text)
{
    const auto offset = static_cast<std::int32_t> (names.size()) - 1;
    names.insert (names.end(), text.begin(), text.end());
    names.push_back (0);
    return offset;
}
} // namespace

BankWriter::BankWriter (int kind) : bankKind (kind) {}

namespace
{
// Size words 1-4 mean "kept in an external file", so stored data needs at least 5 bytes.
bool isStorable (const Bytes& data)
{
    return data.empty() || data.size() >= 5;
}
} // namespace

int BankWriter::addItem (std::string name, std::string text, Bytes partA, Bytes partB)
{
    if (! isStorable (partA) || ! isStorable (partB))
        return -1;
    items.push_back ({ std::move (name), std::move (text), std::move (partA), std::move (partB), 0 });
    return static_cast<int> (items.size()) - 1;
}

int BankWriter::addExternalItem (std::string name, std::string text, int sizeWord)
{
    if (sizeWord < 1 || sizeWord > 4)
        return -1;
    items.push_back ({ std::move (name), std::move (text), {}, {}, sizeWord });
    return static_cast<int> (items.size()) - 1;
}

int BankWriter::addSample (Bytes data)
{
    if (! isStorable (data))
        return -1;
    samples.push_back (std::move (data));
    return static_cast<int> (samples.size());
}

std::string BankWriter::entryName (const std::string& folder, int number, const std::string& name)
{
    char digits[8];
    std::snprintf (digits, sizeof (digits), "%.3d", number);
    return folder + "/" + digits + name + ".bnk";
}

Bytes BankWriter::build() const
{
    // Names block: three reserved bytes, the bank's second text, then the item texts.
    Bytes names (3, 0);
    addText (names, secondText);
    std::vector<std::pair<std::int32_t, std::int32_t>> textOffsets;
    for (const auto& item : items)
    {
        const auto nameOffset = addText (names, item.name);
        textOffsets.emplace_back (nameOffset, addText (names, item.text));
    }
    while (names.size() % 4 != 0)
        names.push_back (0);

    const int sampleEntries = static_cast<int> (samples.size()) + 1;
    const auto namesOffset = static_cast<std::int32_t> (16 + items.size() * itemRecordSize);
    const auto sampleTableOffset = namesOffset + static_cast<std::int32_t> (names.size());
    const auto dataSize = sampleTableOffset + sampleEntries * sampleRecordSize;

    const bool masked = formatByte == maskedFormat;
    auto offsetWord = [masked] (std::int64_t v)
    { return static_cast<std::int32_t> (static_cast<std::uint32_t> (v) ^ (masked ? offsetMask : 0u)); };
    auto sizeWord = [masked] (std::int64_t v)
    { return static_cast<std::int32_t> (static_cast<std::uint32_t> (v) ^ (masked ? sizeMask : 0u)); };

    Bytes payload;
    std::int64_t payloadStart = headerSize + dataSize;
    auto place = [&] (const Bytes& data, std::int32_t& offset, std::int32_t& size)
    {
        offset = data.empty() ? 0 : static_cast<std::int32_t> (payloadStart + static_cast<std::int64_t> (payload.size()));
        size = static_cast<std::int32_t> (data.size());
        payload.insert (payload.end(), data.begin(), data.end());
    };

    // Header: tag, the 'W' mark, kind, format, no shared record, data size. (The header is made at its
    // size before room is reserved for the rest: GCC 12 at -O3 took a resize of the reserved, empty
    // vector for a copy past its end and warned.)
    Bytes out (headerSize, 0);
    out.reserve (static_cast<std::size_t> (headerSize + dataSize));
    out[0] = 'M';
    out[1] = 'i';
    out[2] = 'p';
    out[41] = 'W';
    out[48] = static_cast<std::uint8_t> (bankKind);
    out[50] = static_cast<std::uint8_t> (formatByte);
    setI32 (out, 80, 0);
    setI32 (out, 84, dataSize);

    putI32 (out, static_cast<std::int32_t> (items.size()));
    putI32 (out, namesOffset);
    putI32 (out, sampleTableOffset);
    putI32 (out, sampleEntries);

    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        std::int32_t offsetA = 0, sizeA = 0, offsetB = 0, sizeB = 0;
        if (item.externalSizeWord != 0)
            sizeA = item.externalSizeWord;
        else
            place (item.a, offsetA, sizeA);
        place (item.b, offsetB, sizeB);

        putI32 (out, textOffsets[i].first);
        putI32 (out, textOffsets[i].second);
        putU32 (out, 0);
        putU32 (out, 0); // data pointer A (run time)
        putI32 (out, offsetWord (offsetA));
        putI32 (out, sizeWord (sizeA));
        putU32 (out, 0);
        putU32 (out, 0); // data pointer B (run time)
        putI32 (out, offsetWord (offsetB));
        putI32 (out, sizeWord (sizeB));
        putI32 (out, 0); // use count A
        putI32 (out, 0); // use count B
    }

    out.insert (out.end(), names.begin(), names.end());

    for (int s = 0; s < sampleEntries; ++s)
    {
        std::int32_t offset = 0, size = 0;
        if (s > 0)
            place (samples[static_cast<std::size_t> (s - 1)], offset, size);
        putU32 (out, 0);
        putU32 (out, 0); // data pointer (run time)
        putI32 (out, s > 0 ? offsetWord (offset) : 0);
        putI32 (out, s > 0 ? sizeWord (size) : 0);
        putI32 (out, 0);
        putI32 (out, 0); // use count
        putU32 (out, 0);
        putU32 (out, 0);
    }

    out.insert (out.end(), payload.begin(), payload.end());
    return out;
}
