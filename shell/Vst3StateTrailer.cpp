#include "shell/Vst3StateTrailer.h"

#include "platform/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

namespace
{
// The kinds of value the client's value trees hold, by the byte that starts each.
enum ValueMarker : std::uint8_t
{
    intValue = 1,
    boolTrue = 2,
    boolFalse = 3,
    doubleValue = 4,
    stringValue = 5,
    int64Value = 6,
    arrayValue = 7,
    binaryValue = 8,
};

// The fewest bytes a property (a one-letter name, its terminator, an empty value), a child tree (a one-letter
// type, its terminator, no properties, no children) and an array item (an empty value) take.
constexpr std::size_t kSmallestProperty = 3;
constexpr std::size_t kSmallestTree = 4;
constexpr std::size_t kSmallestItem = 1;

// The client writes one tree with one property; anything nested deeper than this is not its writing.
constexpr int kDeepestNesting = 16;

// A cursor over the section that never reads past its end: every read first checks the bytes left.
class BoundedReader
{
public:
    BoundedReader (const std::uint8_t* data, std::size_t size) : next (data), left (size) {}

    std::size_t bytesLeft() const noexcept { return left; }
    PrivateSectionFault fault() const noexcept { return firstFault; }
    bool failed() const noexcept { return firstFault != PrivateSectionFault::none; }

    void fail (PrivateSectionFault why) noexcept
    {
        if (! failed())
            firstFault = why;
        left = 0;
    }

    const std::uint8_t* take (std::size_t n) noexcept
    {
        if (failed() || n > left)
        {
            fail (PrivateSectionFault::cutShort);
            return nullptr;
        }
        const auto* at = next;
        next += n;
        left -= n;
        return at;
    }

    // A name up to its zero terminator; empty when it has none (the reader has failed then).
    juce::String readName()
    {
        const auto* end = failed() ? nullptr : static_cast<const std::uint8_t*> (std::memchr (next, 0, left));
        if (end == nullptr)
        {
            fail (PrivateSectionFault::cutShort);
            return {};
        }
        const auto length = (std::size_t) (end - next);
        const auto* start = take (length + 1);
        return textFromUtf8 (reinterpret_cast<const char*> (start), length);
    }

    // A packed number as the client writes one: a byte counting the bytes that follow (at most four, little
    // endian), its top bit the sign. Nothing a count or size may be is below zero.
    std::size_t readSize()
    {
        const auto* lead = take (1);
        if (lead == nullptr || *lead == 0)
            return 0;

        const int numBytes = *lead & 0x7f;
        if (numBytes > 4)
        {
            fail (PrivateSectionFault::malformedNumber);
            return 0;
        }

        const auto* bytes = take ((std::size_t) numBytes);
        if (bytes == nullptr)
            return 0;

        std::uint32_t value = 0;
        for (int i = numBytes; --i >= 0;)
            value = (value << 8) | bytes[i];

        if ((*lead & 0x80) != 0 || value > 0x7fffffffu)
        {
            fail (PrivateSectionFault::negativeCount);
            return 0;
        }
        return value;
    }

    // A count of items that each take at least `smallest` bytes: refused when the bytes left could not hold
    // them, before any is read.
    std::size_t readCount (std::size_t smallest)
    {
        const auto count = readSize();
        if (count > left / smallest)
        {
            fail (PrivateSectionFault::countBeyondSection);
            return 0;
        }
        return count;
    }

private:
    const std::uint8_t* next;
    std::size_t left;
    PrivateSectionFault firstFault = PrivateSectionFault::none;
};

template <typename Number>
Number littleEndian (const std::uint8_t* bytes)
{
    std::uint64_t bits = 0;
    for (int i = (int) sizeof (Number); --i >= 0;)
        bits = (bits << 8) | bytes[i];
    Number value;
    std::memcpy (&value, &bits, sizeof (Number));
    return value;
}

// Reads the client's value trees and answers the value of a property as the client's own reader converts
// it to a flag.
class PrivateSectionReader
{
public:
    PrivateSectionReader (const std::uint8_t* data, std::size_t size) : in (data, size) {}

