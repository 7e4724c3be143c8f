#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The one way the editor decodes images: JUCE's formats (PNG, JPEG, GIF), then the TGA reader. The size
// in the file's header is checked before anything is decoded.
namespace ImageDecoding
{
// Images larger than this are refused (a null image).
inline constexpr int maximumSide = 16384;
inline constexpr juce::int64 maximumPixels = 64 * 1024 * 1024;

// Files larger than this are not read.
inline constexpr juce::int64 maximumFileSize = 300 * 1024 * 1024;

bool isAcceptableSize (juce::int64 width, juce::int64 height);

// The width and height a PNG, GIF, JPEG or TGA header declares; nothing for other or damaged data.
std::optional<juce::Point<juce::int64>> readDeclaredSize (const void* data, size_t size);

// Decodes an image from memory; a null image for data that is no image of a known format or is too large.
juce::Image decode (const void* data, size_t size);

// Decodes an image file by its content; a null image when it cannot be read or decoded.
juce::Image loadFile (const juce::File& file);

// As above, shared through JUCE's image cache (keyed by the data's address, or by the file's path and
// modification time).
juce::Image getCachedFromMemory (const void* data, size_t size);
juce::Image getCachedFromFile (const juce::File& file);
} // namespace ImageDecoding
