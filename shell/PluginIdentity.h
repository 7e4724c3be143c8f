#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in identity every instance keeps: a plug-in description with the product's values.
struct PluginIdentity : public juce::PluginDescription
{
    bool isEffect() const noexcept { return ! isInstrument; }
};

// Packs a four-character code with its first character in the most significant byte.
constexpr int fourCharCode (const char (&code)[5]) noexcept
{
    return (int) (((unsigned) (unsigned char) code[0] << 24) | ((unsigned) (unsigned char) code[1] << 16)
                  | ((unsigned) (unsigned char) code[2] << 8) | (unsigned) (unsigned char) code[3]);
}

inline constexpr const char* kManufacturerName = "Halden Music Technology";
inline constexpr const char* kHostTag = "QRX";

// Fills an identity from the product name, the product code and an identifier; an empty identifier
// becomes the host tag, a colon and the name without blanks.
PluginIdentity makePluginIdentity (const juce::String& name, int code, const juce::String& identifier);
