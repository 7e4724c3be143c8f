#pragma once

#include <juce_graphics/juce_graphics.h>

// The font of a component definition: family name, style index of the embedded families (Fonts::Style)
// and height in pixels.
struct FontData
{
    juce::String name;
    int style = 6;
    float height = 0.0f;

    // The embedded Roboto face when the family is exactly "Roboto", else the embedded Titillium Web face;
    // then the record's height.
    juce::Font createFont() const;

    bool operator== (const FontData&) const = default;
};
