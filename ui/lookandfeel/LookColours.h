#pragma once

#include <array>
#include <cstdint>

// Opaque colours as 0xAARRGGBB words (juce::Colour takes them directly).
constexpr std::uint32_t opaqueColour (std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xff000000u | ((std::uint32_t) red << 16) | ((std::uint32_t) green << 8) | (std::uint32_t) blue;
}

// The mouse-driven look: light text, dark background, a slightly lighter background.
inline constexpr std::array<std::uint32_t, 3> simpleLookColours { opaqueColour (199, 206, 209),
                                                                  opaqueColour (60, 61, 65), opaqueColour (66, 67, 71) };

// The base colours of the touch look, each copied into one or more of the touch palette's named colours.
// (58, 58, 61) appears twice: the palette keeps two separate bases with that value.
inline constexpr std::array<std::uint32_t, 20> touchLookBaseColours {
    opaqueColour (47, 47, 50),    opaqueColour (40, 40, 42),   opaqueColour (24, 24, 25),
    opaqueColour (37, 37, 40),    opaqueColour (183, 28, 43),  opaqueColour (41, 181, 116),
    opaqueColour (123, 207, 222), opaqueColour (91, 91, 91),   opaqueColour (147, 156, 160),
    opaqueColour (58, 58, 61),    opaqueColour (58, 58, 61),   opaqueColour (66, 66, 66),
    opaqueColour (74, 81, 88),    opaqueColour (255, 134, 45), opaqueColour (195, 0, 47),
    opaqueColour (195, 14, 46),   opaqueColour (30, 29, 30),   opaqueColour (198, 205, 208),
    opaqueColour (255, 255, 255), opaqueColour (232, 212, 41)
};
