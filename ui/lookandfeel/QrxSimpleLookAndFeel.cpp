/*
 * Paints JUCE widgets as flat shapes, taking colours from three places: numbered Palette entries,
 * colour ids that a component may override, and constants fixed here. The constructor installs the
 * id defaults and the theme, and JUCE then calls the draw methods while components paint. Some
 * methods lean on others: a toggle button draws its box through drawTickBox, button text takes its
 * size from getTextButtonFont, and section headers derive theirs from getPopupMenuFont. Sizes
 * mostly follow the component's height up to a cap, and several rectangles pass through
 * nonNegative so that tiny components give empty shapes instead of inverted ones.
 */
#include "ui/lookandfeel/QrxSimpleLookAndFeel.h"

#include "ui/lookandfeel/ComboBoxLookSettings.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TriangleFill.h"

namespace
{
// Shared by drawBubble and drawTooltip, so a change here recolours both.
constexpr juce::uint32 tooltipBackground = 0xfffcf9eb;
constexpr juce::uint32 tableHeaderBackground = 0xff424347;

// One row of the default colour table. The braces in colourDefaults and the structured binding in
// the constructor both rely on the order id, then argb.
struct ColourDefault
{
    int id;
    juce::uint32 argb;
};

// The top byte of each value is alpha. The outline entries with alpha 00 are still looked up and
// drawn, but leave no mark until a component or a subclass sets a visible colour for that id.
constexpr ColourDefault colourDefaults[] = {
    { juce::TextButton::textColourOnId, 0xffd3d3d3 },
    { juce::TextButton::textColourOffId, 0xffd3d3d3 },
    { juce::TextButton::buttonColourId, 0xff3c3d41 },
    { juce::TextButton::buttonOnColourId, 0xffc7ced1 },
    { juce::CaretComponent::caretColourId, 0xffd3d3d3 },
    { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
    { juce::TextEditor::highlightedTextColourId, 0xffffffff },
    { juce::TextEditor::highlightColourId, 0xff808080 },
    { juce::TextEditor::outlineColourId, 0x00000000 },
    { juce::TextEditor::shadowColourId, 0x00ffffff },
    { juce::Label::outlineColourId, 0x00000000 },
    { juce::ComboBox::textColourId, 0xff202020 },
    { juce::Label::textColourId, 0xff202020 },
    { juce::AlertWindow::textColourId, 0xffffffff },
    { juce::AlertWindow::backgroundColourId, 0xff2e3034 },
};

// The alert icon of `type` drawn into the square box (x, y, size, size).
void drawAlertIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> box)
{
    // The outline's stroke width, stepped by box width: 2 up to 20 pixels, 3 up to 40, 6 above.
    const float e = box.getWidth() <= 20.0f ? 2.0f : (box.getWidth() <= 40.0f ? 3.0f : 6.0f);
    // The shape is the box less one stroke width on each side, then moved right and down by one
    // more. For the 67-pixel box at 16 that drawAlertBox passes at most, e is 6 and side is 55, so
    // the square runs from 28 to 83 and touches the box's right and bottom edges.
    const float side = std::max (0.0f, std::min (box.getWidth(), box.getHeight()) - 2.0f * e);
    const auto square = juce::Rectangle<float> (side, side).withCentre (box.getCentre()).translated (e, e);

    juce::Path shape;
    juce::String glyph;
    juce::Colour fill;

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        // The rounding of the triangle's corners uses the same width steps as the stroke, but
        // stops at 5.
        const float corner = box.getWidth() <= 20.0f ? 2.0f : (box.getWidth() <= 40.0f ? 3.0f : 5.0f);
        shape.addTriangle (square.getCentreX(), square.getY(), square.getRight(), square.getBottom(), square.getX(),
                           square.getBottom());
        shape = shape.createPathWithRoundedCorners (corner);
        glyph = "!";
        fill = juce::Colour (0xffff5a59);
    }
    else
    {
        // Each type other than WarningIcon lands here, and all but InfoIcon get the question mark.
        // The caller filters out NoIcon beforehand.
        shape.addEllipse (square);
        glyph = type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
        fill = juce::Colour (type == juce::MessageBoxIconType::InfoIcon ? 0xff6ab2c9 : 0xffffa800);
    }

    // The outline goes first because a stroke is centred on the path: the fill then covers its
    // inner half, leaving a dark rim of e / 2 outside the shape.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (shape, juce::PathStrokeType (e));
    g.setColour (fill);
    g.fillPath (shape);

