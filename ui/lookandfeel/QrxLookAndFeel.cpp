/*
 * Paints the mouse-driven widgets: buttons, menus, combo boxes, labels, sliders, window title
 * bars, property panels, toolbars and a level meter. JUCE calls these methods while it lays out or
 * paints a component, and they take their colours from the component, from numbered palette
 * entries or from fixed values. The drawing methods keep nothing between calls; the folder image
 * is the one thing built on demand and stored. Some methods depend on each other's choices, such
 * as the combo box arrow and the room left for it beside the text.
 */
#include "ui/lookandfeel/QrxLookAndFeel.h"

#include "ui/lookandfeel/ComboBoxLookSettings.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/ImageTextButton.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/ResourceIO.h"
#include "ui/lookandfeel/TriangleFill.h"

namespace
{
// A 15 x 15 close-button face: a cross on a rounded square.
juce::Image closeButtonImage (juce::Colour square, juce::Colour cross)
{
    // The last argument clears the image, so the corners outside the rounded square stay
    // transparent.
    juce::Image image (juce::Image::ARGB, 15, 15, true);
    juce::Graphics g (image);
    g.setColour (square);
    g.fillRoundedRectangle (0.0f, 0.0f, 15.0f, 15.0f, 3.0f);
    g.setColour (cross);
    // Both strokes cross at 7.5, the middle of the 15 pixels.
    g.drawLine (4.5f, 4.5f, 10.5f, 10.5f, 1.5f);
    g.drawLine (10.5f, 4.5f, 4.5f, 10.5f, 1.5f);
    return image;
}

// The 17 x 13 white folder silhouette of the file browser.
juce::Image folderSilhouette()
{
    juce::Image image (juce::Image::ARGB, 17, 13, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (0.0f, 0.0f, 7.0f, 4.0f, 1.0f);
    // The body starts at row 2 while the tab reaches to row 4, so the two overlap and read as one
    // shape.
    g.fillRoundedRectangle (0.0f, 2.0f, 17.0f, 11.0f, 1.5f);
    return image;
}

juce::Colour labelAlpha (juce::Colour colour, const juce::Component& c)
{
    // Scales the alpha the colour already has, so a transparent colour stays transparent in both
    // states.
    return colour.withMultipliedAlpha (c.isEnabled() ? 1.0f : 0.5f);
}
} // namespace

// Turns a failed lookup into a null image, so that paint code can test isValid() and draw a
// substitute instead of letting the exception escape. Exceptions not derived from std::exception
// still pass through.
juce::Image lookImageOrNull (const juce::String& name)
{
    try
    {
        return ResourceIO::getInstance().getImage (name);
    }
    catch (const std::exception&)
    {
        return {};
    }
}

// Replaces the middle of a text with a single dot. The start gets at most half of the width left
// beside the dot, and the end gets whatever then remains. With an area of 100 and a dot of 4, half
// is 48; a start 45 wide leaves about 51 for the end. An area too narrow for the dot still yields
// the dot alone.
juce::String shortenInTheMiddle (const juce::String& text, const juce::Font& font, int areaWidth)
{
    const float dotWidth = font.getStringWidthFloat (".");
    const float half = ((float) areaWidth - dotWidth) * 0.5f;

    int prefixLength = 0;
    while (prefixLength < text.length() && font.getStringWidthFloat (text.substring (0, prefixLength + 1)) <= half)
        ++prefixLength;

    const auto head = text.substring (0, prefixLength) + ".";
    const float room = (float) areaWidth - font.getStringWidthFloat (head);

    int suffixLength = 0;
    // The length limit keeps the end from reaching back into characters the start has already
    // taken.
    while (suffixLength < text.length() - prefixLength
           && font.getStringWidthFloat (text.substring (text.length() - suffixLength - 1)) <= room)
        ++suffixLength;

    return head + text.substring (text.length() - suffixLength);
}

QrxLookAndFeel::QrxLookAndFeel()
{
    // A see-through menu background lets the corners outside the rounded shape of
    // drawPopupMenuBackground show what lies behind the menu.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00000000));
}

QrxLookAndFeel::~QrxLookAndFeel() = default;

void QrxLookAndFeel::drawPopupMenuTickMark (juce::Graphics& g, const juce::Font& itemFont, juce::Rectangle<int> itemArea)
{
    const auto image = lookImageOrNull ("shared/combo-check");

    if (image.isValid())
    {
        // The last argument uses the icon as a mask for the current colour, so the tick matches
        // the item text set by the caller.
        g.drawImageAt (image, (int) itemFont.getAscent(), (itemArea.getHeight() - image.getHeight()) / 2, true);
        return;
    }

    // Without the icon file, JUCE's own tick shape in the same place.
    const float side = (float) itemArea.getHeight() * 0.5f;
    // The box is half the item's height and centred: a 24-pixel item gets a 12-pixel tick starting
    // at 6.
    const auto box = juce::Rectangle<float> ((float) (int) itemFont.getAscent(),
                                             ((float) itemArea.getHeight() - side) * 0.5f, side, side);
    const auto tick = getTickShape (1.0f);
    g.fillPath (tick, tick.getTransformToScaleToFit (box, true));
}

void QrxLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                    bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour (Palette::getColour (16));
    // The thumb is inset by 2 pixels across the bar and by 4 at each end. A thumb shorter than 8
    // pixels would give a negative length, hence nonNegative.
    const auto thumb = isVertical ? nonNegative ((float) x + 2.0f, (float) thumbStart + 4.0f, (float) width - 4.0f,
                                                 (float) thumbSize - 8.0f)
                                  : nonNegative ((float) thumbStart + 4.0f, (float) y + 2.0f, (float) thumbSize - 8.0f,
                                                 (float) height - 4.0f);
    g.fillRoundedRectangle (thumb, 2.0f);
}

void QrxLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool isHighlighted, bool isDown)
{
    const auto base = buttonTextColour (button).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    const auto bounds = button.getLocalBounds().toFloat();

    // Pressed and toggled on look the same: a solid fill with neither outline nor hover effect.
    if (isDown || button.getToggleState())
    {
        g.setColour (base);
        g.fillRoundedRectangle (bounds, 3.0f);
        return;
    }

    g.setColour (base);
    // A 1.5-pixel stroke is centred on its path, so an inset of 0.75 keeps it from being clipped
    // at the button's edge.
    g.drawRoundedRectangle (
        nonNegative (bounds.getX() + 0.75f, bounds.getY() + 0.75f, bounds.getWidth() - 1.5f, bounds.getHeight() - 1.5f),
        3.0f, 1.5f);

    if (isHighlighted)
    {
        // Hovering adds a faint wash of the same colour, which leaves the outline and the text
        // readable.
        g.setColour (base.withMultipliedAlpha (0.1f));
        g.fillRoundedRectangle (bounds, 3.0f);
    }
}

void QrxLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    // A pressed button is filled with its text colour, so the label takes a fixed grey instead of
    // vanishing into the fill.
    const auto colour = isDown ? juce::Colour (0xff555555) : buttonTextColour (button);
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred,
                      2);
}

// ---- popup menus -----------------------------------------------------------------------------------------

void QrxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (Palette::getColour (72));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colours::black);
    // The half-pixel offsets put this line on the outermost pixel row and the next one, at 1.5,
    // directly inside it.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
    g.setColour (Palette::getColour (156));
    g.drawRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, 3.0f, 1.0f);
}

