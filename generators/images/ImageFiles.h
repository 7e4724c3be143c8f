#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A drawn image and the name it is written under (a relative path without extension).
struct NamedImage
{
    juce::String name;
    juce::Image image;
};

// Writes PNG, creating the file's folder; false on failure.
bool writePng (const juce::Image& image, const juce::File& file);

// Writes an uncompressed 32-bit TGA 2.0 file (bottom row first, straight alpha, with the 2.0 footer).
bool writeTga (const juce::Image& image, const juce::File& file);

// A transparent ARGB image and a graphics context over it, anti-aliased.
struct Canvas
{
    Canvas (int width, int height) : image (juce::Image::ARGB, width, height, true), g (image) {}

    juce::Image image;
    juce::Graphics g;
};
