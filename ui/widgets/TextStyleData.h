/*
 * Bundles font, colour, justification and letter case as a plain value that compares member by
 * member, and declares the name table for the letter cases.
 */
#pragma once

#include "ui/lookandfeel/FontData.h"
#include "ui/widgets/EnumNames.h"

// The text style of a component record.
struct TextStyleData
{
    enum Case : int
    {
        Original = 0,
        UpperCase = 1,
        LowerCase = 2
    };

    FontData font;
    juce::Colour colour { 0xff000000 };
    int justification = juce::Justification::left;
    Case textCase = Original;

    bool operator== (const TextStyleData&) const = default;
};

template <>
const EnumNameTable& enumNames<TextStyleData::Case>();
