/*
 * Converts a patch between its in-memory form and a flat byte image: a header with texts, labels
 * and global values, followed by one fixed-size record per part. Writer and reader share the
 * offsets below, so a change to the layout must suit both. The image may sit behind a preset file
 * header; every image offset is then counted from the end of that header. Both directions enforce
 * the same limit on parts, the writer answering with empty bytes and the reader with no value.
 */
#include "content/generator/PatchImage.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char magic[] = "StSS";
// The same four bytes in reverse order. Only the tag differs between the two forms: the words
// after it are written and read alike.
constexpr char swappedMagic[] = "SStS";

constexpr std::size_t nameOffset = 32;
// The fields adjoin: the last text ends at 384 + 64 = 448, where the labels start, and six labels
// of 16 bytes end at 544, where the globals start. Resizing one field moves all that follow.
constexpr std::size_t textOffsets[4] = { 64, 128, 256, 384 };
constexpr std::size_t textSizes[4] = { 64, 128, 128, 64 };
constexpr std::size_t labelsOffset = 448;
constexpr std::size_t labelSize = 16;
constexpr std::size_t globalsOffset = 544;
constexpr std::size_t partNameSize = 32;

// Copies at most field - 1 bytes and writes no terminator itself, relying on the buffer being
// zero-filled. A 16-byte label thus keeps 15 characters, and longer text is cut without notice.
void putText (Bytes& out, std::size_t offset, std::size_t field, const std::string& text)
{
    const auto length = std::min (text.size(), field - 1);
    std::memcpy (out.data() + offset, text.data(), length);
}

// Stops at the first zero byte, or takes the whole field if there is none, so a field without a
// terminator is never read past its end.
std::string getText (const std::uint8_t* field, std::size_t size)
{
    const auto* end = static_cast<const std::uint8_t*> (std::memchr (field, 0, size));
    return std::string (reinterpret_cast<const char*> (field),
                        end == nullptr ? size : static_cast<std::size_t> (end - field));
}

// Stores the float's bit pattern, not a converted number, so getFloat can restore exactly the same
// value.
void putFloat (Bytes& out, std::size_t offset, float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    setI32 (out, offset, static_cast<std::int32_t> (bits));
}

std::uint32_t getU32 (const std::uint8_t* p)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit. Reading byte by byte also works at any alignment.
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8)
           | (static_cast<std::uint32_t> (p[2]) << 16) | (static_cast<std::uint32_t> (p[3]) << 24);
}

