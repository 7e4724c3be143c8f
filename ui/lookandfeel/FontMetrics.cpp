/*
 * Works out a font's em size as a fraction of its ascender-to-descender height from raw TrueType
 * bytes. The table directory leads to "head" and "hhea", and lengths are checked before values are
 * read, so truncated data gives no result.
 */
#include "ui/lookandfeel/FontMetrics.h"

#include <cstdint>
#include <cstring>

namespace
{
// A view of big-endian data it does not own; the readers check nothing, so has() must have covered
// their bytes first.
struct FontBytes
{
    const unsigned char* data;
    std::size_t size;

    // Compares with the bytes left instead of adding, as offset + length could wrap.
    bool has (std::size_t offset, std::size_t length) const { return offset <= size && length <= size - offset; }
    std::uint16_t u16 (std::size_t o) const { return (std::uint16_t) ((data[o] << 8) | data[o + 1]); }
    std::int16_t s16 (std::size_t o) const { return (std::int16_t) u16 (o); }
    std::uint32_t u32 (std::size_t o) const { return ((std::uint32_t) u16 (o) << 16) | u16 (o + 2); }
};

// The offset of table `tag`, when the table directory holds it with at least `minimumLength` bytes.
std::optional<std::size_t> findTable (const FontBytes& bytes, const char (&tag)[5], std::size_t minimumLength)
{
    if (! bytes.has (0, 12))
        return std::nullopt;

    const auto numTables = bytes.u16 (4);

    for (std::size_t i = 0; i < numTables; ++i)
    {
        // Records of 16 bytes follow a 12-byte header, so the second starts at 28.
        const auto entry = 12 + 16 * i;

        if (! bytes.has (entry, 16))
            return std::nullopt;

        if (std::memcmp (bytes.data + entry, tag, 4) != 0)
            continue;

        const std::size_t offset = bytes.u32 (entry + 8), length = bytes.u32 (entry + 12);

        if (length < minimumLength || ! bytes.has (offset, length))
            return std::nullopt;

        return offset;
    }

    return std::nullopt;
}
} // namespace

std::optional<float> trueTypeHeightToPoints (const void* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;

    const FontBytes bytes { static_cast<const unsigned char*> (data), size };
    const auto head = findTable (bytes, "head", 54);
    const auto hhea = findTable (bytes, "hhea", 36);

    if (! head || ! hhea)
        return std::nullopt;

    const auto unitsPerEm = bytes.u16 (*head + 18);
    // The descender is normally negative: 900 and -300 span 1200, which with 1000 units per em
    // gives about 0.83.
    const auto span = (int) bytes.s16 (*hhea + 4) - (int) bytes.s16 (*hhea + 6);

    if (unitsPerEm == 0 || span <= 0)
        return std::nullopt;

    return (float) unitsPerEm / (float) span;
}