    PrivateSectionReading read()
    {
        PrivateSectionReading reading;
        readTree (1, &reading.bypass);
        reading.fault = in.fault();
        if (reading.fault != PrivateSectionFault::none)
            reading.bypass = false;
        return reading;
    }

private:
    // A tree: its type, its properties, its children. The root's "Bypass" property goes to `bypass`.
    void readTree (int depth, bool* bypass)
    {
        if (depth > kDeepestNesting)
            return in.fail (PrivateSectionFault::tooDeep);

        if (in.readName().isEmpty())
            return in.fail (PrivateSectionFault::unnamed);

        for (auto properties = in.readCount (kSmallestProperty); properties > 0 && ! in.failed(); --properties)
        {
            const auto name = in.readName();
            if (in.failed())
                return;
            if (name.isEmpty())
                return in.fail (PrivateSectionFault::unnamed);

            const bool flag = readValue (depth);
            if (bypass != nullptr && name == "Bypass")
                *bypass = flag; // a later property of the same name replaces an earlier one
        }

        for (auto children = in.readCount (kSmallestTree); children > 0 && ! in.failed(); --children)
            readTree (depth + 1, nullptr);
    }

    // A value: its size (marker and payload), its marker, its payload. Returns what it converts to as a flag.
    bool readValue (int depth)
    {
        const auto size = in.readSize();
        if (size == 0 || in.failed())
            return false; // no value
        if (size > in.bytesLeft())
        {
            in.fail (PrivateSectionFault::cutShort);
            return false;
        }

        const auto marker = *in.take (1);
        const auto payload = size - 1;
        const auto sized = [this, payload] (std::size_t expected)
        {
            if (payload != expected)
                in.fail (PrivateSectionFault::valueSizeMismatch);
            return in.take (payload);
        };

        switch (marker)
        {
            case boolTrue: return sized (0) != nullptr;
            case boolFalse: sized (0); return false;
            case intValue:
            {
                const auto* bytes = sized (4);
                return bytes != nullptr && littleEndian<std::int32_t> (bytes) != 0;
            }
            case int64Value:
            {
                const auto* bytes = sized (8);
                return bytes != nullptr && littleEndian<std::int64_t> (bytes) != 0;
            }
            case doubleValue:
            {
                const auto* bytes = sized (8);
                return bytes != nullptr && littleEndian<double> (bytes) != 0.0;
            }
            case stringValue:
            {
                const auto* bytes = in.take (payload);
                if (bytes == nullptr)
                    return false;
                const auto text = textFromUtf8 (reinterpret_cast<const char*> (bytes), payload);
                return text.getIntValue() != 0 || text.trim().equalsIgnoreCase ("true")
                       || text.trim().equalsIgnoreCase ("yes");
            }
            case arrayValue: readArray (payload, depth); return true; // an array is true, even an empty one
            case binaryValue:
            default: in.take (payload); return false; // data, or a kind the client skips
        }
    }

    // The items of an array fill its payload exactly.
    void readArray (std::size_t payload, int depth)
    {
        if (depth + 1 > kDeepestNesting)
            return in.fail (PrivateSectionFault::tooDeep);

        const auto end = in.bytesLeft() - payload;
        for (auto items = in.readCount (kSmallestItem); items > 0 && ! in.failed(); --items)
            readValue (depth + 1);

        if (! in.failed() && in.bytesLeft() != end)
            in.fail (PrivateSectionFault::valueSizeMismatch);
    }

    BoundedReader in;
};
} // namespace

PrivateSectionReading readPrivateSection (const void* data, std::size_t size)
{
    if (data == nullptr)
        size = 0;
    return PrivateSectionReader (static_cast<const std::uint8_t*> (data), size).read();
}

Vst3StateParts splitVst3State (const void* data, std::size_t size)
{
    Vst3StateParts parts;
    parts.chunk = static_cast<const char*> (data);
    parts.chunkSize = data != nullptr ? size : 0;

    constexpr auto magicSize = sizeof (kVst3PrivateDataMagic) - 1;
    constexpr auto sizeField = sizeof (std::uint64_t);
    constexpr auto fixedTrailer = sizeField + sizeField + magicSize; // the zero bytes, the size, the text

    const auto* bytes = reinterpret_cast<const std::uint8_t*> (parts.chunk);
    if (parts.chunkSize < magicSize + sizeField
        || std::memcmp (bytes + size - magicSize, kVst3PrivateDataMagic, magicSize) != 0)
        return parts;

    const auto sectionSize = littleEndian<std::uint64_t> (bytes + size - magicSize - sizeField);

    // A size the state cannot hold means the text is not the client's trailer: the state is all chunk.
    if (size < fixedTrailer || sectionSize > size - fixedTrailer)
        return parts;

    parts.chunkSize = size - fixedTrailer - (std::size_t) sectionSize;

    if (sectionSize > 0)
    {
        const auto reading = readPrivateSection (bytes + parts.chunkSize + sizeField, (std::size_t) sectionSize);
        parts.fault = reading.fault;
        if (! parts.isRefused())
            parts.bypass = reading.bypass;
    }
    return parts;
}
