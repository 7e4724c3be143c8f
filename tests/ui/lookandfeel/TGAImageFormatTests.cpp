/*
 * Builds small TGA files in memory and sends them down two routes: straight into the format's
 * decodeImage, which does without a footer, and through ImageDecoding::decode, which needs the
 * footer to recognise the data. The pixel tests pin the byte order, the row order and the
 * premultiplied storage. The others use headers that are out of range or promise more than the
 * data holds, and expect a null image.
 */
#include "TgaBytes.h"

#include "ui/lookandfeel/ImageDecoding.h"
#include "ui/lookandfeel/TGAImageFormat.h"

#include <gtest/gtest.h>

using vantor::test::TgaBytes;

namespace
{
juce::Image decodeDirectly (const std::vector<std::uint8_t>& bytes)
{
    // With false the stream reads the vector in place, so the bytes must outlive it. Calling
    // decodeImage without canUnderstand skips the footer check.
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    TGAImageFormat format;
    return format.decodeImage (stream);
}

std::vector<std::uint8_t> filled (size_t count, std::uint8_t value)
{
    return std::vector<std::uint8_t> (count, value);
}
} // namespace

TEST (TGAImageFormat, ThirtyTwoBitPixelsArePremultipliedAndZeroAlphaIsBlank)
{
    TgaBytes tga;
    tga.width = 2;
    tga.pixels = { 50, 100, 200, 128, /* */ 50, 100, 200, 0 }; // blue, green, red, alpha

    const auto image = decodeDirectly (tga.build());
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_TRUE ((bool) image.getProperties()->getWithDefault ("originalImageHadAlpha", false));

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // The raw stored pixel is read because getPixelAt would undo the premultiplication.
    const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0));
    // 200 * 128 / 255 is about 100.4 and is stored as 100. In the same way green 100 becomes 50
    // and blue 50 becomes 25.
    EXPECT_EQ (pixel->getRed(), 100);
    EXPECT_EQ (pixel->getGreen(), 50);
    EXPECT_EQ (pixel->getBlue(), 25);
    EXPECT_EQ (pixel->getAlpha(), 128);

    const auto* blank = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (1, 0));
    // The colour bytes 50, 100, 200 are dropped along with the alpha, so the whole pixel is zero.
    EXPECT_EQ (blank->getNativeARGB(), 0u);
}

TEST (TGAImageFormat, TwentyFourBitRowsAreStoredBottomFirst)
{
    TgaBytes tga;
    tga.width = 2;
    tga.height = 2;
    tga.depth = 24;
    tga.pixels = { 0,   0, 255, /* */ 0, 0,   255, // bottom row: red
                   255, 0, 0,   /* */ 0, 255, 0 }; // top row: blue, green

    const auto image = decodeDirectly (tga.build());
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff0000ff));
    EXPECT_EQ (image.getPixelAt (1, 0), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (0, 1), juce::Colour (0xffff0000));
}

TEST (TGAImageFormat, TheImageIdIsSkipped)
{
    TgaBytes tga;
    tga.depth = 24;
    // 200 would turn negative in a signed byte, so this also checks that the length is read as
    // unsigned.
    tga.idLength = 200;
    tga.pixels = { 10, 20, 30 };

    const auto image = decodeDirectly (tga.build());
    ASSERT_TRUE (image.isValid());
    // Stored blue 10, green 20 and red 30 read back as 1e 14 0a. Reading inside the ID would give
    // its filler, 0x55.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff1e140a));
}

