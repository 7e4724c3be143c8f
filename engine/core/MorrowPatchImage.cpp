/*
 * Locates a patch image inside a caller's buffer and decodes its fields on demand, copying nothing
 * up front. The constructor settles where the image starts, and every later offset counts from
 * there. Numbers and texts pass through one bounds test, so a read past the end yields 0 or an
 * empty text instead of failing. Because such a 0 looks like real data, check() has to come first
 * to tell a complete image from a cut one.
 */
#include "engine/core/MorrowPatchImage.h"

#include "engine/GlobalParameterId.h"
#include "engine/core/PatchLayouts.h"

#include <cmath>
#include <cstring>

namespace
{
bool hasMagic (const std::uint8_t* p)
{
    return std::memcmp (p, "StSS", 4) == 0 || std::memcmp (p, "SStS", 4) == 0;
}
} // namespace

MorrowPatchImage::MorrowPatchImage (const void* data, std::size_t length) noexcept
    : bytes (static_cast<const std::uint8_t*> (data)), size (data == nullptr ? 0 : length)
{
    // Byte 0 is tried before byte 60. With neither magic, base stays -1 and holds() refuses every
    // read.
    if (size >= 4 && hasMagic (bytes))
        base = 0;
    else if (size >= fileHeaderSize + 4 && hasMagic (bytes + fileHeaderSize))
        base = static_cast<std::ptrdiff_t> (fileHeaderSize);
}

bool MorrowPatchImage::holds (std::size_t offset, std::size_t length) const noexcept
{
    if (base < 0)
        return false;
    const auto start = static_cast<std::size_t> (base);
    // Subtracting from size, rather than adding offset and length, keeps huge values from wrapping
    // around; each test guards the subtraction in the next.
    return start <= size && offset <= size - start && length <= size - start - offset;
}

std::int32_t MorrowPatchImage::readInt (std::size_t offset) const noexcept
{
    if (! holds (offset, 4))
        return 0;
    const std::uint8_t* p = bytes + base + offset;
    // Assembling single bytes works at any alignment and on any host byte order.
    return static_cast<std::int32_t> (static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
                                      | (static_cast<std::uint32_t> (p[2]) << 16)
                                      | (static_cast<std::uint32_t> (p[3]) << 24));
}

float MorrowPatchImage::readFloat (std::size_t offset) const noexcept
{
    const auto bits = static_cast<std::uint32_t> (readInt (offset));
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void MorrowPatchImage::readText (std::size_t offset, std::size_t width, char* out, std::size_t capacity) const noexcept
{
    if (out == nullptr || capacity == 0)
        return;
    std::size_t n = 0;
    if (holds (offset, width))
    {
        const auto* p = reinterpret_cast<const char*> (bytes + base + offset);
        // n + 1 leaves room for the terminator: capacity 8 takes at most 7 characters.
        while (n < width && n + 1 < capacity && p[n] != '\0')
        {
            out[n] = p[n];
            ++n;
        }
    }
    out[n] = '\0';
}

int MorrowPatchImage::layoutType (int currentLayoutType) const noexcept
{
    const float v = globalValue (toInt (GlobalParameterId::programType));
    // Written as a negated range test so that NaN also falls back to the current type.
    if (! (v >= 0.0f && v <= 1.0f))
        return currentLayoutType;
    // Truncation picks the type: 0.35 gives 7.315, so 7. Types without a special layout become 0.
    const int type = static_cast<int> (20.9f * v);
    return patch_layouts::isSpecialLayout (type) ? type : 0;
}

PatchImageStatus MorrowPatchImage::check (int currentLayoutType) const noexcept
{
    if (base < 0)
        return size < 4 ? PatchImageStatus::tooShort : PatchImageStatus::unknownFormat;
    // Must precede the version and count tests, since both would read as 0 from a short buffer.
    if (! holds (0, partsOffset))
        return PatchImageStatus::tooShort;
    if (version() >= refusedVersion)
        return PatchImageStatus::unsupportedVersion;
    const std::int32_t n = partCount();
    // Rejecting a negative n here keeps the cast below from turning it into a huge size.
    if (n < 0 || n > patch_layouts::recordLimit (layoutType (currentLayoutType)))
        return PatchImageStatus::badPartCount;
    // Two records need 1568 + 2 * 1056 = 3680 bytes from the image's start.
    if (! holds (partsOffset, static_cast<std::size_t> (n) * partRecordSize))
        return PatchImageStatus::truncatedParts;
    return PatchImageStatus::ok;
}

float MorrowPatchImage::globalValue (int id) const noexcept
{
    return id >= 0 && id < 256 ? readFloat (globalsOffset + 4 * static_cast<std::size_t> (id)) : 0.0f;
}

float MorrowPatchImage::partValue (int record, int id) const noexcept
{
    if (record < 0 || id < 0 || id >= 256)
        return 0.0f;
    // Record 1, id 19 lies at 1568 + 1056 + 32 + 76 = 2732.
    return readFloat (partsOffset + static_cast<std::size_t> (record) * partRecordSize + partNameSize
                      + 4 * static_cast<std::size_t> (id));
}

void MorrowPatchImage::name (char* out, std::size_t capacity) const noexcept
{
    readText (nameOffset, nameSize, out, capacity);
}

void MorrowPatchImage::text (int k, char* out, std::size_t capacity) const noexcept
{
    if (k >= 1 && k <= 4)
        readText (textOffsets[k], textSizes[k], out, capacity);
    else if (out != nullptr && capacity > 0)
        out[0] = '\0';
}

void MorrowPatchImage::label (int slot, char* out, std::size_t capacity) const noexcept
{
    if (slot >= 1 && slot <= 6)
        readText (labelsOffset + static_cast<std::size_t> (slot - 1) * labelSize, labelSize, out, capacity);
    else if (out != nullptr && capacity > 0)
        out[0] = '\0';
}

void MorrowPatchImage::partName (int record, char* out, std::size_t capacity) const noexcept
{
    // A record beyond the buffer gives an empty name through holds().
    if (record >= 0)
        readText (partsOffset + static_cast<std::size_t> (record) * partRecordSize, partNameSize, out, capacity);
    else if (out != nullptr && capacity > 0)
        out[0] = '\0';
}