// The highlight and the separator use the area's position, while icon, texts and arrow are placed
// from 0, 0 with its size alone, so the area has to start at the origin. The item's own text
// colour, the unnamed last argument, is ignored.
void QrxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        const float y = (float) area.getY() + (float) area.getHeight() / 2.0f;
        g.setColour (Palette::getColour (156));
        g.drawLine (2.0f, y, (float) (area.getRight() - 2), y);
        return;
    }

    auto textColour = juce::Colours::white;

    if (isHighlighted)
    {
        g.setColour (Palette::getColour (155));
        g.fillRect (nonNegative ((float) area.getX() + 2.0f, (float) area.getY() + 1.0f, (float) area.getWidth() - 4.0f,
                                 (float) area.getHeight() - 2.0f));
        // The highlight bar (id 155) is light, so its text switches from white to the dark id 154.
        textColour = Palette::getColour (154);
    }

    g.setColour (textColour);
    // Has to follow setColour, which would replace the opacity.
    if (! isActive)
        g.setOpacity (0.3f);

    const auto font = getPopupMenuFont();
    g.setFont (font);

    const int h = area.getHeight();
    const int w = area.getWidth();
    // The text starts after this column whether or not there is an icon, so items line up. A
    // height of 25 gives a column of 31 and an icon box of 27 x 23.
    const int iconColumn = h * 5 / 4;

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (2, 1, iconColumn - 4, h - 2).toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          isActive ? 1.0f : 0.3f);

    // Drawn with the colour and opacity set above, so a ticked item that is inactive gets a faint
    // tick as well.
    if (isTicked)
        drawPopupMenuTickMark (g, font, area);

    g.drawFittedText (text, iconColumn, 0, w - iconColumn - 4, h, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is smaller and darker than the item text and ends 8 pixels before the right
        // edge.
        g.setFont (font.withHeight (font.getHeight() * 0.8f));
        g.setColour (textColour.darker (0.4f).withMultipliedAlpha (isActive ? 1.0f : 0.3f));
        g.drawText (shortcutKeyText, iconColumn, 0, w - iconColumn - 8, h, juce::Justification::centredRight, true);
        // Restores the item's colour for the submenu arrow below.
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.3f));
    }

    if (hasSubMenu)
    {
        // With width 200, height 25 and an ascent of 14, the arrow is 8.4 high, starts at x = 185
        // and has its tip near 190.
        const float a = font.getAscent() * 0.6f;
        const float x0 = (float) w - (float) h * 0.6f;
        const float mid = (float) h / 2.0f;
        fillTriangle (g, x0, mid - a / 2.0f, x0, mid + a / 2.0f, x0 + 0.6f * a, mid);
    }
}

juce::Font QrxLookAndFeel::getPopupMenuFont()
{
    return Fonts::getRoboto (Fonts::Regular, 15.0f);
}

void QrxLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    g.setColour (Palette::getColour (72));
    // Leaves a rim of 2 pixels so that the menu's two border lines stay visible.
    g.fillRect (2, 2, width - 4, height - 4);

    const float w = (float) width, h = (float) height;
    g.setColour (Palette::getColour (155));
    // At a height of 20 the triangle spans y = 6 to 12, with its tip at 6 for up and at 12 for
    // down.
    if (isScrollUpArrow)
        fillTriangle (g, w / 2 - 0.3f * h, 0.6f * h, w / 2 + 0.3f * h, 0.6f * h, w / 2, 0.3f * h);
    else
        fillTriangle (g, w / 2 - 0.3f * h, 0.3f * h, w / 2 + 0.3f * h, 0.3f * h, w / 2, 0.6f * h);
}

// ---- combo boxes and labels ------------------------------------------------------------------------------

void QrxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // A box that does not implement the settings interface gets the standard style.
    const auto* settings = dynamic_cast<const ComboBoxLookSettings*> (&box);
    const int style = settings != nullptr ? settings->getLookStyle() : ComboBoxLookSettings::standard;
    const auto bounds = box.getLocalBounds().toFloat();
    auto arrowColour = box.findColour (juce::ComboBox::arrowColourId);

    switch (style)
    {
        case ComboBoxLookSettings::standard:
            g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
            g.fillRoundedRectangle (bounds, 2.0f);
            // A colour word of exactly zero means no arrow. positionComboBoxText makes the same
            // test before it reserves room, so the two must change together.
            if (arrowColour.getARGB() == 0)
                return;
            // Only the standard style dims its arrow when the box is disabled.
            arrowColour = arrowColour.withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f);
            break;

        case ComboBoxLookSettings::simple:
            g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
            g.fillRoundedRectangle (bounds, 2.0f);
            break;

        case ComboBoxLookSettings::outlined:
            // This style has no fill, and its frame takes the label outline colour, not a combo
            // box one.
            g.setColour (box.findColour (juce::Label::outlineColourId));
            g.drawRect (box.getLocalBounds(), 1);
            break;

        // An unknown style paints nothing at all.
        default: return;
    }

    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    // A box 100 wide and 20 high has its arrow at x = 90, y = 7. Boxes of 34 pixels or less lose
    // the extra pixel of right margin.
    const auto arrowArea = juce::Rectangle<float> ((float) (width - 9 - (width > 34 ? 1 : 0)),
                                                   (float) ((height - 5) / 2), 7.0f, 5.0f);
    g.setColour (arrowColour);
    g.fillPath (arrow, arrow.getTransformToScaleToFit (arrowArea, false));
}

