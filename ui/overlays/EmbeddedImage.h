#pragma once

#include <juce_graphics/juce_graphics.h>

// An image built into the plug-in, by its name, shared through JUCE's image cache; a null image for an unknown
// name.
juce::Image embeddedImage (const char* name);

// How the overlays place a built-in image: at its own size, centred.
inline constexpr int centredUnscaled = juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize;
