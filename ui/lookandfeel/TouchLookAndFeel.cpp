/*
 * Paints JUCE's stock widgets in a flat touch style, with colours from TouchColours and Palette
 * and text set through Fonts. JUCE calls the overrides while it paints or lays out a widget; they
 * work from their arguments and store nothing in the object between calls. Some methods feed
 * others: the popup menu font serves both measuring and drawing an item, so a change to it keeps
 * the two in step. State that outlives a call is the single instance pointer and the two cached
 * tree box images, neither of which is guarded by a lock.
 */
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TouchColours.h"

namespace
{
TouchLookAndFeel* instance = nullptr;

namespace C = TouchColours;

// The tree view's open and closed box images: drawn here once, used as masks.
juce::Image treeBoxImage (bool open)
{
    const auto build = [] (bool isOpen)
    {
        // The two states differ in size as well as shape, so callers must read the size from the
        // image they get.
        const int size = isOpen ? 24 : 14;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);

        if (isOpen)
        {
            g.fillRect (0, 0, 24, 24);
            g.setColour (juce::Colours::transparentBlack);
            // Clearing cuts a real hole in the alpha channel, which painting with a transparent
            // colour would not do. The slot is centred: columns 5 to 18 of 24 leave 5 on each
            // side, and rows 11 and 12 leave 11 above and below.
            image.clear ({ 5, 11, 14, 2 });
        }
        else
        {
            // Two bars, each 2 pixels thick and crossing at 6 to 7 of 14, form a centred plus sign
            // on a transparent ground.
            g.fillRect (0, 6, 14, 2);
            g.fillRect (6, 0, 2, 14);
        }

        return image;
    };

    // Function statics, so both images are built on the first call, whichever state is asked for,
    // and kept until the process ends.
    static const juce::Image openImage = build (true), closedImage = build (false);
    return open ? openImage : closedImage;
}

// Roboto must match exactly, while Titillium needs only the prefix, so "Titillium Web" passes too.
// The match is case-sensitive.
bool isEmbeddedFamily (const juce::String& name)
{
    return name == "Roboto" || name.startsWith ("Titillium");
}
} // namespace

TouchLookAndFeel::TouchLookAndFeel()
{
    gradient.addColour (0.0, C::LookAndFeelColours::gradientStart);
    gradient.addColour (1.0, C::LookAndFeelColours::gradientEnd);
}

TouchLookAndFeel::~TouchLookAndFeel()
{
    // The constructor is public, so other objects of this class can exist; destroying one of them
    // must not reset the shared pointer. Clearing it for the real instance lets getInstance build
    // a new one instead of returning a dangling reference.
    if (instance == this)
        instance = nullptr;
}

TouchLookAndFeel& TouchLookAndFeel::getInstance()
{
    // No owner is kept here: the DeletedAtShutdown base registers the object and JUCE deletes it
    // at shutdown, so callers must not delete it.
    if (instance == nullptr)
        instance = new TouchLookAndFeel();

    return *instance;
}

juce::Typeface::Ptr TouchLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (isEmbeddedFamily (font.getTypefaceName()))
    {
        // The cuts' own style names, as the font files give them, to the style index.
        auto name = font.getTypefaceStyle().removeCharacters (" ");
        // Spaces are already gone, so one replacement covers both spellings: "Extra Light Italic"
        // becomes "ExtraLightItalic" and then "ThinItalic", and "Medium" becomes "SemiBold".
        name = name.replace ("ExtraLight", "Thin").replace ("Medium", "SemiBold");
        const auto style = Fonts::styleFromName (name);
        // Only the typeface is taken from the font built here, so the height of 1.0 has no effect
        // on the size of the text.
        return font.getTypefaceName() == "Roboto" ? Fonts::getRoboto (style, 1.0f).getTypefacePtr()
                                                  : Fonts::getTitilliumWeb (style, 1.0f).getTypefacePtr();
    }

    // Other families keep just their bold and italic flags, which pick one of four Roboto cuts;
    // any finer weight in the style name is lost.
    const bool bold = font.isBold(), italic = font.isItalic();
    const auto style = bold ? (italic ? Fonts::BoldItalic : Fonts::Bold) : (italic ? Fonts::Italic : Fonts::Regular);
    return Fonts::getRoboto (style, 1.0f).getTypefacePtr();
}

void TouchLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                      bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour (Palette::getColour (16));
    g.fillRect (x, y, width, height);

    // The gradient runs across the bar's thickness, not along its travel, so the thumb's shading
    // stays the same wherever it is scrolled to.
    const auto end = isScrollbarVertical ? juce::Point<float> ((float) width, 0.0f)
                                         : juce::Point<float> (0.0f, (float) height);
    g.setGradientFill (
        juce::ColourGradient (Palette::getColour (17), 0.0f, 0.0f, Palette::getColour (18), end.x, end.y, false));

    // The thumb is shortened by a pixel at each end of its travel: a start of 10 and a size of 40
    // cover 11 to 49. The insets across the bar differ between the two orientations.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (x + 2, thumbStartPosition + 1, width - 4, thumbSize - 2)
                           : juce::Rectangle<int> (thumbStartPosition + 1, y + 1, thumbSize - 2, height - 3);
    g.fillRoundedRectangle (thumb.toFloat(), 2.0f);
}

void TouchLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool down)
{
    const auto bounds = button.getLocalBounds().toFloat();

    if (down)
    {
        g.setColour (C::ButtonColours::downBackground);
        g.fillRoundedRectangle (bounds, 5.0f);
    }
    else
    {
        g.setColour (C::ButtonColours::upBackground);
        g.drawRoundedRectangle (bounds, 5.0f, 5.0f);
    }
}

// The text colour follows drawButtonBackground: on a filled, pressed button it takes the text
// colour, otherwise the same colour as the outline.
void TouchLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (down ? C::ButtonColours::text : C::ButtonColours::upBackground);
    // The y argument is a baseline, so half the ascent is added to the middle: a height of 40 and
    // an ascent of 12 give 26.
    g.drawSingleLineText (button.getButtonText(), button.getWidth() / 2,
                          (button.getHeight() + (int) font.getAscent()) / 2, juce::Justification::horizontallyCentred);
}

juce::Font TouchLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The height follows the button up to 25 pixels, where 0.6 times the height reaches the cap of
    // 15; a button 20 high gets 12.
    return Fonts::getRoboto (Fonts::Regular, juce::jmin (15.0f, (float) buttonHeight * 0.6f));
}

void TouchLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (C::LookAndFeelColours::textEditorBackground);
    g.fillRect (0, 0, width, height);
}

juce::CaretComponent* TouchLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caller takes ownership of the returned caret, as JUCE expects from this factory method.
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, C::LookAndFeelColours::caret);
    return caret;
}

void TouchLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                 bool isOpen, bool)
{
    const auto image = treeBoxImage (isOpen);
    // Centring on the area keeps both states on the same middle point despite their sizes: around
    // (20, 20) the open image starts at (8, 8) and the closed one at (13, 13).
    const auto position = area.getCentre().toInt() - juce::Point<int> (image.getWidth() / 2, image.getHeight() / 2);
    g.setColour (C::LookAndFeelColours::treeViewBox);
    // The final true paints the current colour through the image's alpha channel, so the white in
    // the image never shows.
    g.drawImageAt (image, position.x, position.y, true);
}

void TouchLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                   const juce::Rectangle<float>&)
{
    // Fills the whole clip region; the tip and body are ignored, so no pointer is drawn.
    g.fillAll (C::LookAndFeelColours::bubble);
}

void TouchLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (C::ListColours::background);
    g.fillRect (0, 0, width, height);
}

void TouchLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool,
                                          bool, bool, bool hasSubMenu, const juce::String& text, const juce::String&,
                                          const juce::Drawable* icon, const juce::Colour*)
{
    // A separator fills its whole area, which getIdealPopupMenuItemSize makes one pixel high, so
    // it shows as a thin line.
    if (isSeparator)
    {
        g.setColour (C::ListColours::rowSecondStyle);
        g.fillRect (area);
        return;
    }

    const auto w = (float) area.getWidth(), h = (float) area.getHeight();
    float textX = w / 30.0f;

    if (icon != nullptr)
    {
        // Both sides of the icon come from the item's width, so it stays square. At a width of 300
        // it starts at 10 and is 30 wide, and the text moves from 10 to 30 + 20 + 10 = 60.
        const juce::Rectangle<float> iconArea (w / 30.0f, h / 4.0f, w / 10.0f, w / 10.0f);
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::stretchToFit, 1.0f);
        textX = iconArea.getWidth() + w / 15.0f + w / 30.0f;
    }

    const auto font = getPopupMenuFont();
    g.setFont (font);
    g.setColour (C::ListColours::menuText);
    g.drawSingleLineText (text, (int) textX, (int) ((h + font.getAscent()) / 2.0f), juce::Justification::left);

    if (hasSubMenu)
    {
        const auto a = 0.6f * font.getAscent();
        // The minimum keeps the arrow from starting left of an item narrower than the arrow's
        // height. With an ascent of 25 and a width of 300, a is 15, so the arrow runs from 285 to
        // a tip at 294.
        const auto x0 = (float) area.getX() + w - juce::jmin (w, a);
        juce::Path arrow;
        arrow.addTriangle (x0, h / 2 - a / 2, x0, h / 2 + a / 2, x0 + 0.6f * a, h / 2);
        g.fillPath (arrow);
    }
}

juce::Font TouchLookAndFeel::getPopupMenuFont()
{
    return Fonts::getRoboto (Fonts::Regular, 30.0f);
}

void TouchLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    g.fillAll (juce::Colours::white);

    const auto w = (float) width, h = (float) height;
    // y grows downwards, so the upward tip has the smaller value: at a height of 20 it lies at 4
    // and the base at 16. The base is 1.2 heights wide, whatever the width.
    const auto tipY = isScrollUpArrow ? 0.2f * h : 0.8f * h, baseY = isScrollUpArrow ? 0.8f * h : 0.2f * h;
    juce::Path arrow;
    arrow.addTriangle (w / 2 - 0.6f * h, baseY, w / 2 + 0.6f * h, baseY, w / 2, tipY);
    g.setColour (C::ListColours::background);
    g.fillPath (arrow);
}

void TouchLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                  int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // The extra letter only adds room to the measured width; it is not drawn.
    idealWidth = getPopupMenuFont().getStringWidth (text + "W");
    idealHeight = isSeparator ? 1 : standardMenuItemHeight;
}

juce::Font TouchLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return Fonts::getTitilliumWeb (Fonts::Thin, Fonts::titilliumHeightForPoints (34.0f));
}

void TouchLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());

    // A cross-cast: the box is recognised only if its class also derives from
    // TouchComboBoxTextSize. Any other box gets the fixed size from getComboBoxFont.
    if (const auto* touch = dynamic_cast<const TouchComboBoxTextSize*> (&box))
        label.setFont (Fonts::getTitilliumWeb (Fonts::Thin, Fonts::titilliumHeightForPoints (touch->getTouchTextSize())));
    else
        label.setFont (getComboBoxFont (box));
}

void TouchLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.setColour (C::LookAndFeelColours::tableHeader);
    g.fillRect (header.getLocalBounds());
    // Drawn after the fill, or the fill would cover this bottom line.
    g.setColour (juce::Colours::black);
    g.fillRect (0, header.getHeight() - 1, header.getWidth(), 1);
}

void TouchLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                              const juce::String& columnName, int columnId, int width, int height, bool,
                                              bool, int columnFlags)
{
    // The divider stands on the column's left edge, so the column with id 1 goes without, as do
    // untitled ones.
    if (columnName.isNotEmpty() && columnId != 1)
    {
        g.setColour (Palette::getColour (108).darker (0.5f));
        g.drawVerticalLine (0, 12.0f, (float) height - 12.0f);
    }

    const bool sorted = (columnFlags
                         & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards))
                        != 0;
    // Columns are dimmed only while another one is the sort key; with no sort column, id 0, all
    // keep the full colour.
    const bool anotherColumnSorted = ! sorted && header.getSortColumnId() != 0;
    auto textColour = C::LookAndFeelColours::tableHeaderText;

    if (anotherColumnSorted)
        textColour = textColour.darker (0.5f);

    int textWidth = width;

    if (sorted)
    {
        const int third = height / 3;
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path triangle;
        // Only the shape matters here, as the transform below scales it into its box with
        // proportions kept. A negative tip points up, for forwards. At a height of 48 the box is
        // 12 wide and starts 16 from the right edge.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (textColour);
        g.fillPath (triangle, triangle.getTransformToScaleToFit (juce::Rectangle<float> ((float) (width - third), 2.0f,
                                                                                         (float) (third - 4),
                                                                                         (float) (height - 4)),
                                                                 true));
        textWidth -= 4;
    }

    g.setColour (textColour);
    g.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 28.0f));
    g.drawText (columnName, 24, 0, textWidth - 24, height, juce::Justification::centredLeft, true);
}

void TouchLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height, double progress,
                                        const juce::String& textToShow)
{
    const auto w = (float) width, h = (float) height;
    juce::Path clip;
    clip.addRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 5.0f);
    // Paired with the restoreState at the end, so the rounded clip does not outlast this call; an
    // early return in between would break the pair.
    g.saveState();
    g.reduceClipRegion (clip);

    g.setColour (getProgressBarBackgroundColour());
    g.fillAll();

    // Three cases: from 0 to below 1 a proportional bar with text, from 1 up moving stripes
    // without text, and below 0 the bare background. At a width of 201, a progress of 0.25 fills
    // 50 pixels.
    if (progress >= 0.0 && progress < 1.0)
    {
        g.setColour (getProgressBarForegroundColour());
        g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, (w - 1.0f) * (float) progress, h - 1.0f));

        if (textToShow.isNotEmpty())
        {
            g.setColour (getProgressBarTextColour());
            g.setFont (Fonts::getTitilliumWeb (Fonts::Thin, 0.85f * h));
            g.drawText (textToShow, (int) (w * 0.021f), 0, width, height, juce::Justification::left, false);
        }
    }
    else if (progress >= 1.0 && width > 2 && height > 2)
    {
        // Stripes moving to the right, one every h pixels.
        juce::Image bar (juce::Image::ARGB, width - 2, height - 2, true);
        {
            juce::Graphics barGraphics (bar);
            barGraphics.setColour (getProgressBarForegroundColour());
            barGraphics.fillAll();
        }

        juce::Path stripes;
        // The phase comes from the clock, so no state is kept between repaints. At a height of 20
        // the start steps from 0 to -19, one pixel every 15 ms, and then wraps; as the stripes
        // repeat every 20 pixels, the wrap does not show.
        const auto x0 = -(float) ((juce::Time::getMillisecondCounter() / 15) % (juce::uint32) height);

        // Each stripe is half a period wide and leans left by h / 2 towards the bottom, so the
        // loop runs past w to cover the lower right corner.
        for (auto x = x0; x < w + h; x += h)
            stripes.addQuadrilateral (x, 0.0f, x + h / 2, 0.0f, x, h, x - h / 2, h);

        g.setTiledImageFill (bar, 1, 1, 0.85f);
        g.fillPath (stripes);
    }

    g.restoreState();
}
