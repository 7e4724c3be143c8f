/*
 * Checks the readers that turn layout text into rectangles, justification flags and colours.
 * Table-driven cases pair an input string with the exact result, and bad input yields zeros
 * instead of an error.
 */
#include "ui/pages/TextForms.h"

#include <gtest/gtest.h>

TEST (TextForms, RectangleText)
{
    // A separator is a single character, so a comma followed by a space encloses an empty field
    // that reads as 0: "10, 20, 300, 40" fills its four places with 10, 0, 20, 0.
    const std::pair<const char*, juce::Rectangle<float>> cases[] {
        { "10,20,300,40", { 10, 20, 300, 40 } },
        { "10 20 300 40", { 10, 20, 300, 40 } },
        { "10, 20, 300, 40", { 10, 0, 20, 0 } },
        { "  5;6", { 5, 6, 0, 0 } },
        { "", { 0, 0, 0, 0 } },
        { "1.5\t2.25\n-3 4e1", { 1.5f, 2.25f, -3, 40 } },
        { "x,y,1,2", { 0, 0, 1, 2 } },
        { "1,2,3,4,5,6", { 1, 2, 3, 4 } },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (rectangleFromText (text), expected) << text;

    // Values beyond float range stop at the largest finite float, keeping their sign.
    const auto huge = rectangleFromText ("1e300,-1e300,0,0");
    EXPECT_EQ (huge.getX(), std::numeric_limits<float>::max());
    EXPECT_EQ (huge.getY(), -std::numeric_limits<float>::max());
}

TEST (TextForms, IntegerRectangleTextReadsLikeAtoi)
{
    const std::pair<const char*, juce::Rectangle<int>> cases[] {
        { "10,20;300 400", { 10, 20, 300, 400 } },
        { "5 6", { 5, 6, 0, 0 } },
        { "0, 0, 1280, 628", { 0, 0, 0, 0 } },
        { "12.7 +3 -4 x", { 12, 3, -4, 0 } },
        { "99999999999 -99999999999 2147483647 -2147483648",
          { 2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1 } },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (integerRectangleFromText (text), expected) << text;
}

TEST (TextForms, JustificationWords)
{
    // Words add up as JUCE flag bits: left 1 plus verticallyCentred 32 is 33. Unknown, quoted or
    // wrongly capitalised words add nothing.
    const std::pair<const char*, int> cases[] {
        { "left verticallyCentred", 33 },
        { "horizontallyCentred verticallyCentred", 36 },
        { "centred", 0 },
        { "Left", 0 },
        { "\"left\"", 0 },
        { "right  top", 10 },
        { "bottom\thorizontallyJustified", 80 },
        { "", 0 },
    };

    for (const auto& [text, flags] : cases)
        EXPECT_EQ (justificationFromText (text), flags) << text;
}

TEST (TextForms, ColourText)
{
    // Six digits leave alpha at 0, making "FF0000" fully transparent.
    const std::pair<const char*, juce::uint32> cases[] {
        { "ff151819", 0xff151819 }, { "#FF151819", 0xff151819 }, { "0xff151819", 0xff151819 },
        { "FF0000", 0x00ff0000 },   { "ffff0000", 0xffff0000 },  { "", 0 },
    };

    for (const auto& [text, argb] : cases)
        EXPECT_EQ (colourFromText (text).getARGB(), argb) << text;
}