    g.setFont (juce::Font (side * 0.9f, juce::Font::bold));
    // Below 20 pixels a black copy of the glyph, one pixel higher, is laid under the white one to
    // keep the small sign readable.
    if (box.getWidth() < 20.0f)
    {
        g.setColour (juce::Colours::black);
        g.drawText (glyph, square.translated (0.0f, -1.0f), juce::Justification::centred, false);
    }
    g.setColour (juce::Colours::white);
    g.drawText (glyph, square, juce::Justification::centred, false);
}
} // namespace

// findColour asks the button first, so a colour set on a single button wins over the defaults
// installed by the constructor.
juce::Colour buttonTextColour (const juce::Button& button)
{
    return button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                      : juce::TextButton::textColourOffId);
}

// Only the size is clamped; x and y pass through unchanged. A width of -3 becomes 0, which makes
// the rectangle empty.
juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return { x, y, std::max (0.0f, w), std::max (0.0f, h) };
}

QrxSimpleLookAndFeel::QrxSimpleLookAndFeel()
{
    // Text drawn with a plain juce::Font, as in the alert icon, tooltip and progress bar, asks for
    // the default sans-serif face, which this names. Fonts from Fonts::getRoboto choose their own
    // face.
    setDefaultSansSerifTypefaceName ("Arial");

    for (const auto& [id, argb] : colourDefaults)
        setColour (id, juce::Colour (argb));

    Palette::initialiseTheme();
}

// The four directions are 0 up, 1 right, 2 down and, by default, left. Corners are fractions of
// the button's size, so the arrow scales with it: for a 12 x 12 button the up arrow has its tip at
// (6, 2.4) and its base at y 8.4.
void QrxSimpleLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                                int buttonDirection, bool, bool, bool isDown)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (Palette::getColour (16));
    g.fillRect (0, 0, width, height);

    auto arrow = Palette::getColour (17);
    g.setColour (isDown ? arrow.contrasting (0.2f) : arrow);

    switch (buttonDirection)
    {
        case 0: fillTriangle (g, 0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h); break;
        case 1: fillTriangle (g, 0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h); break;
        case 2: fillTriangle (g, 0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h); break;
        default: fillTriangle (g, 0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h); break;
    }
}

void QrxSimpleLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                          bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour (Palette::getColour (16));
    g.fillRect (x, y, width, height);

    // thumbStart is already a position in the bar's own coordinates along its length, so x or y is
    // used only for the other axis.
    const auto thumb = isVertical ? nonNegative ((float) x, (float) thumbStart, (float) width, (float) thumbSize)
                                  : nonNegative ((float) thumbStart, (float) y, (float) thumbSize, (float) height);
    // The gradient runs across the bar's thickness, left to right on a vertical bar and top to
    // bottom on a horizontal one. It starts at the component's origin, not at x and y, so its
    // shading does not move with the thumb.
    const auto end = isVertical ? juce::Point<float> ((float) width, 0.0f) : juce::Point<float> (0.0f, (float) height);
    g.setGradientFill (
        juce::ColourGradient (Palette::getColour (17), 0.0f, 0.0f, Palette::getColour (18), end.x, end.y, false));
    g.fillRoundedRectangle (thumb, 2.0f);
}

// The colour passed in by JUCE is ignored in favour of the button's own id for its toggle state.
// Pressing has no look of its own; only toggling and hovering change the fill.
void QrxSimpleLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool isHighlighted, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId);
    if (isHighlighted)
        colour = colour.brighter (0.1f);

    g.setColour (colour);
    g.fillRoundedRectangle (bounds, 4.0f);
    // This equals the default buttonColourId, so the border of an untoggled button shows only on
    // hover or when the button has another colour. Insetting by half a pixel keeps the one-pixel
    // stroke inside the bounds and on whole pixels.
    g.setColour (juce::Colour (0xff3c3d41));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);
}

// Six tenths of the height, capped at 15, less half a point: a 20-pixel button gets 11.5, and from
// 25 pixels on it stays at 14.5.
juce::Font QrxSimpleLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Fonts::getRoboto (Fonts::Regular, std::min (15.0f, (float) buttonHeight * 0.6f) - 0.5f);
}

void QrxSimpleLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = buttonTextColour (button);
    g.setColour (button.isEnabled() ? colour : colour.darker (0.4f));
    // Goes through the virtual method, so a subclass that overrides getTextButtonFont also changes
    // the text drawn here.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void QrxSimpleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted,
                                             bool isDown)
{
    // A 20-pixel button gives fontSize 15 and tick 16.5, so the tick box is centred with its top
    // at 1.75 and the text starts at 24.
    const float h = (float) button.getHeight();
    const float fontSize = std::min (15.0f, h * 0.75f);
    const float tick = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, (h - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(),
                 isHighlighted, isDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (Fonts::getRoboto (Fonts::Regular, fontSize - 0.5f));
    // This has to follow setColour, which would bring back the colour's own opacity.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Leaves two pixels free at the right, as the text starts at tick + 8 and loses tick + 10 of
    // the width. Nothing is drawn when the button is too narrow for any text.
    const int textWidth = button.getWidth() - (int) tick - 10;
    if (textWidth > 0 && tick > 0.0f)
        g.drawFittedText (button.getButtonText(), (int) tick + 8, 0, textWidth, button.getHeight(),
                          juce::Justification::centredLeft, 10);
}

void QrxSimpleLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                        bool ticked, bool isEnabled, bool, bool)
{
    // Truncating to whole pixels and adding a half puts the one-pixel outline on the pixel grid.
    // With drawToggleButton's x 4, y 1.75 and size 16.5, the box starts at (4.5, 2.5) and is 13
    // wide and high.
    const auto box = nonNegative ((float) (int) x + 0.5f, (float) (int) y + 1.5f, (float) ((int) w - 3),
                                  (float) ((int) h - 3));
    g.setColour (juce::Colour (0xff959595));
    g.drawRoundedRectangle (box, std::min (2.0f, std::min (box.getWidth(), box.getHeight()) * 0.5f), 1.0f);

    if (! ticked)
        return;

    // The tick is laid out in a unit square, scaled to w x h and only then moved, so the offset
    // itself is not scaled. It is larger than the box on purpose of its geometry: at x 4 and w
    // 16.5 its right end reaches 19.5, while the box ends at 17.5.
    juce::Path tick;
    tick.startNewSubPath (6.0f / 19.0f, 9.0f / 19.0f);
    tick.lineTo (0.5f, 23.0f / 38.0f);
    tick.lineTo (1.0f, 1.0f / 19.0f);
    tick.applyTransform (juce::AffineTransform::scale (w, h).translated (x - 1.0f, y));
    g.setColour (juce::Colour (isEnabled ? 0xffb60000 : 0xff808080));
    g.strokePath (tick, juce::PathStrokeType (3.0f));
}

void QrxSimpleLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // Focus in a child of the editor counts too. A read-only editor keeps the ordinary outline
    // even while focused, as it takes no typing.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (
        editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

// The tip position is ignored, so the bubble is a plain rectangle without an arrow.
void QrxSimpleLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                       const juce::Rectangle<float>& body)
{
    g.setColour (juce::Colour (tooltipBackground));
    g.fillRect (body);
    g.setColour (juce::Colours::black);
    g.drawRect (body, 1.0f);
}

void QrxSimpleLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                         const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto bounds = alert.getLocalBounds();
    g.fillAll (juce::Colour (0xff222327));

    // Buttons get a darker strip below the panel. In an alert 200 high the panel ends at 154 with
    // buttons and at 198 without, where it leaves an even two-pixel rim.
    const int margin = alert.getNumButtons() > 0 ? 48 : 4;
    g.setColour (juce::Colour (0xff2e3034));
    g.fillRoundedRectangle (
        nonNegative (2.0f, 2.0f, (float) bounds.getWidth() - 4.0f, (float) (bounds.getHeight() - margin)), 2.0f);

    auto text = textArea;
    const auto type = alert.getAlertType();

    if (type != juce::MessageBoxIconType::NoIcon)
    {
        // The icon shrinks with the window, and also with the text when extra components or more
        // than two buttons need the space: a text area 10 high limits it to 60.
        int size = std::min (67, alert.getHeight() + 17);
        if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
            size = std::min (size, textArea.getHeight() + 50);

        drawAlertIcon (g, type, juce::Rectangle<float> (16.0f, 16.0f, (float) size, (float) size));
        // Moves the text clear of the icon and takes the same 90 pixels off its width, so the
        // right edge stays in place as long as the area is at least 90 wide.
        text.setX (text.getX() + 90);
        text.setWidth (std::max (0, text.getWidth() - 90));
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    layout.draw (g, text.toFloat());

    // Drawn last so that the background and panel cannot cover the frame.
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (bounds, 1);
}