juce::Font QrxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    // The point height replaces the pixel height given first, so 13 is a point size here and the
    // pixel height follows from the typeface's metrics.
    return Fonts::getRoboto (Fonts::Regular, 13.0f).withPointHeight (13.0f);
}

void QrxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    auto bounds = box.getLocalBounds();

    // Keeps the text clear of the arrow: a box 100 wide leaves 91. Boxes of 32 pixels or less keep
    // their full width for the text.
    if (box.getWidth() > 32 && box.findColour (juce::ComboBox::arrowColourId).getARGB() != 0)
        bounds.setWidth (bounds.getWidth() - std::min (bounds.getWidth(), 9));

    label.setFont (getComboBoxFont (box));

    // Runs after the default font is set, so that a box with its own settings overrides it.
    if (const auto* settings = dynamic_cast<const ComboBoxLookSettings*> (&box))
    {
        label.setColour (juce::Label::textColourId, settings->getLookTextColour());
        label.setColour (juce::Label::backgroundColourId, box.findColour (juce::ComboBox::backgroundColourId));
        label.setFont (settings->getLookFont());

        const int inset = settings->getTextInset();
        // The inset applies to both sides: 91 pixels with an inset of 4 leave 83. A large inset
        // ends at zero width, not below.
        bounds = { bounds.getX() + inset, bounds.getY(), std::max (0, bounds.getWidth() - 2 * inset),
                   std::max (0, bounds.getHeight()) };
    }

    label.setBounds (bounds);
}

juce::PopupMenu::Options QrxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return QrxSimpleLookAndFeel::getOptionsForComboBoxPopupMenu (box, label).withStandardItemHeight (25);
}

void QrxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (label.findColour (juce::Label::outlineColourId));
    g.drawRoundedRectangle (nonNegative (0.5f, 0.5f, bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f), 2.0f, 1.0f);

    // During editing the text editor shows the text, and drawing it here too would double it.
    if (label.isBeingEdited())
        return;

    g.setColour (labelAlpha (label.findColour (juce::Label::textColourId), label));

    const auto border = label.getBorderSize();
    // This border is JUCE's default for a label and is taken as not set, so it is replaced by 2
    // pixels at each side: a label 60 wide has 56 for text. A label given these same numbers on
    // purpose is treated alike.
    const auto area = border == juce::BorderSize<int> (1, 5, 1, 5)
                          ? juce::Rectangle<int> (2, 0, std::max (0, label.getWidth() - 4), label.getHeight())
                          : border.subtractedFrom (label.getLocalBounds());

    const auto font = label.getFont();
    const auto justification = label.getJustificationType();
    const auto& text = label.getText();
    g.setFont (font);

    const bool leftJustified = justification == juce::Justification::left
                               || justification == juce::Justification::centredLeft;

    // Only left-aligned text that is too wide for an area of at least 33 pixels is cut in the
    // middle. Other text may wrap onto as many whole lines as fit, at least one: a height of 30
    // with a 13-pixel font allows two. The scale of 1.0 keeps letters from being squeezed.
    if (area.getWidth() >= 33 && leftJustified && font.getStringWidthFloat (text) > (float) area.getWidth())
        g.drawText (shortenInTheMiddle (text, font, area.getWidth()), area, justification, false);
    else
        g.drawFittedText (text, area, justification, std::max (1, (int) ((float) area.getHeight() / font.getHeight())),
                          1.0f);

    // An editable label gets a square frame on top of the rounded outline, dimmed while it is
    // disabled.
    if (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick())
    {
        g.setColour (labelAlpha (label.findColour (juce::Label::outlineColourId), label));
        g.drawRect (label.getLocalBounds(), 1);
    }
}

