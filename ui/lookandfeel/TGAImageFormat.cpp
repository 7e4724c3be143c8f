/*
 * Recognises TGA data by its closing signature and decodes it into a JUCE image. Recognition puts
 * the stream back where it was, so decoding can start from the same place. Decoding checks the
 * header and the amount of data before it allocates anything, then reads the pixels as one block
 * and converts them row by row. A failed check or a short read ends in a null image.
 */
#include "ui/lookandfeel/TGAImageFormat.h"

#include "ui/lookandfeel/ImageDecoding.h"

#include <cstring>

namespace
{
constexpr int headerSize = 18;
constexpr int footerSize = 26;
constexpr char signature[] = "TRUEVISION-XFILE."; // followed by a zero byte: 18 bytes

// Leaves the stream at a new position, so callers must seek afterwards. `bytesToCompare` may be at
// most 18, the size of both the tail and the signature with its zero byte.
bool hasSignatureAtEnd (juce::InputStream& input, juce::int64 start, juce::int64 remaining, size_t bytesToCompare)
{
    if (remaining < 18 || ! input.setPosition (start + remaining - 18))
        return false;

    char tail[18] = {};
    const auto read = input.read (tail, 18);
    return read == 18 && std::memcmp (tail, signature, bytesToCompare) == 0;
}
} // namespace

bool TGAImageFormat::canUnderstand (juce::InputStream& input)
{
    const auto start = input.getPosition();
    const auto result = hasSignatureAtEnd (input, start, input.getNumBytesRemaining(), 18);
    input.setPosition (start);
    return result;
}

juce::Image TGAImageFormat::decodeImage (juce::InputStream& input)
{
    const auto start = input.getPosition();
    const auto remaining = input.getNumBytesRemaining();

    if (remaining < headerSize + footerSize)
        return {};

    unsigned char header[headerSize] = {};

    if (input.read (header, headerSize) != headerSize)
        return {};

    // The header is followed by this many identification bytes, which the seek to the pixels
    // skips.
    const int idLength = header[0];
    const int colourMapType = header[1];
    // Sizes are stored low byte first: bytes 128 and 2 give 128 + 2 * 256 = 640.
    const int width = header[12] | (header[13] << 8);
    const int height = header[14] | (header[15] << 8);
    const int depth = header[16];

    if (colourMapType != 0 || (depth != 24 && depth != 32) || width == 0 || height == 0
        || ! ImageDecoding::isAcceptableSize (width, height))
        return {};

    const int bytesPerPixel = depth / 8;
    // Widening the first factor makes the whole product 64-bit.
    const auto pixelBytes = (juce::int64) width * height * bytesPerPixel;
    // Sixteen bytes leave out the final dot and zero byte, a looser match than canUnderstand uses.
    // A match only raises the amount of data required by the footer's 26 bytes.
    const bool footer = hasSignatureAtEnd (input, start, remaining, 16);
    const auto needed = (juce::int64) headerSize + idLength + pixelBytes + (footer ? footerSize : 0);

    if (remaining < needed || ! input.setPosition (start + headerSize + idLength))
        return {};

    juce::HeapBlock<unsigned char> pixels ((size_t) pixelBytes);

    if (input.read (pixels.get(), (size_t) pixelBytes) != (juce::int64) pixelBytes)
        return {};

    const bool hasAlpha = depth == 32;
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, hasAlpha, juce::NativeImageType());
    image.getProperties()->set ("originalImageHadAlpha", hasAlpha);

    const juce::Image::BitmapData destination (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // Rows are stored bottom first: with a height of 3, y = 0 reads stored row 2.
        const auto* source = pixels.get() + (size_t) (height - 1 - y) * (size_t) width * (size_t) bytesPerPixel;

        for (int x = 0; x < width; ++x, source += bytesPerPixel)
        {
            auto* pixel = destination.getPixelPointer (x, y);

            if (! hasAlpha)
            {
                // Stored channels run blue, green, red.
                reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (255, source[2], source[1], source[0]);
                continue;
            }

            const int alpha = source[3];
            auto blue = source[0], green = source[1], red = source[2];

            if (alpha == 0)
            {
                blue = green = red = 0;
            }
            else if (alpha != 255)
            {
                // JUCE's ARGB pixels hold colour already multiplied by alpha: 200 at alpha 128
                // becomes (25600 + 127) >> 8 = 100. Alpha 255 must bypass this, because the shift
                // would turn 255 into 254.
                const auto premultiplied = [alpha] (int c) { return (juce::uint8) ((c * alpha + 127) >> 8); };
                blue = premultiplied (blue);
                green = premultiplied (green);
                red = premultiplied (red);
            }

            reinterpret_cast<juce::PixelARGB*> (pixel)->setARGB ((juce::uint8) alpha, red, green, blue);
        }
    }

    return image;
}