juce::Font QrxSimpleLookAndFeel::getAlertWindowTitleFont()
{
    return Fonts::getRoboto (Fonts::Bold, 21.5f);
}

juce::Font QrxSimpleLookAndFeel::getAlertWindowMessageFont()
{
    return Fonts::getRoboto (Fonts::Regular, 14.5f);
}

juce::Font QrxSimpleLookAndFeel::getAlertWindowFont()
{
    return Fonts::getRoboto (Fonts::Regular, 11.5f);
}

void QrxSimpleLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void QrxSimpleLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The highlight is painted first, beneath the item, and the base class is then told the item
    // is not highlighted. Passing the real flag would let it paint its own highlight over this one
    // and switch the text colour.
    if (isHighlighted && ! isSeparator)
    {
        g.setColour (Palette::getColour (48));
        g.fillRect (area);
    }

    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, false, isTicked, hasSubMenu, text,
                                             shortcutKeyText, icon, textColour);
}

void QrxSimpleLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       const juce::String& sectionName)
{
    // Keeps the popup font's face and weight and changes only its height, so an override of
    // getPopupMenuFont carries over to the headers.
    g.setFont (getPopupMenuFont().withHeight (13.0f));
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawFittedText (sectionName, area.getX() + 4, area.getY(), area.getWidth() - 16, area.getHeight(),
                      juce::Justification::bottomLeft, 1);
}

juce::Font QrxSimpleLookAndFeel::getPopupMenuFont()
{
    return Fonts::getRoboto (Fonts::Bold, 14.5f);
}

void QrxSimpleLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    g.setColour (Palette::getColour (1));
    g.fillRect (0, 0, width, height);
}

void QrxSimpleLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int, const juce::String& text,
                                            bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& bar)
{
    // A disabled bar never shows the hover or open state, and its text is drawn at half opacity
    // below.
    if (bar.isEnabled() && (isMenuOpen || isMouseOverItem))
    {
        g.setColour (Palette::getColour (1).darker (0.15f));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::black.withAlpha (bar.isEnabled() ? 1.0f : 0.5f));
    g.setFont (Fonts::getRoboto (Fonts::Regular, 12.5f));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

juce::Font QrxSimpleLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return Fonts::getRoboto (Fonts::Bold, 11.5f);
}

juce::Font QrxSimpleLookAndFeel::getLabelFont (juce::Label& label)
{
    // A side effect of asking for the font: the label is switched to painting from a cached image.
    // The font is the same for all labels, and one set on the label itself is not consulted.
    label.setBufferedToImage (true);
    return Fonts::getRoboto (Fonts::Regular, 14.5f);
}

void QrxSimpleLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                       float, float, const juce::Slider::SliderStyle style, juce::Slider&)
{
    g.setColour (juce::Colours::black);
    g.fillRect (x, y, width, height);

    juce::Path wedge;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    // A vertical slider's wedge is full width at the top and narrows to a point at the bottom
    // right. All other styles get one that rises from the bottom left to full height at the right.
    if (style == juce::Slider::LinearVertical)
        wedge.addTriangle (fx, fy, fx + fw, fy, fx + fw, fy + fh);
    else
        wedge.addTriangle (fx, fy + fh, fx + fw, fy, fx + fw, fy + fh);

    g.setColour (Palette::getColour (16));
    g.fillPath (wedge);
}

void QrxSimpleLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float, float, const juce::Slider::SliderStyle style, juce::Slider&)
{
    g.setColour (Palette::getColour (17));
    // The thumb is a small pointer at the track's edge, 8 pixels along it and 6 across, with its
    // tip exactly at sliderPos. It points right on a vertical slider and down on the others.
    if (style == juce::Slider::LinearVertical)
        fillTriangle (g, (float) x, sliderPos - 4.0f, (float) x + 6.0f, sliderPos, (float) x, sliderPos + 4.0f);
    else
        fillTriangle (g, sliderPos - 4.0f, (float) y, sliderPos + 4.0f, (float) y, sliderPos, (float) y + 6.0f);
    (void) width;
    (void) height;
}

void QrxSimpleLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    g.setColour (juce::Colour (0xffa0a0a0));
    // Fills the lower-right half of the corner: at 16 x 16 the points are (5, 14), (14, 5) and
    // (14, 14).
    fillTriangle (g, 5.0f, (float) h - 2.0f, (float) w - 2.0f, 5.0f, (float) w - 2.0f, (float) h - 2.0f);
}

void QrxSimpleLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (juce::Colour (tooltipBackground));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colours::black);
    // The font follows the tooltip's height, 14 for a height of 20, and the text is fitted onto
    // one line.
    g.setFont (juce::Font ((float) height * 0.7f));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

void QrxSimpleLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setColour (juce::Colour (tableHeaderBackground));
    g.fillRect (header.getLocalBounds());
}

// Coordinates are local to the column, so its left edge is 0. The header background shows through
// unless the mouse is over it, and the column flags are ignored, so no sort arrow appears.
void QrxSimpleLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                                  const juce::String& columnName, int, int width, int height,
                                                  bool isMouseOver, bool, int)
{
    if (isMouseOver)
    {
        g.setColour (juce::Colour (tableHeaderBackground).brighter (0.3f));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::white);
    g.setFont (Fonts::getRoboto (Fonts::Bold, 12.5f));
    g.drawText (columnName, 1, 0, width, height, juce::Justification::centredLeft, true);
}

void QrxSimpleLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                            double progress, const juce::String& textToShow)
{
    g.fillAll (Palette::getColour (46));

    const auto base = juce::Colour (0xff2288ff);
    // Builds a vertical two-tone gradient. The stops at 0.5 and 0.501 are nearly on top of each
    // other, which gives a hard edge halfway down instead of a smooth blend.
    auto gradientFor = [&] (float top)
    {
        juce::ColourGradient gradient (base.brighter (0.4f), 0.0f, top, base, 0.0f, (float) height, false);
        gradient.addColour (0.5, base.brighter (0.2f));
        gradient.addColour (0.501, base);
        return gradient;
    };

    // A value from 0 up to but not including 1 fills that share of the inner width: 0.25 of a bar
    // 102 wide is 25 pixels. Other values, including 1 itself, take the moving stripes.
    if (progress >= 0.0 && progress < 1.0)
    {
        g.setGradientFill (gradientFor (0.0f));
        const float w = (float) (width - 2);
        g.fillRect (nonNegative (1.0f, 1.0f, std::min (w, w * (float) progress), (float) height - 2.0f));
    }
    else if (width > 2 && height > 2)
    {
        // The inner scope ends the Graphics on the image before the image serves as a fill, so its
        // drawing is complete by then.
        juce::Image bar (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics barGraphics (bar);
            barGraphics.setGradientFill (gradientFor (0.0f));
            barGraphics.fillRect (1, 1, width - 2, height - 2);
        }

        const float h = (float) height;
        juce::Path stripes;
        // The phase comes from the clock, not from stored state, so the stripes move only as the
        // bar is repainted. They shift left one pixel per 15 ms; at height 20 the pattern repeats
        // every 300 ms. The size check above keeps the divisor from being zero.
        const int offset = (int) ((juce::Time::getMillisecondCounter() / 15) % (juce::uint32) height);
        // One slanted stripe starts every h pixels and is half as wide. Its bottom lies h / 2
        // further left than its top, so the loop runs past the width to cover the lower right
        // corner.
        for (float x = (float) -offset; x < (float) (width + height); x += h)
            stripes.addQuadrilateral (x, 0.0f, x + h * 0.5f, 0.0f, x, h, x - h * 0.5f, h);

        g.setTiledImageFill (bar, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    // Text accompanies both a partial fill and a negative, indeterminate value, but is dropped
    // once progress reaches 1.
    if (progress < 1.0 && textToShow.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ((float) height * 0.6f, juce::Font::bold));
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void QrxSimpleLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int, bool, bool isMouseOver,
                                                            bool isMouseDragging)
{
    g.fillAll (Palette::getColour (105));
    // Hovering and dragging look the same. The accent is a two-pixel line along the top edge
    // whichever way the bar is oriented.
    g.setColour (Palette::getColour (isMouseOver || isMouseDragging ? 106 : 95));
    g.fillRect (0, 0, w, 2);
}

// JUCE's ComboBox takes ownership of the returned label, so it must be a new one for each call and
// must not be deleted or shared elsewhere.
juce::Label* QrxSimpleLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    return createRestrictedComboBoxLabel (box);
}
