#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours of the mouse-driven look by colour id, with a theme tint that turns its neutral greys into
// slightly blue ones. Message thread only.
namespace Palette
{
using ColourId = int;

// The colour of `id` (0 to 180) at the time of the call; any other id gives transparent black.
juce::Colour getColour (ColourId id);

// A grey of `brightness` tinted by the current theme: hue = theme hue, saturation = (1 - brightness) x the
// theme's saturation factor.
juce::Colour themedGrey (float brightness, float alpha);

// Sets the theme (hue 0.57, saturation factor 0.15). Every look-and-feel construction calls it.
void initialiseTheme();
} // namespace Palette