// ---- sliders ---------------------------------------------------------------------------------------------

void QrxLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // The order matters: the background covers the whole area, and the thumb line has to lie on
    // top of the track.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    // A horizontal track fills from the left up to the position, a vertical one from the position
    // down to the bottom. With x and y at 0, a height of 100 and a position of 30, the vertical
    // fill runs from 31 to 99.
    if (slider.isHorizontal())
        g.fillRect (nonNegative ((float) x + 1.0f, (float) y + 1.0f, sliderPos - 2.0f, (float) height - 2.0f));
    else
        g.fillRect (nonNegative ((float) x + 1.0f, (float) y + sliderPos + 1.0f, (float) width - 2.0f,
                                 (float) height - sliderPos - 2.0f));

    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void QrxLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                                 float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (x, y, width, height);
}

void QrxLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width, int height, float sliderPos, float,
                                            float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Cutting the fraction keeps the line on whole coordinates while the value moves: 30.7 gives
    // 29.
    const float p = (float) ((int) sliderPos - 1);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    if (slider.isHorizontal())
        g.drawLine (p, 2.0f, p, (float) height);
    else
        g.drawLine (2.0f, p, (float) width, p);
}

// The slider that asks for the label takes ownership of it, so it is returned as a plain new
// object.
juce::Label* QrxLookAndFeel::createSliderTextBox (juce::Slider&)
{
    auto* label = new juce::Label ("sliderLabel", {});
    label->setFont (Fonts::getRoboto (Fonts::SemiBold, 10.0f).withPointHeight (10.0f));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    // The editing colours repeat the normal ones, so the box does not change its look when a value
    // is typed.
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    label->setJustificationType (juce::Justification::right);
    return label;
}

// ---- windows ---------------------------------------------------------------------------------------------

void QrxLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                 bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    const bool isActive = window.isActiveWindow();
    const juce::Font font ((float) h * 0.65f, juce::Font::bold);
    g.setFont (font);

    int textW = font.getStringWidth (window.getName());
    int iconW = 0;
    int iconH = 0;

    // The height test also protects the division below from an empty icon.
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = (int) font.getHeight();
        // The icon is scaled to the font height, with 4 pixels added as a gap: a square icon in a
        // 20-pixel bar is 13 high and takes 17.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    // From here textW covers icon and title together and cannot exceed the title space, so the
    // shift to the left below never passes titleSpaceX.
    textW = std::min (titleSpaceW, textW + iconW);
    const int centred = (w - textW) / 2;
    // Centres on the whole bar, not on the title space, unless that would start before the space
    // does.
    int textX = drawTitleTextOnLeft || titleSpaceX >= centred ? titleSpaceX : centred;

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr && iconW > 0)
    {
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        // Hands the icon's share back, so that the title starts after it and keeps the same right
        // edge.
        textX += iconW;
        textW -= iconW;
    }

    if (window.isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (isColourSpecified (juce::DocumentWindow::textColourId)
                         ? findColour (juce::DocumentWindow::textColourId)
                         : juce::Colours::black);
    else
        g.setColour (window.getBackgroundColour().contrasting (isActive ? 0.7f : 0.4f));

    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

juce::Button* QrxLookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return QrxSimpleLookAndFeel::createDocumentWindowButton (buttonType);

    const auto normal = closeButtonImage (juce::Colour (0xff46484f), juce::Colour (0xffe6e7e8));
    const auto dim = closeButtonImage (juce::Colour (0xff2d2f34), juce::Colour (0xff8a8c90));
    // ImageTextButton shows its second picture at rest and under the mouse, so the dim face is the
    // usual one and the brighter face appears while the button is pressed. The button copies both
    // images, and the caller takes ownership of it.
    return new ImageTextButton ({}, 0, &normal, &dim, {});
}

void QrxLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                    int titleBarH, juce::Button* minimiseButton,
                                                    juce::Button* maximiseButton, juce::Button* closeButton,
                                                    bool positionTitleBarButtonsOnLeft)
{
    // Centres the 15-pixel buttons: a bar 24 high puts them 4 pixels below its top.
    const int y = titleBarY + ((titleBarH - 15) >> 1);
    auto place = [y] (juce::Button* b, int x)
    {
        if (b != nullptr)
            b->setBounds (x, y, 15, 15);
    };

    if (positionTitleBarButtonsOnLeft)
    {
        const int left = titleBarX;
        place (closeButton, left + 4);
        // From the left the order is close, minimise, maximise at 4, 19 and 34. A button that does
        // not exist leaves no gap, as the next one moves up.
        int x = closeButton != nullptr ? left + 19 : left + 4;
        if (minimiseButton != nullptr)
        {
            place (minimiseButton, x);
            x += 15;
        }
        place (maximiseButton, x);
        return;
    }

    const int right = titleBarX + titleBarW;
    place (closeButton, right - 18);
    // From the right, with the edge at 300, close sits at 282, maximise at 264 and minimise at
    // 249. Close keeps a gap of 3 pixels to its neighbour, while the other two touch.
    int x = closeButton != nullptr ? right - 36 : right - 18;
    if (maximiseButton != nullptr)
    {
        place (maximiseButton, x);
        x -= 15;
    }
    place (minimiseButton, x);
}

void QrxLookAndFeel::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                     int width, int height)
{
    // A header 20 high gets a 15-pixel box with a margin of 2.5, and its title starts at 22.
    const float s = (float) height * 0.75f;
    const float m = ((float) height - s) / 2.0f;
    drawTreeviewPlusMinusBox (g, { m, m, s, s }, juce::Colours::white, isOpen, false);

    const int x = height + 2;
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float) height * 0.7f, juce::Font::bold));
    g.drawText (name, x, 0, width - x - 4, height, juce::Justification::centredLeft, true);
}

void QrxLookAndFeel::drawPropertyComponentLabel (juce::Graphics& g, int, int height, juce::PropertyComponent& component)
{
    g.setColour (juce::Colours::white.withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
    // The cap at 24 stops tall rows from enlarging the font beyond 15.6.
    g.setFont (juce::Font ((float) std::min (height, 24) * 0.65f));
    const auto content = getPropertyComponentContentPosition (component);
    // The name may use two lines and ends 2 pixels before the property's content.
    g.drawFittedText (component.getName(), 3, content.getY(), content.getX() - 5, content.getHeight(),
                      juce::Justification::centredLeft, 2);
}

void QrxLookAndFeel::paintToolbarBackground (juce::Graphics& g, int width, int height, juce::Toolbar& toolbar)
{
    auto colour = toolbar.findColour (juce::Toolbar::backgroundColourId);
    // A toolbar with this name gets id 75 whatever its own colour says. For others, id 1 steps in
    // only when the colour word is exactly zero.
    if (toolbar.getName() == "VTlbr")
        colour = Palette::getColour (75);
    else if (colour.getARGB() == 0)
        colour = Palette::getColour (1);

    g.setColour (colour);
    g.fillRect (0, 0, width, height);
}

void QrxLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 3.0f);

    constexpr int segments = 14;
    // A width of 146 gives steps of 10, each with a block 8 wide and a pixel free on both sides.
    const float f = (float) (width - 6) / (float) segments;
    // A level of 0.5 lights 7 of the 14 segments. The last one, the red one, needs about 0.965.
    // Levels above 1 light the full row and negative ones light none.
    const int lit = juce::roundToInt (level * (float) segments);

    for (int i = 0; i < segments; ++i)
    {
        const auto colour = i >= lit ? juce::Colour (0xff555555)
                                     : juce::Colour (i < segments - 1 ? 0xff32ff00 : 0xffff0000);
        g.setColour (colour);
        g.fillRect (3.0f + (float) i * f + 0.1f * f, 3.0f, 0.8f * f, (float) height - 6.0f);
    }
}

// ---- file browser ----------------------------------------------------------------------------------------

const juce::Drawable* QrxLookAndFeel::getDefaultFolderImage()
{
    // Built on the first request and kept. The caller gets a pointer it must not delete, valid as
    // long as this look-and-feel exists.
    if (defaultFolderImage == nullptr)
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (folderSilhouette());
        defaultFolderImage = std::move (drawable);
    }

    return defaultFolderImage.get();
}
