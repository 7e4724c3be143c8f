/*
 * Assembles the bytes of a patch image, starting from the engine's own defaults and changing only
 * what a test sets. The setters return the builder so that calls can be chained, while addPart
 * returns the record index that part needs. Nothing is laid out until build, which writes the
 * fields at the offsets of MorrowPatchImage and leaves the builder unchanged, so it can be called
 * again. Magic, version and part count can be set freely to make unusual images.
 */
#include "tests/engine/harness/PatchImageBuilder.h"

#include "engine/core/GlobalParameterTables.h"
#include "engine/core/MorrowPatchImage.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"

#include <cstring>

namespace vantor::harness
{
namespace
{
// Overwrites bytes already in the buffer and does not grow it: offset plus size must stay within
// out.
void put (Bytes& out, std::size_t offset, const void* data, std::size_t size)
{
    std::memcpy (out.data() + offset, data, size);
}

// Writes the low byte first whatever the host's byte order, so 0x01020304 is stored as 04 03 02
// 01. The unsigned copy makes the shifts well defined for negative values.
void putInt (Bytes& out, std::size_t offset, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t> (v);
    const std::uint8_t b[4] = { static_cast<std::uint8_t> (u), static_cast<std::uint8_t> (u >> 8),
                                static_cast<std::uint8_t> (u >> 16), static_cast<std::uint8_t> (u >> 24) };
    put (out, offset, b, 4);
}

// Stores the float's bit pattern, not a converted number: 0.5 is 0x3F000000 and is written as 00
// 00 00 3F.
void putFloat (Bytes& out, std::size_t offset, float v)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, 4);
    putInt (out, offset, static_cast<std::int32_t> (bits));
}

// Longer text is cut at the field's width. Shorter text leaves the zeros already in the buffer
// behind it, but text that fills the field has no closing zero.
void putText (Bytes& out, std::size_t offset, std::size_t width, const std::string& text)
{
    put (out, offset, text.data(), std::min (width, text.size()));
}
} // namespace

PatchImageBuilder::PatchImageBuilder()
{
    for (int id = 0; id < 256; ++id)
        globals[static_cast<std::size_t> (id)] = global_parameters::defaultValue (id);
}

// Reads the defaults from a real part, so they follow the engine when it changes. The table is
// built once, on the first call, and shared by later ones.
const std::array<float, 256>& PatchImageBuilder::partDefaults()
{
    static const std::array<float, 256> values = []
    {
        std::array<float, 256> v {};
        MorrowSharedState shared;
        MorrowElement part (nullptr, nullptr, &shared, 1);
        for (int id = 0; id < 256; ++id)
            v[static_cast<std::size_t> (id)] = part.getParameter (id);
        return v;
    }();
    return values;
}

// The parameter takes a four-letter literal with its closing zero; only the four letters are
// copied.
PatchImageBuilder& PatchImageBuilder::magic (const char (&bytes)[5])
{
    std::memcpy (magicBytes, bytes, 4);
    return *this;
}

PatchImageBuilder& PatchImageBuilder::version (std::int32_t value)
{
    versionWord = value;
    return *this;
}

PatchImageBuilder& PatchImageBuilder::userValue (std::int32_t value)
{
    user = value;
    return *this;
}

PatchImageBuilder& PatchImageBuilder::name (const std::string& text)
{
    patchName = text;
    return *this;
}

// k counts from 1 to 4, and other values are ignored without an error.
PatchImageBuilder& PatchImageBuilder::text (int k, const std::string& value)
{
    if (k >= 1 && k <= 4)
        texts[static_cast<std::size_t> (k - 1)] = value;
    return *this;
}

PatchImageBuilder& PatchImageBuilder::label (int slot, const std::string& text)
{
    if (slot >= 1 && slot <= 6)
        labels[static_cast<std::size_t> (slot - 1)] = text;
    return *this;
}

PatchImageBuilder& PatchImageBuilder::global (int id, float value)
{
    if (id >= 0 && id < 256)
        globals[static_cast<std::size_t> (id)] = value;
    return *this;
}

PatchImageBuilder& PatchImageBuilder::programType (int type)
{
    // Aims at the middle of a step: type 3 gives 3.5 / 20.9, which scales back to about 3.5.
    return global (GlobalParameterId::programType, (static_cast<float> (type) + 0.5f) / 20.9f);
}

int PatchImageBuilder::addPart (const std::string& partName)
{
    records.push_back ({ partName, partDefaults() });
    return static_cast<int> (records.size()) - 1;
}

PatchImageBuilder& PatchImageBuilder::part (int record, int id, float value)
{
    if (record >= 0 && record < static_cast<int> (records.size()) && id >= 0 && id < 256)
        records[static_cast<std::size_t> (record)].values[static_cast<std::size_t> (id)] = value;
    return *this;
}

// Changes only the number written in the image. The records stay as added, so a count of 5 over
// one record gives an image that claims more than it holds.
PatchImageBuilder& PatchImageBuilder::partCountWord (std::int32_t n)
{
    countOverride = true;
    countWord = n;
    return *this;
}

Bytes PatchImageBuilder::build (bool fxpHeader) const
{
    using Image = MorrowPatchImage;
    const std::size_t start = fxpHeader ? Image::fileHeaderSize : 0;
    Bytes out (start + Image::partsOffset + records.size() * Image::partRecordSize, 0);
    if (fxpHeader)
        put (out, 0, "CcnK", 4);

    // Built apart from the header so that the offsets count from the start of the image whether or
    // not a header precedes it.
    Bytes image (out.size() - start, 0);
    put (image, 0, magicBytes, 4);
    putInt (image, Image::versionOffset, versionWord);
    putInt (image, Image::userValueOffset, user);
    putInt (image, Image::partCountOffset, countOverride ? countWord : static_cast<std::int32_t> (records.size()));
    putText (image, Image::nameOffset, Image::nameSize, patchName);
    // The offset and size tables are indexed from 1 here, the stored texts from 0.
    for (int k = 1; k <= 4; ++k)
        putText (image, Image::textOffsets[k], Image::textSizes[k], texts[static_cast<std::size_t> (k - 1)]);
    for (int s = 0; s < 6; ++s)
        putText (image, Image::labelsOffset + static_cast<std::size_t> (s) * Image::labelSize, Image::labelSize,
                 labels[static_cast<std::size_t> (s)]);
    for (int id = 0; id < 256; ++id)
        putFloat (image, Image::globalsOffset + 4 * static_cast<std::size_t> (id),
                  globals[static_cast<std::size_t> (id)]);
    for (std::size_t r = 0; r < records.size(); ++r)
    {
        const std::size_t at = Image::partsOffset + r * Image::partRecordSize;
        putText (image, at, Image::partNameSize, records[r].name);
        // A record is its name field followed by 256 four-byte floats, so parameter 3 sits 12
        // bytes after the name field.
        for (int id = 0; id < 256; ++id)
            putFloat (image, at + Image::partNameSize + 4 * static_cast<std::size_t> (id),
                      records[r].values[static_cast<std::size_t> (id)]);
    }
    std::memcpy (out.data() + start, image.data(), image.size());
    return out;
}
} // namespace vantor::harness
