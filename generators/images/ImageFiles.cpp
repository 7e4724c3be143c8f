/*
 * Encodes images as PNG or TGA and writes them to disk. Both writers create the parent folder,
 * build the whole file in memory and only then replace the target, so a failed encoding leaves an
 * existing file as it was.
 */
#include "generators/images/ImageFiles.h"

namespace
{
bool createParent (const juce::File& file)
{
    // A folder that already exists counts as success.
    return file.getParentDirectory().createDirectory().wasOk();
}
} // namespace

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! createParent (file))
        return false;

    juce::MemoryOutputStream out;

    if (! juce::PNGImageFormat().writeImageToStream (image, out))
        return false;

    return file.replaceWithData (out.getData(), out.getDataSize());
}

bool writeTga (const juce::Image& source, const juce::File& file)
{
    if (! createParent (file))
        return false;

    // The pixel loop writes four channels, so images in other formats are converted first.
    const auto image = source.convertedToFormat (juce::Image::ARGB);
    const int w = image.getWidth(), h = image.getHeight();
    juce::MemoryOutputStream out;

    // Width and height are stored low byte first in 16 bits each: a width of 300 becomes 44, 1.
    // Neither may exceed 65535.
    const juce::uint8 header[18] = { 0,
                                     0,
                                     2,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     (juce::uint8) (w & 0xff),
                                     (juce::uint8) (w >> 8),
                                     (juce::uint8) (h & 0xff),
                                     (juce::uint8) (h >> 8),
                                     32,
                                     8 };
    out.write (header, sizeof (header));

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    // The header's last byte leaves the origin at the bottom left, so rows must go out from the
    // bottom up or the picture appears upside down.
    for (int y = h - 1; y >= 0; --y)
    {
        for (int x = 0; x < w; ++x)
        {
            // JUCE keeps premultiplied pixels; the file holds straight colour.
            const auto colour = image.getPixelAt (x, y);
            const juce::uint8 bgra[4] = { colour.getBlue(), colour.getGreen(), colour.getRed(), colour.getAlpha() };
            out.write (bgra, 4);
        }
    }

    // Zero offsets say that the file has no extension or developer area.
    const juce::uint8 offsets[8] = {};
    out.write (offsets, sizeof (offsets));
    out.write ("TRUEVISION-XFILE.", 18); // with its terminating zero byte

    return file.replaceWithData (out.getData(), out.getDataSize());
}
