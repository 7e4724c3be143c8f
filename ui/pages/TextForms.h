#pragma once

#include <juce_graphics/juce_graphics.h>

// The text forms of the page files.

// Four numbers x, y, width, height: leading blanks skipped; each of ",; \t\r\n" ends a token (two in a row
// make an empty token); each token read as a decimal number after its own blanks; a missing or empty
// token reads 0. Values beyond the float range read as the largest float of their sign.
juce::Rectangle<float> rectangleFromText (const juce::String& text);

// The same split, each token read as an integer the way the C library's atoi reads it, saturating at the
// int range.
juce::Rectangle<int> integerRectangleFromText (const juce::String& text);

// Words separated by blanks, tabs and line breaks; each of "left" 1, "right" 2, "horizontallyCentred" 4,
// "top" 8, "bottom" 16, "verticallyCentred" 32, "horizontallyJustified" 64 adds its flag; other words
// add nothing.
int justificationFromText (const juce::String& text);

// ARGB from every hexadecimal digit of the text in turn (other characters skipped).
juce::Colour colourFromText (const juce::String& text);

// Leading blanks, an optional sign and decimal digits, as atoi reads them; saturates at the int range.
int integerFromText (juce::StringRef text);

// A double as a float without leaving the float range: non-finite values stay as they are, finite ones
// beyond the range become the largest float of their sign.
float toFloatSaturating (double value) noexcept;