TEST (TGAImageFormat, OnlyTheFooterMakesTheFormatRecogniseAStream)
{
    TgaBytes tga;
    tga.pixels = filled (4, 1);
    auto withFooter = tga.build();
    tga.footer = false;
    // 18 + 30 = 48 bytes, above the 44 that header and footer take together. With 4 pixel bytes
    // the file would be too short to be decoded at all.
    tga.pixels = filled (30, 1); // long enough to be decoded on its own
    const auto withoutFooter = tga.build();

    TGAImageFormat format;
    juce::MemoryInputStream a (withFooter.data(), withFooter.size(), false);
    juce::MemoryInputStream b (withoutFooter.data(), withoutFooter.size(), false);
    EXPECT_TRUE (format.canUnderstand (a));
    // Recognition has to look at the end of the data, so it must put the position back for whoever
    // reads the stream next.
    EXPECT_EQ (a.getPosition(), 0);
    EXPECT_FALSE (format.canUnderstand (b));

    EXPECT_TRUE (decodeDirectly (withoutFooter).isValid()); // decodable when asked directly
    EXPECT_FALSE (ImageDecoding::decode (withoutFooter.data(), withoutFooter.size()).isValid());
    EXPECT_TRUE (ImageDecoding::decode (withFooter.data(), withFooter.size()).isValid());
    EXPECT_TRUE (format.usesFileExtension (juce::File ("/x/picture.TGA")));
}

// Each header must give a null image without reading a byte past the data (run under AddressSanitizer).
TEST (TGAImageFormat, HostileHeadersGiveNullImages)
{
    struct Case
    {
        const char* what;
        TgaBytes tga;
        size_t truncateTo = 0; // 0: keep the whole file
    };

    const auto make = [] (int w, int h, int depth, size_t pixelBytes)
    {
        TgaBytes t;
        t.width = w;
        t.height = h;
        t.depth = depth;
        t.pixels = filled (pixelBytes, 7);
        return t;
    };

    // Several cases bring enough pixel data, such as 16385 * 3 bytes for the long side, so that
    // just the rule under test can refuse them. A 4 x 4 image at 32 bits needs 64 bytes: 63 is one
    // short, and 54 would seem enough if the 26 footer bytes were counted as pixels.
    std::vector<Case> cases {
        { "width 0", make (0, 4, 32, 64) },
        { "height 0", make (4, 0, 32, 64) },
        { "depth 8", make (4, 4, 8, 64) },
        { "depth 16", make (4, 4, 16, 64) },
        { "depth 33", make (4, 4, 33, 80) },
        { "depth 255", make (2, 2, 255, 512) },
        { "pixels missing", make (4, 4, 32, 63) },
        { "largest header, few bytes", make (65535, 65535, 32, 64) },
        { "side above 16384", make (16385, 1, 24, 16385 * 3) },
        { "above 64 megapixels", make (16384, 4097, 24, 64) },
        { "pixels run into the footer", make (4, 4, 32, 54) },
    };

    // 2 * 2 * 3 = 12 bytes is exactly right, which leaves the colour map as the sole reason to
    // refuse.
    auto colourMapped = make (2, 2, 24, 12);
    colourMapped.colourMapType = 1;
    cases.push_back ({ "colour map", colourMapped });

    auto longId = make (2, 2, 24, 6);
    // The 255 ID bytes are really written, so the file is long enough overall, but 6 of the 12
    // pixel bytes needed are left behind the ID.
    longId.idLength = 255;
    cases.push_back ({ "image id eats the pixels", longId });

    for (auto& c : cases)
    {
        auto bytes = c.tga.build();

        if (c.truncateTo != 0)
            bytes.resize (c.truncateTo);

        // An exact-size copy on the heap, so that any read past the end is caught.
        std::unique_ptr<std::uint8_t[]> exact (new std::uint8_t[bytes.size()]);
        std::memcpy (exact.get(), bytes.data(), bytes.size());
        juce::MemoryInputStream stream (exact.get(), bytes.size(), false);

        EXPECT_FALSE (TGAImageFormat().decodeImage (stream).isValid()) << c.what;
        EXPECT_FALSE (ImageDecoding::decode (exact.get(), bytes.size()).isValid()) << c.what;
    }
}

TEST (TGAImageFormat, StreamsShorterThanHeaderAndFooterGiveNull)
{
    // Nothing at all, one byte less than the 18-byte header, and one less than the 44 bytes of
    // header plus footer.
    for (const size_t size : { size_t (0), size_t (17), size_t (43) })
    {
        const auto bytes = filled (size, 0);
        juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
        EXPECT_FALSE (TGAImageFormat().decodeImage (stream).isValid()) << size;
    }
}
