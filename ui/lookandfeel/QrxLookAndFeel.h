#pragma once

#include "ui/lookandfeel/QrxSimpleLookAndFeel.h"

// The mouse-driven editor's look: restyles buttons, labels, combo boxes, popup menus, sliders, scroll
// bars, window title bars and the file browser over QrxSimpleLookAndFeel. Its icons are read through
// ResourceIO; a missing icon file draws JUCE's tick or no icon. Message thread only.
class QrxLookAndFeel : public QrxSimpleLookAndFeel, public juce::DeletedAtShutdown
{
public:
    QrxLookAndFeel();
    ~QrxLookAndFeel() override;

    // Draws the tick of a ticked popup-menu item; the item's text colour and opacity are already set.
    virtual void drawPopupMenuTickMark (juce::Graphics&, const juce::Font& itemFont, juce::Rectangle<int> itemArea);

    bool areScrollbarButtonsVisible() override { return false; }
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    // File browser
    const juce::Drawable* getDefaultFolderImage() override;
    juce::AttributedString createFileChooserHeaderText (const juce::String& title,
                                                        const juce::String& instructions) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    // Combo boxes and labels
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Sliders
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override { return 0; }
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override { return juce::Font (13.5f); }

    // Windows
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width,
                                         int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int, int, juce::PropertyComponent&) override {}
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
    void paintToolbarButtonBackground (juce::Graphics&, int, int, bool, bool, juce::ToolbarItemComponent&) override {}
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    // The icon resource of a file-browser row, by the file's extension; empty for other files.
    static juce::String fileIconName (const juce::File& file, bool isDirectory);

private:
    std::unique_ptr<juce::Drawable> defaultFolderImage;
};

// The label-text rule of the look: a left-justified text too wide for an area at least 33 px wide keeps
// its start and end around one "."; `font` measures it.
juce::String shortenInTheMiddle (const juce::String& text, const juce::Font& font, int areaWidth);

// An image resource of the look ("graphics/<name>.png"); a null image when the file is missing or bad.
juce::Image lookImageOrNull (const juce::String& name);
