/*
 * Gathers the paint colours as named constants, grouped by the kind of widget that uses them.
 * Shared values sit in a base group, and later groups copy from it or from each other. Because the
 * constants are inline, the program holds one instance of each, initialised in the order written
 * here. A constant that copies or brightens another must therefore stay below its source.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours the touch widgets, their overlays and the touch look-and-feel paint with, by widget
// family. Made when the library loads; never changed.
namespace TouchColours
{
// The alpha byte of a float alpha: 0 at or below 0, 255 at or above 1, otherwise alpha x 255.996 truncated.
constexpr juce::uint8 alphaByte (float alpha) noexcept
{
    // The factor just under 256 lets values close to 1 reach 255 without overflowing the byte. For
    // example, 0.1 gives 25, 0.5 gives 127 and 0.7 gives 179.
    return alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : (juce::uint8) (alpha * 255.996f));
}

// Takes the alpha as a fraction, whereas the hexadecimal constants below carry it as their leading
// byte.
inline juce::Colour withAlpha (juce::uint8 r, juce::uint8 g, juce::uint8 b, float alpha)
{
    return juce::Colour (r, g, b, alphaByte (alpha));
}

// The base entries that several constants copy.
namespace Base
{
// Hexadecimal values read alpha, red, green, blue, so a leading ff means opaque. Changing an entry
// here reaches only the constants that name it; several groups repeat the same number as a literal
// of their own.
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour darkGrey { 0xff1e1d1e }; // (30,29,30)
inline const juce::Colour mutedGrey { 0xff3a3a3d }; // (58,58,61)
inline const juce::Colour entryRed { 0xffb71c2b }; // (183,28,43)
inline const juce::Colour gradientEnd { 0xffc3002f }; // (195,0,47)
inline const juce::Colour ringValue { 0xffc30e2e }; // (195,14,46)
inline const juce::Colour focusRed { 0xffe81f40 }; // (232,31,64)
inline const juce::Colour gradientStart { 0xffe8d429 }; // (232,212,41)
// A default-constructed Colour has alpha 0, so painting with it leaves what lies beneath visible.
inline const juce::Colour transparent {};
} // namespace Base

namespace KeyboardColours
{
inline const juce::Colour background { 0xff21252b };
inline const juce::Colour leftBorder { 0xff2a373e };
inline const juce::Colour keyUp = Base::transparent;
inline const juce::Colour keyDown { 0xff313538 };
inline const juce::Colour keyOutlineDown { 0xff808285 };
inline const juce::Colour keyText = Base::white;
inline const juce::Colour keyTextDisabled = Base::mutedGrey;
inline const juce::Colour doItText { 0xffcc1f3e };
inline const juce::Colour spaceBar { 0xff41474d };
// Moves each channel a third of the way to white, since brighter (0.5) scales the distance to 255
// by 1 / 1.5: (65,71,77) becomes (128,132,136).
inline const juce::Colour spaceBarDown = spaceBar.brighter (0.5f);
} // namespace KeyboardColours

namespace TextFieldColours
{
inline const juce::Colour text { 0xff353437 };
// Equal to the text colour, so text on the highlight has to switch to `highlightedText` to stay
// readable.
inline const juce::Colour highlight { 0xff353437 };
inline const juce::Colour highlightedText { 0xffc7ced1 };
// The distance to white shrinks by 1 / 1.75, which lifts the dark (53,52,55) to a mid grey of
// about 140 per channel.
inline const juce::Colour clearButtonDown = text.brighter (0.75f);
} // namespace TextFieldColours

namespace FocusRingColours
{
// White at alpha byte 25, a light veil over what is already painted.
inline const juce::Colour fill = withAlpha (255, 255, 255, 0.1f);
// The combo box, button and focus outline constants copy this one. It has the same value as
// Base::focusRed but is written out separately, so a change to the base entry does not arrive
// here.
inline const juce::Colour accent { 0xffe81f40 };
} // namespace FocusRingColours

namespace ValueLabelColours
{
inline const juce::Colour value { 0xff5dd5a7 };
inline const juce::Colour name { 0xff55595b };
// Base::entryRed also supplies the envelope's line and fill and the buttons' drawable faces, so
// editing the base entry recolours those too.
inline const juce::Colour entry = Base::entryRed;
inline const juce::Colour labelBackground = Base::transparent;
inline const juce::Colour editorBackground = Base::transparent;
inline const juce::Colour paintColour = Base::transparent;
} // namespace ValueLabelColours

namespace ComboBoxColours
{
// Text and entry follow the value label's colours, which keeps both widgets alike after an edit
// there.
inline const juce::Colour text = ValueLabelColours::value;
inline const juce::Colour entry = ValueLabelColours::entry;
inline const juce::Colour arrowFill { 0xffc6cdd0 };
inline const juce::Colour arrowLine { 0xff343535 };
inline const juce::Colour arrowLineFocussed = Base::white;
inline const juce::Colour hardwareFocus = FocusRingColours::accent;
} // namespace ComboBoxColours

namespace SliderBarColours
{
inline const juce::Colour background { 0xff48494b };
inline const juce::Colour outline { 0xff676769 };
// Shared with the fader cap's `thumbValue`, and used directly for the value track and the
// horizontal bar in TouchDrawing.cpp.
inline const juce::Colour value { 0xffcc113c };
inline const juce::Colour barBackground { 0xff1d1d1d };
inline const juce::Colour barText = Base::white;
} // namespace SliderBarColours

namespace FaderCapColours
{
inline const juce::Colour cap { 0xff6a686d };
inline const juce::Colour capMarks { 0xffc7ced1 };
inline const juce::Colour thumb = Base::black;
inline const juce::Colour thumbValue = SliderBarColours::value;
} // namespace FaderCapColours

namespace KnobColours
{
inline const juce::Colour knob = Base::black;
inline const juce::Colour ring { 0xff34312b };
inline const juce::Colour disc { 0xff343535 };
inline const juce::Colour ringValue = Base::ringValue;
inline const juce::Colour faceBackground { 0xff1d1d1d };
// Half transparent on purpose of layering: the knob face stacks three discs in `faceLine1`, and
// coverage grows from about 0.5 to 0.75 to 0.875 towards the middle.
inline const juce::Colour faceLine1 = withAlpha (53, 52, 55, 0.5f);
inline const juce::Colour faceLine2 = withAlpha (53, 52, 55, 0.5f);
inline const juce::Colour faceLine3 = withAlpha (53, 52, 55, 0.5f);
// The higher alpha, byte 179, makes the ticks stand out from a single layer of the same grey.
inline const juce::Colour faceTicks = withAlpha (53, 52, 55, 0.7f);
} // namespace KnobColours

namespace EnvelopeColours
{
inline const juce::Colour background { 0xff2a2a2c };
inline const juce::Colour grid { 0xff48484a };
inline const juce::Colour line = Base::entryRed;
inline const juce::Colour fill = Base::entryRed;
// Has the same value as the envelope background, so anything painted in it merges with an empty
// background.
inline const juce::Colour later { 0xff2a2a2c };
// Matches `grid` by value, not by reference; to keep the two alike, change both.
inline const juce::Colour connectors { 0xff48484a };
inline const juce::Colour drawing { 0xffc6c7c9 };
inline const juce::Colour handleFill = withAlpha (128, 129, 132, 0.5f);
inline const juce::Colour handleLine = withAlpha (58, 58, 60, 0.5f);
// With no fill, a handle drawn in these highlight colours shows only its half-transparent white
// line.
inline const juce::Colour highlightHandleFill = Base::transparent;
inline const juce::Colour highlightHandleLine = withAlpha (255, 255, 255, 0.5f);
inline const juce::Colour radioButtons { 0xff58595b };
} // namespace EnvelopeColours

namespace ButtonColours
{
// The light and mid greys of this group recur as separate literals for the button, toggle and
// title bar faces, so a new shade has to be entered at each of them.
inline const juce::Colour downBackground { 0xffc7ced1 };
inline const juce::Colour upBackground { 0xff808285 };
inline const juce::Colour text { 0xff353437 };
inline const juce::Colour toggleFaceFill { 0xffc7ced1 };
inline const juce::Colour toggleFaceText { 0xff353437 };
inline const juce::Colour toggleOtherFill { 0xff808285 };
inline const juce::Colour toggleOtherText { 0xff808285 };
inline const juce::Colour drawableFaces = Base::entryRed;
inline const juce::Colour focusAccent = FocusRingColours::accent;
inline const juce::Colour titlebarBackground = Base::transparent;
inline const juce::Colour titlebarFirstFace { 0xffc7ced1 };
inline const juce::Colour titlebarSecondFace { 0xff808285 };
inline const juce::Colour titlebarText { 0xff353437 };
} // namespace ButtonColours

namespace ListColours
{
inline const juce::Colour background { 0xff222224 };
// The same grey serves both second scroll bar colours below, each time as its own literal.
inline const juce::Colour rowOther { 0xff575a61 };
inline const juce::Colour rowText = Base::white;
inline const juce::Colour rowTextOther = Base::white;
inline const juce::Colour rowSecondStyle { 0xff3a3a3c };
inline const juce::Colour scrollBarFirst = Base::darkGrey;
inline const juce::Colour scrollBarSecond { 0xff575a61 };
inline const juce::Colour menuScrollBarFirst { 0xff222224 };
inline const juce::Colour menuScrollBarSecond { 0xff575a61 };
inline const juce::Colour menuText = Base::white;
inline const juce::Colour titlebar { 0xff353537 };
inline const juce::Colour titlebarText = Base::white;
inline const juce::Colour titlebarTextSecond { 0xffc8c8c8 };
} // namespace ListColours

namespace LookAndFeelColours
{
// The pair runs from yellow (232,212,41) to red (195,0,47).
inline const juce::Colour gradientStart = Base::gradientStart;
inline const juce::Colour gradientEnd = Base::gradientEnd;
inline const juce::Colour progressForeground { 0xffc7ced1 };
inline const juce::Colour progressBackground { 0xffa5acaf };
inline const juce::Colour progressText { 0xff353437 };
inline const juce::Colour caret { 0xff353437 };
inline const juce::Colour textEditorBackground { 0xffc7ced1 };
inline const juce::Colour bubble { 0xff161618 };
inline const juce::Colour tableHeader { 0xff353437 };
inline const juce::Colour tableHeaderText { 0xff959699 };
inline const juce::Colour treeViewBox { 0xff808285 };
} // namespace LookAndFeelColours

namespace MixerPadSliderColours
{
inline const juce::Colour first { 0xffc8c8ca };
inline const juce::Colour second { 0xffce1f3e };
inline const juce::Colour third = Base::transparent;
} // namespace MixerPadSliderColours

// The default outline of the page's focus component: the focus accent, corner 4, line 1.
inline const juce::Colour focusOutline = FocusRingColours::accent;
} // namespace TouchColours