float getFloat (const std::uint8_t* p)
{
    const auto bits = getU32 (p);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void putBigEndian (Bytes& out, std::size_t offset, std::uint32_t v)
{
    // The highest byte goes first: the value 1 becomes 0, 0, 0, 1.
    for (int i = 0; i < 4; ++i)
        out[offset + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (v >> (24 - 8 * i));
}

// The header of a preset file holding one program chunk: big-endian words, the product's code as the
// plug-in id, the patch name as the program name and the image size as the chunk size.
void putPresetFileHeader (Bytes& out, const std::string& name)
{
    std::memcpy (out.data(), "CcnK", 4);
    // This size leaves out the tag and the size word itself, hence the 8 bytes less.
    putBigEndian (out, 4, static_cast<std::uint32_t> (out.size() - 8));
    std::memcpy (out.data() + 8, "FPCh", 4);
    putBigEndian (out, 12, 1); // format version
    std::memcpy (out.data() + 16, "Vntr", 4);
    putBigEndian (out, 20, 1); // plug-in version
    putBigEndian (out, 24, 1); // one program
    putText (out, 28, 28, name);
    putBigEndian (out, 56, static_cast<std::uint32_t> (out.size() - presetFileHeaderSize));
}

bool hasMagic (const Bytes& bytes, std::size_t at)
{
    // The length test comes first, so input too short for a tag at this offset gives false before
    // any byte is compared.
    return bytes.size() >= at + 4
           && (std::memcmp (bytes.data() + at, magic, 4) == 0 || std::memcmp (bytes.data() + at, swappedMagic, 4) == 0);
}
} // namespace

Bytes writePatchImage (const PatchImage& image, PatchImageLayout layout)
{
    if (image.parts.size() > static_cast<std::size_t> (PatchImage::maximumParts))
        return {};

    const std::size_t start = layout.presetFileHeader ? presetFileHeaderSize : 0;
    // The zero fill matters: it terminates the texts and leaves the header words that are not set
    // below, such as bytes 8 to 15, at zero.
    Bytes out (start + patchImageHeaderSize + image.parts.size() * patchPartRecordSize, 0);

    std::memcpy (out.data() + start, layout.swappedMagic ? swappedMagic : magic, 4);
    setI32 (out, start + 4, image.version);
    setI32 (out, start + 16, image.userValue);
    setI32 (out, start + 20, static_cast<std::int32_t> (image.parts.size()));
    putText (out, start + nameOffset, 32, image.name);
    for (std::size_t t = 0; t < 4; ++t)
        putText (out, start + textOffsets[t], textSizes[t], image.texts[t]);
    for (std::size_t l = 0; l < 6; ++l)
        putText (out, start + labelsOffset + l * labelSize, labelSize, image.labels[l]);
    for (std::size_t id = 0; id < PatchImage::globalCount; ++id)
        putFloat (out, start + globalsOffset + 4 * id, image.globals[id]);

    if (layout.presetFileHeader)
        putPresetFileHeader (out, image.name);

    for (std::size_t p = 0; p < image.parts.size(); ++p)
    {
        // Records follow the header without gaps, each holding a 32-byte name and then 4 bytes per
        // parameter.
        const std::size_t record = start + patchImageHeaderSize + p * patchPartRecordSize;
        putText (out, record, partNameSize, image.parts[p].name);
        for (std::size_t id = 0; id < image.parts[p].parameters.size(); ++id)
            putFloat (out, record + partNameSize + 4 * id, image.parts[p].parameters[id]);
    }
    return out;
}

std::optional<PatchImage> readPatchImage (const Bytes& bytes)
{
    std::size_t start = 0;
    // A bare image is tried first, then one behind a preset file header. That header is recognised
    // by the image tag after it; its own fields are not read.
    if (! hasMagic (bytes, 0))
    {
        if (! hasMagic (bytes, presetFileHeaderSize))
            return std::nullopt;
        start = presetFileHeaderSize;
    }
    if (bytes.size() < start + patchImageHeaderSize)
        return std::nullopt;

    const auto* base = bytes.data() + start;
    const auto partCount = static_cast<std::int32_t> (getU32 (base + 20));
    // The count is checked before it is used in the size sum: a stored word with its top bit set
    // turns negative and is refused here, where the cast to size_t would make it huge. Bytes after
    // the last record are accepted and ignored.
    if (partCount < 0 || partCount > PatchImage::maximumParts
        || bytes.size() < start + patchImageHeaderSize + static_cast<std::size_t> (partCount) * patchPartRecordSize)
        return std::nullopt;

    PatchImage image;
    image.version = static_cast<std::int32_t> (getU32 (base + 4));
    image.userValue = static_cast<std::int32_t> (getU32 (base + 16));
    image.name = getText (base + nameOffset, 32);
    for (std::size_t t = 0; t < 4; ++t)
        image.texts[t] = getText (base + textOffsets[t], textSizes[t]);
    for (std::size_t l = 0; l < 6; ++l)
        image.labels[l] = getText (base + labelsOffset + l * labelSize, labelSize);
    for (std::size_t id = 0; id < PatchImage::globalCount; ++id)
        image.globals[id] = getFloat (base + globalsOffset + 4 * id);

    for (std::int32_t p = 0; p < partCount; ++p)
    {
        const auto* record = base + patchImageHeaderSize + static_cast<std::size_t> (p) * patchPartRecordSize;
        PatchPart part;
        part.name = getText (record, partNameSize);
        for (std::size_t id = 0; id < part.parameters.size(); ++id)
            part.parameters[id] = getFloat (record + partNameSize + 4 * id);
        image.parts.push_back (std::move (part));
    }
    return image;
}
