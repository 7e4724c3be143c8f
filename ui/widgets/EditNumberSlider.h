#pragma once

#include "runtime/Notifier.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditNumberSlider;

// Told after every notifying value change of an edit-number slider.
class EditNumberSliderListener : public Trackable
{
public:
    virtual ~EditNumberSliderListener() = default;
    virtual void valueChanged (EditNumberSlider& slider) = 0;
};

// A number shown as text that the user changes by dragging up or down, or by typing. Message thread only.
class EditNumberSlider : public juce::Label, public Notifier<EditNumberSliderListener, LockingPolicies::UIThreadOnly>
{
public:
    EditNumberSlider (const juce::String& name, int id);

    void setRange (float minimum, float maximum, float dragStep);

    // Stores the value clamped into the range and shows it; notifies only when asked and it changed.
    virtual void setValue (float value, bool notify);
    void setValue (float value, juce::NotificationType notification)
    {
        setValue (value, notification != juce::dontSendNotification);
    }
    virtual void updateText();

    float getValue() const noexcept { return value; }
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    float getDragStep() const noexcept { return dragStep; }
    int getId() const noexcept { return id; }
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void editorShown (juce::TextEditor*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    // The plus and minus glyph drawn while the mouse is over an enabled slider, in this area's terms.
    static void drawPlusMinus (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour colour);

private:
    void updateCursor();

    juce::Colour arrowColour { juce::Colours::white };
    juce::String zeroText { "0" };
    int id;
    float value = 0.0f;
    float minimum = 1.0f;
    float maximum = 100.0f;
    float dragStep = 0.5f;
    float dragStartValue = 0.0f;
    juce::Point<int> lastDragPosition;
    juce::Point<int> mouseDownScreenPosition;
    bool dragging = false;
    int numDecimalPlaces = 1;
    juce::String formattedZero { juce::String (0.0f, 1) };
    float resetValue = 0.0f;
};
