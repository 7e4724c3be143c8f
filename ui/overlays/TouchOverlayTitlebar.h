#pragma once

#include "ui/widgets/TouchDrawableButtons.h"
#include "ui/widgets/touch/HWFocus.h"

// The title band of an overlay: a dark strip with an optional icon at the left, a large title and, when
// set, a smaller subtitle above it. The texts shrink by whole pixels until they fit when they change.
class TouchOverlayTitlebar : public TouchHWFocusablesContainer, public EnableableBase<LockingPolicies::UIThreadOnly>
{
public:
    static constexpr float titleStartHeight = 48.67f;
    static constexpr float subtitleStartHeight = 24.34f;
    static constexpr int subtitleOffset = 14;
    static constexpr int iconPlacement = 804;

    explicit TouchOverlayTitlebar (const juce::String& title);
    ~TouchOverlayTitlebar() override;

    Property<juce::String, LockingPolicies::UIThreadOnly> title;
    Property<juce::String, LockingPolicies::UIThreadOnly> subtitle;

    // Width available to the texts; 0 stands for the width minus the height.
    int textWidth = 0;

    void setIcon (const juce::Image& image) { icon = image.createCopy(); }
    const juce::Image& getIcon() const noexcept { return icon; }
    void setBackgroundColour (juce::Colour c) { backgroundColour = c; }

    const juce::Font& getTitleFont() const noexcept { return titleFont; }
    const juce::Font& getSubtitleFont() const noexcept { return subtitleFont; }

    // Where the title is drawn (for a strip of the current size).
    juce::Rectangle<int> titleArea() const;
    juce::Rectangle<int> subtitleArea() const;

    // The embedded left-arrow icon.
    static juce::Image backArrowImage();

    void paintBelowFocusRing (juce::Graphics&) override;
    void resized() override {}

protected:
    int availableTextWidth() const;
    void fitFont (juce::Font& font, float startHeight, const juce::String& text);
    // The horizontal shift of icon and texts.
    virtual int contentShift() const { return 0; }

private:
    juce::Colour backgroundColour { 53, 53, 55 };
    juce::Image icon;
    juce::Font titleFont;
    juce::Font subtitleFont;
};

// The menu overlay's titlebar: a back button in the icon square, shown while a sub-menu is open. While the
// button is hidden the texts move left to start 54 pixels from the edge.
class TouchMenuOverlayTitlebar : public TouchOverlayTitlebar
{
public:
    explicit TouchMenuOverlayTitlebar (const juce::String& title);
    ~TouchMenuOverlayTitlebar() override;

    Signal<void, LockingPolicies::RecursiveMutexLocking> backPressed;
    TouchDrawableButton backButton;

    void resized() override;

protected:
    int contentShift() const override;
};
