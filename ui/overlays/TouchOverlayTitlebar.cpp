#include "ui/overlays/TouchOverlayTitlebar.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/Fonts.h"

juce::Image TouchOverlayTitlebar::backArrowImage()
{
    return embeddedImage ("back-arrow");
}

TouchOverlayTitlebar::TouchOverlayTitlebar (const juce::String& initialTitle)
    : title (initialTitle),
      icon (backArrowImage()),
      titleFont (Fonts::getTitilliumWeb (Fonts::Regular, 10.0f)),
      subtitleFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 10.0f))
{
    setInterceptsMouseClicks (false, true);

    auto* receiver = static_cast<EnableableBase<LockingPolicies::UIThreadOnly>*> (this);
    title.connect ([this] (const juce::String& t) { fitFont (titleFont, titleStartHeight, t); }, receiver);
    subtitle.connect ([this] (const juce::String& t) { fitFont (subtitleFont, subtitleStartHeight, t); }, receiver);
    fitFont (titleFont, titleStartHeight, title.get());
    fitFont (subtitleFont, subtitleStartHeight, subtitle.get());

    setOpaque (true);
}

TouchOverlayTitlebar::~TouchOverlayTitlebar() = default;

int TouchOverlayTitlebar::availableTextWidth() const
{
    return textWidth != 0 ? textWidth : getWidth() - getHeight();
}

void TouchOverlayTitlebar::fitFont (juce::Font& font, float startHeight, const juce::String& text)
{
    font.setHeight (startHeight);
    const int w = availableTextWidth();

    if (w > 0)
        while ((float) font.getStringWidthFloat (text) > (float) w && font.getHeight() > 1.0f)
            font.setHeight (std::max (1.0f, font.getHeight() - 1.0f));

    repaint();
}

juce::Rectangle<int> TouchOverlayTitlebar::subtitleArea() const
{
    const int h = getHeight();
    return { h + contentShift(), -subtitleOffset, availableTextWidth(), h };
}

juce::Rectangle<int> TouchOverlayTitlebar::titleArea() const
{
    const int h = getHeight();
    return { h + contentShift(), subtitle.get().isNotEmpty() ? subtitleOffset : 0, availableTextWidth(), h };
}

void TouchOverlayTitlebar::paintBelowFocusRing (juce::Graphics& g)
{
    // The strip is opaque: its background covers it whatever the shift of the content.
    g.fillAll (backgroundColour);

    const int h = getHeight();
    const int shift = contentShift();

    if (icon.isValid())
    {
        const auto placed = juce::RectanglePlacement (iconPlacement)
                                .appliedTo (icon.getBounds().toFloat(),
                                            juce::Rectangle<float> (0.0f, 0.0f, (float) h, (float) h));
        g.drawImageAt (icon, (int) placed.getX() + shift, (int) placed.getY());
    }

    if (subtitle.get().isNotEmpty())
    {
        g.setFont (subtitleFont);
        g.setColour (juce::Colour (200, 200, 200));
        g.drawText (subtitle.get(), subtitleArea(), juce::Justification::left, true);
    }

    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText (title.get(), titleArea(), juce::Justification::left, true);
}

TouchMenuOverlayTitlebar::TouchMenuOverlayTitlebar (const juce::String& initialTitle)
    : TouchOverlayTitlebar (initialTitle),
      backButton ("back", new TouchPNGImageComponent (backArrowImage(), iconPlacement, {}, {}, {}, 9),
                  new TouchPNGImageComponent (backArrowImage(), iconPlacement, {}, {}, {}, 9),
                  [this] { backPressed.emit(); })
{
    addAndMakeVisible (backButton);
}

TouchMenuOverlayTitlebar::~TouchMenuOverlayTitlebar() = default;

void TouchMenuOverlayTitlebar::resized()
{
    backButton.setBounds (0, 0, getHeight(), getHeight());
}

int TouchMenuOverlayTitlebar::contentShift() const
{
    return backButton.isVisible() ? 0 : 54 - backButton.getWidth();
}
