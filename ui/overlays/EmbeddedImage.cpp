/*
 * Looks up built-in image data by name and has JUCE decode it through its image cache.
 */
#include "ui/overlays/EmbeddedImage.h"

#include "resources/EmbeddedFiles.h"
#include "ui/lookandfeel/ImageDecoding.h"

juce::Image embeddedImage (const char* name)
{
    const auto file = findEmbeddedImage (name);
    return file.data == nullptr ? juce::Image() : ImageDecoding::getCachedFromMemory (file.data, file.size);
}
