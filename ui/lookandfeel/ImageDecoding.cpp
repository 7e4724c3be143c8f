/*
 * Decodes images from memory or from files and refuses oversized ones by their declared size
 * before any pixels are decoded. A file is read whole into memory and then takes the same path as
 * memory data: size check, JUCE's formats, then TGA. The cached variants wrap these two and store
 * only valid images, so a failed load is tried again on the next call.
 */
#include "ui/lookandfeel/ImageDecoding.h"

#include "ui/lookandfeel/TGAImageFormat.h"

#include <cstring>

namespace
{
// A view that does not own its data. The be and le readers do no bounds check, so the range must
// be proven first, with has() or a size test.
struct Bytes
{
    const unsigned char* data;
    size_t size;

    // Subtracting after the first test avoids the wrap-around that offset + length could have with
    // huge values.
    bool has (size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    unsigned be16 (size_t o) const { return (unsigned) (data[o] << 8) | data[o + 1]; }
    unsigned le16 (size_t o) const { return (unsigned) (data[o + 1] << 8) | data[o]; }
    juce::uint32 be32 (size_t o) const { return ((juce::uint32) be16 (o) << 16) | be16 (o + 2); }
    bool startsWith (const char* text, size_t length) const
    {
        return has (0, length) && std::memcmp (data, text, length) == 0;
    }
};

// Steps from segment to segment, starting after the two-byte start marker, until a frame header
// gives the size.
std::optional<juce::Point<juce::int64>> jpegSize (const Bytes& b)
{
    size_t p = 2;

    while (b.has (p, 4))
    {
        if (b.data[p] != 0xff)
            return std::nullopt;

        const auto marker = b.data[p + 1];

        if (marker == 0xff) // fill byte
        {
            ++p;
            continue;
        }

        if (marker == 0xd9) // end of image before any frame
            return std::nullopt;

        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) // no length
        {
            p += 2;
            continue;
        }

        const auto length = b.be16 (p + 2);

        // The length counts its own two bytes, so a smaller value means damaged data.
        if (length < 2)
            return std::nullopt;

        // 0xc4, 0xc8 and 0xcc lie inside the range but do not start a frame.
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;

        if (startOfFrame)
        {
            if (! b.has (p + 5, 4))
                return std::nullopt;

            // Height is stored before width, after the marker, the length and one precision byte.
            return juce::Point<juce::int64> (b.be16 (p + 7), b.be16 (p + 5));
        }

        // A segment at 2 with length 16 puts the next marker at 20.
        p += 2 + (size_t) length;
    }

    return std::nullopt;
}

bool hasTgaFooter (const Bytes& b)
{
    // 44 bytes are an 18-byte header plus a 26-byte footer. The 18 compared bytes include the
    // text's terminating zero.
    return b.size >= 44 && std::memcmp (b.data + b.size - 18, "TRUEVISION-XFILE.", 18) == 0;
}

juce::Image decodeStream (juce::InputStream& stream)
{
    const auto start = stream.getPosition();

    if (auto* format = juce::ImageFileFormat::findImageFormatForStream (stream))
        return format->decodeImage (stream);

    // Rewinds so that the TGA test starts at the same byte, whatever the format search has read.
    stream.setPosition (start);
    TGAImageFormat tga;

    if (tga.canUnderstand (stream))
        return tga.decodeImage (stream);

    return {};
}
} // namespace

bool ImageDecoding::isAcceptableSize (juce::int64 width, juce::int64 height)
{
    // The sides are tested first, which keeps the product within 16384 x 16384. An image of 8192 x
    // 8192 just passes the pixel limit, 16384 x 8192 does not.
    return width >= 0 && height >= 0 && width <= maximumSide && height <= maximumSide && width * height <= maximumPixels;
}

std::optional<juce::Point<juce::int64>> ImageDecoding::readDeclaredSize (const void* data, size_t size)
{
    if (data == nullptr)
        return std::nullopt;

    const Bytes b { static_cast<const unsigned char*> (data), size };

    if (b.startsWith ("\x89PNG\r\n\x1a\n", 8))
    {
        if (! b.has (12, 12) || std::memcmp (b.data + 12, "IHDR", 4) != 0)
            return std::nullopt;

        return juce::Point<juce::int64> (b.be32 (16), b.be32 (20));
    }

    if (b.startsWith ("GIF87a", 6) || b.startsWith ("GIF89a", 6))
        return b.has (6, 4) ? std::optional (juce::Point<juce::int64> (b.le16 (6), b.le16 (8))) : std::nullopt;

    if (b.startsWith ("\xff\xd8", 2))
        return jpegSize (b);

    if (hasTgaFooter (b))
        return juce::Point<juce::int64> (b.le16 (12), b.le16 (14));

    return std::nullopt;
}

juce::Image ImageDecoding::decode (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || (juce::int64) size > maximumFileSize)
        return {};

    if (const auto declared = readDeclaredSize (data, size))
        if (! isAcceptableSize (declared->x, declared->y))
            return {};

    // The stream refers to the caller's bytes without copying them, which works because it ends
    // with this call.
    juce::MemoryInputStream stream (data, size, false);
    return decodeStream (stream);
}

juce::Image ImageDecoding::loadFile (const juce::File& file)
{
    juce::FileInputStream input (file);

    if (! input.openedOk())
        return {};

    const auto length = input.getTotalLength();

    if (length <= 0 || length > maximumFileSize)
        return {};

    juce::MemoryBlock bytes;

    if (input.readIntoMemoryBlock (bytes, (ssize_t) length) != (size_t) length)
        return {};

    return decode (bytes.getData(), bytes.getSize());
}

juce::Image ImageDecoding::getCachedFromMemory (const void* data, size_t size)
{
    // The address alone is the key, so the bytes must stay in place and unchanged while the image
    // is cached.
    const auto hashCode = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (hashCode);

    if (image.isNull())
    {
        image = decode (data, size);

        if (image.isValid())
            juce::ImageCache::addImageToCache (image, hashCode);
    }

    return image;
}

juce::Image ImageDecoding::getCachedFromFile (const juce::File& file)
{
    const auto hashCode = (juce::int64) (file.hashCode64() + file.getLastModificationTime().toMilliseconds());
    auto image = juce::ImageCache::getFromHashCode (hashCode);

    if (image.isNull())
    {
        image = loadFile (file);

        if (image.isValid())
            juce::ImageCache::addImageToCache (image, hashCode);
    }

    return image;
}
