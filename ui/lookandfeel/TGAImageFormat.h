#pragma once

#include <juce_graphics/juce_graphics.h>

// Uncompressed true-colour TGA files (24 or 32 bits a pixel, bottom row first), recognised by the TGA 2.0
// footer "TRUEVISION-XFILE.\0". JUCE's own list of image formats cannot take further formats, so the
// editor's image decoding (ImageDecoding.h) tries this one after JUCE's.
class TGAImageFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override { return "TGA"; }

    // True when the last 18 bytes of the stream are the TGA 2.0 signature.
    bool canUnderstand (juce::InputStream& input) override;

    bool usesFileExtension (const juce::File& file) override { return file.hasFileExtension ("tga"); }

    // The image, or a null image for data that is too short, a width or height of 0 or above the editor's
    // image limits, a depth other than 24 or 32 bits, or a colour map. Never reads past the data.
    juce::Image decodeImage (juce::InputStream& input) override;

    bool writeImageToStream (const juce::Image&, juce::OutputStream&) override { return false; }
};
