/*
 * Draws popup-menu items in two steps: the JUCE base paints the item as if it were not ticked,
 * then the tick shape is scaled into the rectangle worked out from the item's leading square.
 * Constructing the look-and-feel also sets up the palette's theme.
 */
#include "ui/editor/Rb07LookAndFeel.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/Palette.h"

#include <algorithm>

Rb07LookAndFeel::Rb07LookAndFeel()
{
    Palette::initialiseTheme();
}

juce::Rectangle<int> Rb07LookAndFeel::tickArea (juce::Rectangle<int> area)
{
    const auto w = std::max (area.getWidth() - 2, 0);
    const auto h = std::max (area.getHeight() - 2, 0);
    // A 24 x 24 area at (0, 0) gives w = h = 22 and so a 16 x 16 tick at (4, 4); in a wide area
    // the width stops at 5/4 of h, less 6. The clamps keep small areas from getting negative
    // sizes.
    return { area.getX() + 4, area.getY() + 4, std::max (std::min (w, h * 5 / 4) - 6, 0), std::max (h - 6, 0) };
}

void Rb07LookAndFeel::drawPopupMenuTick (juce::Graphics& g, const juce::Font&, juce::Rectangle<int> area)
{
    const auto target = tickArea (area).toFloat();
    // Areas up to 8 pixels high end here, with no room to scale the shape into.
    if (target.isEmpty())
        return;

    const auto tick = getTickShape (1.0f);
    g.fillPath (tick, tick.getTransformToScaleToFit (target, true, juce::Justification::centred));
}

void Rb07LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Everything but the tick as the base draws it; the tick in the item's leading square.
    LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);

    if (isTicked && ! isSeparator)
    {
        const auto side = area.getHeight();
        // The tick is filled with the context's current colour, so it has to be set before the
        // call.
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
        drawPopupMenuTick (g, getPopupMenuFont(), area.withWidth (side));
    }
}

juce::Font Rb07LookAndFeel::getPopupMenuFont()
{
    return Fonts::getRoboto (Fonts::Regular, 15.0f);
}
