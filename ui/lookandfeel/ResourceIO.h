#pragma once

#include <juce_graphics/juce_graphics.h>

#include <exception>
#include <string>
#include <unordered_map>

// A resource that is neither cached nor present as a file.
class ResourceMissing : public std::exception
{
public:
    explicit ResourceMissing (const juce::String& name);
    const char* what() const noexcept override { return utf8.c_str(); }
    const juce::String& getMessage() const noexcept { return message; }

private:
    juce::String message;
    std::string utf8;
};

// The bytes of named files below the product's resources folders ("graphics/shared/combo-check.png"),
// each read once and kept for the life of the reader. Message thread only.
class ResourceIO
{
public:
    // The process-wide reader, created on first use and deleted by JUCE's shutdown sweep.
    static ResourceIO& getInstance();

    // The resource's file below the shared resources folder when it exists there, else below the product's
    // own resources folder (whether it exists or not).
    juce::File getFile (const juce::String& name) const;

    // The whole file, read on the first request. Throws ResourceMissing when it is not cached and its file
    // does not exist.
    const juce::MemoryBlock& get (const juce::String& name);

    // The image "graphics/<name>.png"; a null image when the bytes are no image. Throws ResourceMissing.
    juce::Image getImage (const juce::String& name);

private:
    std::unordered_map<juce::String, juce::MemoryBlock> cache;
};
