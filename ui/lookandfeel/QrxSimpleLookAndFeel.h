/*
 * Replaces the drawing and the metrics of JUCE's V2 look-and-feel for common widgets; whatever is
 * not overridden falls through to juce::LookAndFeel_V2. JUCE calls the metric and font methods
 * while laying out components and the draw methods while painting them. The class adds no data of
 * its own, so its lasting state is the colour table and default typeface name kept by the base
 * class. Because the methods are virtual and some call one another, overriding one in a subclass
 * can change what another draws.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the mouse-driven editor's dark, flat look: the embedded Roboto fonts, the editor's colour-id
// defaults and simple shapes. Message thread only.
class QrxSimpleLookAndFeel : public juce::LookAndFeel_V2
{
public:
    // Sets the colour defaults, so a subclass that wants other values sets them in its own
    // constructor body, which runs afterwards.
    QrxSimpleLookAndFeel();

    // Scroll bars
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isHighlighted, bool isDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    // Thumb minimum, bar thickness and button length are all 12, which makes the end buttons
    // square and keeps the thumb at least as long as the bar is thick.
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return 12; }
    int getDefaultScrollbarWidth() override { return 12; }
    int getScrollbarButtonSize (juce::ScrollBar&) override { return 12; }
    // Empty on purpose of the override: alerts open without the system sound.
    void playAlertSound() override {}

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    // Also called by drawButtonText, so measured and painted text agree in size.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    // Called by drawToggleButton with a box sized from its font; the last two flags do not affect
    // the result.
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    // Alert windows
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    // The three alert fonts have fixed sizes, 21.5, 14.5 and 11.5, and do not scale with the
    // window.
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus and menu bars
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // Draws only the highlight itself and leaves text, icon, tick and submenu arrow to the base
    // class.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    // The section header font is derived from this one at its own height.
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    int getDefaultMenuBarHeight() override { return 20; }
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    // Combo boxes and labels
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    // Not a pure query: it also turns on image buffering for the label it is given.
    juce::Font getLabelFont (juce::Label&) override;

    // Sliders
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    // Background and thumb are separate steps, with the thumb painted over the track. Both treat
    // LinearVertical as the one vertical style.
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    // Progress in the range 0 to below 1 is a fraction; any other value shows the animated
    // stripes.
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;
};

// The colour of a button's text: its text-on colour while toggled on, else its text-off colour.
juce::Colour buttonTextColour (const juce::Button& button);

// A rectangle's width and height clamped below at 0.
juce::Rectangle<float> nonNegative (float x, float y, float w, float h);
