/*
 * Follows image data from raw bytes to a decoded image. The content decides the format, the
 * declared width and height are read from the header and held against limits, and pixels are
 * decoded after that. Bad input shows up as a null image or an empty optional, so callers have to
 * test the result. One helper writes a complete PNG, the other a bare header for trying sizes
 * without pixels behind them.
 */
#include "TgaBytes.h"

#include "ui/lookandfeel/ImageDecoding.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// The first 24 bytes of a PNG whose header declares the given size (the rest of the file is missing).
std::vector<std::uint8_t> pngHeader (juce::uint32 width, juce::uint32 height)
{
    // Eight signature bytes, the big-endian chunk length 13 and the chunk type take 16 bytes, so
    // the width starts at byte 16 and the height at byte 20.
    std::vector<std::uint8_t> bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };

    // The high byte goes first: 16385 is written as 0, 0, 0x40, 1.
    for (const auto v : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back ((std::uint8_t) (v >> shift));

    return bytes;
}
} // namespace

TEST (ImageDecoding, DecodesPngAndTgaByContent)
{
    juce::Image picture (juce::Image::ARGB, 3, 2, true);
    picture.setPixelAt (1, 1, juce::Colours::red);
    const auto png = pngOf (picture);

    const auto decoded = ImageDecoding::decode (png.getData(), png.getSize());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 3);
    EXPECT_EQ (decoded.getPixelAt (1, 1), juce::Colours::red);

    vantor::test::TgaBytes tga;
    // The stored order is blue, green, red, alpha, so this single pixel is opaque red.
    tga.pixels = { 0, 0, 255, 255 };
    const auto bytes = tga.build();
    vantor::test::TempFolder folder;
    const auto file = folder.file ("named-as-png.png"); // the content decides, not the name
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    EXPECT_EQ (ImageDecoding::loadFile (file).getPixelAt (0, 0), juce::Colours::red);
}

TEST (ImageDecoding, DeclaredSizesAreCheckedBeforeDecoding)
{
    // Both limits are inclusive: a side may be 16384 long and the area 16384 * 4096 = 67108864
    // pixels. With 4097 rows both sides still pass, but the area does not.
    const std::pair<std::pair<juce::uint32, juce::uint32>, bool> cases[] {
        { { 16384, 4096 }, true },
        { { 16385, 1 }, false },
        { { 1, 16385 }, false },
        { { 16384, 4097 }, false },
        { { 0xffffffff, 0xffffffff }, false },
    };

    for (const auto& [size, acceptable] : cases)
    {
        const auto header = pngHeader (size.first, size.second);
        const auto declared = ImageDecoding::readDeclaredSize (header.data(), header.size());
        ASSERT_TRUE (declared.has_value());
        // The value must arrive as 4294967295 for 0xffffffff and not as -1, hence the 64-bit
        // comparison.
        EXPECT_EQ (declared->x, (juce::int64) size.first);
        EXPECT_EQ (ImageDecoding::isAcceptableSize (declared->x, declared->y), acceptable);

        // An accepted header has no pixel data after it, so decoding it would tell nothing about
        // the limits.
        if (! acceptable)
        {
            EXPECT_FALSE (ImageDecoding::decode (header.data(), header.size()).isValid());
        }
    }
}

TEST (ImageDecoding, GarbageMissingFilesAndEmptyDataGiveNullImages)
{
    const char garbage[] = "this is not an image at all";
    EXPECT_FALSE (ImageDecoding::decode (garbage, sizeof (garbage)).isValid());
    EXPECT_FALSE (ImageDecoding::decode (nullptr, 0).isValid());
    EXPECT_FALSE (ImageDecoding::loadFile (juce::File ("/nonexistent/folder/image.png")).isValid());

    // A start-of-image marker, then a frame header that breaks off inside its length field, before
    // the height and width.
    const unsigned char truncatedJpeg[] = { 0xff, 0xd8, 0xff, 0xc0, 0x00 };
    EXPECT_FALSE (ImageDecoding::readDeclaredSize (truncatedJpeg, sizeof (truncatedJpeg)).has_value());
}

TEST (ImageDecoding, CachedDecodingSharesOneImage)
{
    juce::Image picture (juce::Image::RGB, 2, 2, true);
    const auto png = pngOf (picture);

    const auto first = ImageDecoding::getCachedFromMemory (png.getData(), png.getSize());
    const auto second = ImageDecoding::getCachedFromMemory (png.getData(), png.getSize());
    ASSERT_TRUE (first.isValid());
    // Both images are still held here, so equal addresses mean shared pixel data and not a freed
    // block that was used again.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}
