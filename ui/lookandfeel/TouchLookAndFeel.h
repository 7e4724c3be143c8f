#pragma once

#include "ui/lookandfeel/ScaleMarks.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box whose label text the touch look-and-feel sizes by a point size of its own (the touch combo
// box's inner box answers it).
class TouchComboBoxTextSize
{
public:
    virtual ~TouchComboBoxTextSize() = default;
    virtual float getTouchTextSize() const = 0;
};

// The process-wide look-and-feel of the touch widget set, and the static drawing operations its sliders,
// faders, knobs, separators and combo boxes use. Every text it draws is in the embedded fonts. Message
// thread only.
class TouchLookAndFeel : public juce::LookAndFeel_V3, public juce::DeletedAtShutdown
{
public:
    TouchLookAndFeel();
    ~TouchLookAndFeel() override;

    // The instance, created on first use; after JUCE's shutdown sweep a new one.
    static TouchLookAndFeel& getInstance();

    virtual juce::Colour getProgressBarBackgroundColour() { return juce::Colour (0xffa5acaf); }
    virtual juce::Colour getProgressBarForegroundColour() { return juce::Colour (0xffc7ced1); }
    virtual juce::Colour getProgressBarTextColour() { return juce::Colour (0xff353437); }

    // Plain fonts (no family, or one that is not embedded) become Roboto of the font's style.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return true; }
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // ---- Drawing operations (angles in radians, 0 at twelve o'clock, clockwise; p a proportion 0..1) ----

    // The path of a horizontal connector with optionally rounded ends (endMode: 1 first point, 2 second, 3 both).
    static juce::Path roundedConnectorPath (float x1, float y1, float x2, float y2, bool bendDown, int endMode,
                                            float radius1, float radius2);
    static void drawRoundedConnector (juce::Graphics&, juce::Colour, float thickness, float x1, float y1, float x2,
                                      float y2, bool bendDown, int endMode, float radius1, float radius2);
    static void drawRoundedVerticalConnector (juce::Graphics&, juce::Colour, float thickness, float x1, float y1,
                                              float x2, float y2, int bendMode, int endMode, float radius1,
                                              float radius2);

    // Fader scales over a component w x h whose cap image is k pixels high.
    static void drawFaderScaleDb (juce::Graphics&, int w, int h, int k);
    static void drawFaderScaleDbWithHeadroom (juce::Graphics&, int w, int h, int k);
    static void drawFaderScaleVelocity (juce::Graphics&, int w, int h, int k);
    static void drawFaderScaleEighths (juce::Graphics&, int w, int h, int k);
    static void drawFaderScaleMinorTicks (juce::Graphics&, int w, int h, int k);
    static void drawFaderScaleFromMarks (juce::Graphics&, int w, int h, int k, bool drawTicks);

    static void drawFaderCap (juce::Graphics&, int w, int h, float p, const juce::Image& capImage);
    static void drawFaderCapWithValueTrack (juce::Graphics&, int w, int h, int trackWidth, float p,
                                            const juce::Image& capImage);

    static void drawBarSliderBar (juce::Graphics&, juce::Rectangle<int> bounds, float p, bool vertical, bool bipolar,
                                  juce::Colour background, juce::Colour outline, juce::Colour bar);
    static void drawHorizontalBarSlider (juce::Graphics&, int w, int h, float p, bool bipolar, bool negative);

    static void drawRevealedImage (juce::Graphics&, juce::Rectangle<int> r, const juce::Image& thumbImage,
                                   const juce::Image& barImage, bool vertical, float p,
                                   juce::RectanglePlacement placement);
    static void drawThumbImage (juce::Graphics&, juce::Rectangle<int> r, const juce::Image& image, bool vertical,
                                float p, juce::RectanglePlacement placement);
    static void drawThumbTrackAndImage (juce::Graphics&, juce::Rectangle<int> r, const juce::Image& image,
                                        bool vertical, float p);

    static void drawValueArc (juce::Graphics&, juce::Point<float> centre, float outerRadius, float innerRadius,
                              float startAngle, float endAngle, juce::Colour);
    static void drawKnobRing (juce::Graphics&, juce::Point<float> centre, float outerRadius, float ringInnerRadius,
                              float discRadius);
    static void drawKnobFace (juce::Graphics&, float size, juce::Point<float> centre, float inset1, float inset2);

    static void drawComboBoxText (juce::Graphics&, int w, int h, bool hasTitle, bool indent, const juce::String& text,
                                  juce::Colour, const juce::Font&, juce::Justification);
    static void drawComboBoxUnderline (juce::Graphics&, juce::Colour, juce::Rectangle<int> bounds);

    // The fonts of the fader scales.
    static juce::Font scaleTickLabelFont(); // Titillium Web Thin, 14 points
    static const juce::Font& scaleLabelFont(); // Titillium Web Thin, 10 points, built once
    static int scaleLabelColumnWidth(); // the width of "-30" in scaleLabelFont, measured once

private:
    juce::ColourGradient gradient;
};
