#pragma once

#include "ui/widgets/SliderValueLaws.h"
#include "ui/widgets/WidgetEnums.h"
#include "ui/widgets/touch/HWFocus.h"
#include "ui/widgets/touch/TouchGestures.h"
#include "ui/widgets/touch/UIControl.h"

#include <functional>
#include <memory>
#include <optional>

// Draws a slider control; the slider owns it and may replace it.
class SliderPainter
{
public:
    virtual ~SliderPainter() = default;

    // Draws the control into `bounds` for the proportion (value - minimum) / (maximum - minimum).
    virtual void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) = 0;

    // The drag length for a component extent of `pixels`.
    virtual int getDragLength (int pixels) { return pixels; }
};

// A control or overlay with a header label above the control.
class ControlWithHeader
{
public:
    ControlWithHeader() = default;
    virtual ~ControlWithHeader() = default;

    virtual void setHeaderText (const juce::String& text) { headerLabel.setText (text, juce::dontSendNotification); }
    virtual juce::String getHeaderText() { return headerLabel.getText(); }

    juce::Label headerLabel { "headerLabel" };
    bool showHeader = true;

protected:
    // The label's text and look; it is added to `owner` as a visible child.
    void setUpHeader (juce::Component& owner, const juce::String& text);
};

template <typename ValueType, typename DisplayType>
class TouchSliderBase;

// The slider engine of the touch widget set: a ranged value that touch drags, the hardware encoder and the
// hardware keypad change, a value text in a small label under the control, and an exchangeable painter for
// the control itself. Message thread only.
template <>
class TouchSliderBase<double, double>
    : public RangedUIControl<double>, public juce::Component, public TouchHWFocusable, public TouchGesturesListener
{
public:
    enum Orientation : int
    {
        verticalDrag = 0,
        horizontalDrag = 1,
        absoluteRotary = 2
    };

    static constexpr double knobSweepDegrees = 312.0;

    TouchSliderBase (double minimum, double maximum, double displayMinimum, double displayMaximum, int scaleType,
                     int polarity, bool showMinusSign);
    ~TouchSliderBase() override;

    Signal<void, LockingPolicies::UIThreadOnly> focusGainedSignal;
    Signal<void, LockingPolicies::UIThreadOnly> focusLostSignal;

    double constrain (const double& proposed) override { return RangedUIControl<double>::constrain (proposed); }
    void valueChanged() override;
    void rangeChanged() override {}
    virtual void setDisplayMinimum (double v) { displayMinimum = v; }
    virtual void setDisplayMaximum (double v) { displayMaximum = v; }
    virtual void setPolarity (int p);
    virtual void setScaleType (int t) { scaleType = t; }
    virtual void setStep (double s) { step = s; }
    virtual void setFineStep (double s) { fineStep = s; }
    virtual juce::String getValueText();
    virtual void setValueLabelText (const juce::String& text);
    virtual void setShowsValueLabel (bool shows) { showsValueLabel = shows; }
    virtual void setTextFormatter (std::function<juce::String (double)> formatter);
    virtual void setOrientation (int o) { orientation = o; }
    virtual void touchPressed (const TouchEvent&) override;
    virtual void touchReleased (const TouchEvent&) override;
    virtual void touchTapped() override {}
    virtual void touchDoubleTapped() override {}
    virtual void touchLongPressed (bool) override {}
    virtual void touchDragged (const TouchDragInfo&) override;
    virtual int getDragLengthInPixels();
    virtual int getOrientation() { return orientation; }
    virtual juce::Rectangle<int> getTrackBounds();

    void setPainter (std::unique_ptr<SliderPainter> newPainter);
    SliderPainter* getPainter() const noexcept { return painter.get(); }
    double displayValueFor (double v) const { return SliderValueLaws::displayValueFor (v, lawTexts()); }
    double valueForTypedNumber (double n) const;
    // (value - minimum) / (maximum - minimum), or 1 for an empty range.
    double getProportion() const;

    // Pointer events delivered as records (as a window would deliver them as mouse events).
    void handleMouseDown (const TouchEvent& e);
    void handleMouseDrag (const TouchEvent& e);
    void handleMouseUp (const TouchEvent& e);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    void hwKeyPressed (int key) override;
    void hwEncoderTurned (juce::int8 steps, bool fine) override;

    juce::Label& getValueLabel() noexcept { return valueLabel; }
    TouchGesturesProcessor& getGestures() noexcept { return gestures; }
    bool isTyping() const noexcept { return typing; }
    bool isDragInProgress() const noexcept { return dragInProgress; }

    static juce::Colour valueTextColour() { return juce::Colour (93, 213, 167); }
    static juce::Colour typingTextColour() { return juce::Colour (183, 28, 43); }

    int scaleType;
    int polarity;
    double displayMinimum;
    double displayMaximum;
    juce::String negativeSuffix;
    juce::String zeroText;
    juce::String positiveSuffix;
    bool showMinusSign;
    bool relativeDragEnabled = false;
    double step = 1.0;
    double fineStep = 0.0;
    bool showsValueLabel = true;
    std::optional<double> resetValue;

protected:
    // Sets the value from a point for the absolute rotary orientation (points near the centre are ignored).
    void setValueFromPoint (juce::Point<int> point);
    // The value change of a user edit, when it differs: stored constrained, then announced.
    void userEdit (double v);
    SliderValueLaws::LinearTexts lawTexts() const;
    TypedSignalListener<void>* receiver() noexcept { return this; }

    juce::Label valueLabel { "valueLabelObsolete" };
    TouchGesturesProcessor gestures;
    juce::Point<int> pressPosition;
    juce::Point<int> lastRotaryPoint;
    bool typing = false;
    double dragStartValue = 0.0;
    double lastDragValue = 0.0;
    bool dragInProgress = false;
    std::unique_ptr<SliderPainter> painter;
    int orientation = verticalDrag;
    std::function<juce::String (double)> textFormatter;
};

using TouchSlider = TouchSliderBase<double, double>;
