#pragma once

#include "ui/widgets/EnumNames.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The layout and visibility record of a component definition, handed to every widget constructor.
struct BoundsData
{
    enum AcceptsFocus : int
    {
        No = 0,
        Children = 1,
        Yes = 2
    };

    enum WhenDataModelInvalid : int
    {
        Hide = 0,
        HideOnInvalidName = 1,
        Show = 2
    };

    enum WhenVisible : int
    {
        Always = 0,
        WhenFocussed = 1,
        WhenNotFocussed = 2
    };

    enum BoundsType : int
    {
        Absolute = 0,
        Proportional = 1,
        Relative = 2
    };

    AcceptsFocus acceptsHWFocus = Yes;
    WhenDataModelInvalid showWhenDataModelInvalid = Show;
    WhenVisible whenVisible = Always;
    BoundsType boundsType = Absolute;
    std::vector<juce::String> additionalInvalidatingHandles;
    juce::Rectangle<float> bounds;
    juce::String relativeBounds;
    juce::AffineTransform transform; // not in the files; the identity unless the page sets one

    bool operator== (const BoundsData& other) const;
};

template <>
const EnumNameTable& enumNames<BoundsData::AcceptsFocus>();
template <>
const EnumNameTable& enumNames<BoundsData::WhenDataModelInvalid>();
template <>
const EnumNameTable& enumNames<BoundsData::WhenVisible>();
template <>
const EnumNameTable& enumNames<BoundsData::BoundsType>();

// Relative bounds texts the expression parser may be handed. Its recursion grows with the nesting of
// parentheses and with chains of signs and dots, and the depth of the expression it builds with the
// number of operators: all three are bounded before a text reaches it.
inline constexpr int maximumRelativeBoundsLength = 1024;
inline constexpr int maximumRelativeBoundsNesting = 16;
inline constexpr int maximumRelativeBoundsOperators = 128;

// Empty when `text` is within the limits above; otherwise what is wrong with it.
juce::String relativeBoundsProblem (const juce::String& text);

// Pixel coordinates that page data may place a component at: plus or minus 2^24.
inline constexpr float maximumPixelCoordinate = 16777216.0f;

// The smallest integer rectangle that holds `bounds` (left and top rounded down, right and bottom up),
// with every edge clamped to plus or minus 2^24; nothing when a value is not finite.
std::optional<juce::Rectangle<int>> enclosingPixelBounds (juce::Rectangle<float> bounds);

// `bounds` as proportions of a parent of the given size, each product truncated toward zero and clamped
// like enclosingPixelBounds; nothing when a value is not finite.
std::optional<juce::Rectangle<int>> proportionalPixelBounds (juce::Rectangle<float> bounds, int parentWidth,
                                                             int parentHeight);
