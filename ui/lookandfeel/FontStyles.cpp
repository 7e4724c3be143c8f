/*
 * Turns a style name into a style index by scanning a fixed table of name and style pairs.
 */
#include "ui/lookandfeel/Fonts.h"

#include <array>

Fonts::Style Fonts::styleFromName (const juce::String& name)
{
    static constexpr std::array<std::pair<const char*, int>, 12> names { {
        { "Black", Black },
        { "Bold", Bold },
        { "BoldItalic", BoldItalic },
        { "Italic", Italic },
        { "Light", Light },
        { "LightItalic", LightItalic },
        { "Regular", Regular },
        { "Medium", Regular },
        { "SemiBold", SemiBold },
        { "SemiBoldItalic", SemiBoldItalic },
        { "Thin", Thin },
        { "ThinItalic", ThinItalic },
    } };

    // The comparison is case-sensitive, so "bold" matches no entry and ends up as Regular.
    for (const auto& [text, style] : names)
        if (name == text)
            return style;

    return Regular;
}
