/*
 * Pins the colours behind palette ids, first without the theme and then with it. The order is
 * essential: the two checks at the start hold just until initialiseTheme is called, so another
 * test in the same process must not call it earlier.
 */
#include "ui/lookandfeel/Palette.h"

#include <gtest/gtest.h>

// The theme is process-wide and only ever set, so one test walks from before it to after it.
TEST (Palette, ThemedGreysBeforeAndAfterTheThemeAndFixedEntries)
{
    EXPECT_EQ (Palette::getColour (9).getARGB(), 0xff1f1f1fu);
    EXPECT_EQ (Palette::getColour (5).getARGB(), 0xff808080u);

    Palette::initialiseTheme();
    Palette::initialiseTheme(); // a second call changes nothing

    const std::pair<int, juce::uint32> themed[] {
        { 9, 0xff1b1d1f }, { 15, 0xff2d3033 }, { 43, 0xff393d40 }, { 56, 0xff393d40 }, { 57, 0xff3b3f42 },
        { 6, 0xff44494c }, { 11, 0xff515659 }, { 5, 0xff767b80 },  { 14, 0xff767b80 }, { 18, 0xff767b80 },
        { 7, 0xff909599 }, { 13, 0xff909599 }, { 42, 0xffb8bcbf }, { 17, 0xffe2e4e6 }, { 1, 0xfff0f1f2 },
        { 4, 0xfff0f1f2 }, { 19, 0xfff0f1f2 }, { 45, 0xfff0f1f2 }, { 12, 0xfff9fafa },
    };

    for (const auto& [id, argb] : themed)
        EXPECT_EQ (Palette::getColour (id).getARGB(), argb) << "id " << id;

    // The top byte is alpha: ids 22 and 23 are one orange at 38 and 12 out of 255. The ids 181,
    // 1000 and -1 show that a number without an entry gives transparent black and no error.
    const std::pair<int, juce::uint32> fixed[] {
        { 0, 0xff151819 },  { 72, 0xff2d2f33 }, { 22, 0x26ff9600 },  { 23, 0x0cff9600 },  { 35, 0xffa2a2a2 },
        { 48, 0xffd48900 }, { 55, 0xff4c5861 }, { 156, 0xff686c6e }, { 34, 0xff1e5461 },  { 60, 0xff222327 },
        { 63, 0xffbabcbe }, { 98, 0xff1e2023 }, { 174, 0xff3c3d41 }, { 175, 0xffeeeeee }, { 180, 0xffffffff },
        { 181, 0 },         { 1000, 0 },        { -1, 0 },
    };

    for (const auto& [id, argb] : fixed)
        EXPECT_EQ (Palette::getColour (id).getARGB(), argb) << "id " << id;
}
