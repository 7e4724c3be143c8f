#pragma once

#include "ui/lookandfeel/ComboBoxLookSettings.h"
#include "ui/widgets/WidgetEnums.h"

// A combo box whose items may sit in nested sub-menus.
class ComboBoxWithSubMenus : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;
};

// Told when a combo box is right-clicked.
class RightClickListener
{
public:
    virtual ~RightClickListener() = default;
    virtual void rightClicked (juce::ComboBox& box) = 0;
};

// The drop-down list of the mouse-driven pages and of the preset bar: it shows its own menu with every
// sub-menu, carries its font, style and text colour for the look-and-feel, and lets an owner take over
// its clicks. Message thread only.
class ExtendedComboBox : public ComboBoxWithSubMenus, public RightClickListener, public ComboBoxLookSettings
{
public:
    using Style = ExtendedComboBoxStyle;

    // `unused` is not read. A click handler, when given, receives every press but right clicks.
    ExtendedComboBox (const juce::String& name, Style style, int unused, juce::Colour textColour, juce::Font font,
                      juce::MouseListener* clickHandler = nullptr);

    void setTextColour (juce::Colour colour);
    void setFont (const juce::Font& newFont) { font = newFont; }
    void setStyle (Style newStyle) { style = newStyle; }
    void setTextInset (int inset) { textInset = inset; }
    void setRightClickHandler (RightClickListener* handler) { rightClickHandler = handler; }
    void setTextEntry (bool editable, int maximumLength, const juce::String& allowed);

    Style getStyle() const noexcept { return style; }

    void showPopup() override;
    void mouseDown (const juce::MouseEvent&) override;
    void rightClicked (juce::ComboBox& box) override;

    int getLookStyle() const override { return (int) style; }
    juce::Font getLookFont() const override { return font; }
    juce::Colour getLookTextColour() const override { return textColour; }
    int getTextInset() const override { return textInset; }
    bool isTextEditable() const override { return editableText; }
    int getMaximumTextLength() const override { return maximumTextLength; }
    juce::String getAllowedCharacters() const override { return allowedCharacters; }

private:
    juce::Font font;
    Style style;
    RightClickListener* rightClickHandler = nullptr;
    juce::MouseListener* clickHandler = nullptr;
    juce::Colour textColour;
    juce::String allowedCharacters;
    int maximumTextLength = 0;
    int textInset = 2;
    bool editableText = false;
};
