#pragma once

#include "ui/widgets/TouchSliderBase.h"
#include "ui/widgets/touch/TouchTarget.h"

template <typename ValueType, typename DisplayType>
class TouchSliderOverlay;

// A large slider shown over the page: it asks to be closed (the confirm key, or the keyboard focus leaving
// it) and never closes itself; a double click restores its reset value when it has one.
template <>
class TouchSliderOverlay<double, double> : public TouchSliderBase<double, double>, public TouchTargettable
{
public:
    TouchSliderOverlay (double minimum, double maximum, double displayMinimum, double displayMaximum, int scaleType,
                        int polarity, bool showMinusSign);
    ~TouchSliderOverlay() override;

    Signal<void, LockingPolicies::RecursiveMutexLocking> closeRequest;

    void mouseDoubleClick (const juce::MouseEvent&) override { resetToDefault(); }
    void focusLost (FocusChangeType) override;
    void resized() override { valueChanged(); }
    void hwKeyPressed (int key) override;

    // Both the overlay's own gestures and those of its registered touch target arrive here.
    void touchPressed (const TouchEvent& e) override { TouchSliderBase::touchPressed (e); }
    void touchReleased (const TouchEvent& e) override { TouchSliderBase::touchReleased (e); }
    void touchDoubleTapped() override { TouchSliderBase::touchDoubleTapped(); }
    void touchDragged (const TouchDragInfo& info) override { TouchSliderBase::touchDragged (info); }
    void touchTapped() override {}
    void touchLongPressed (bool) override {}

    // What a double click does: the reset value, when one is set, becomes the value as a user edit.
    void resetToDefault();

    // The keyboard focus left the overlay for `nowFocused` (may be null).
    void handleFocusLeaving (juce::Component* nowFocused);
};

template <typename ValueType, typename DisplayType>
class TouchKnobWithHeaderOverlay;

// A big knob with a header, turned by the pointer's angle. Bipolar knobs reset to the middle of the range.
template <>
class TouchKnobWithHeaderOverlay<double, double> : public TouchSliderOverlay<double, double>, public ControlWithHeader
{
public:
    TouchKnobWithHeaderOverlay (double minimum, double maximum, double displayMinimum, double displayMaximum,
                                const juce::String& headerText, int scaleType, int polarity, bool showMinusSign);

    int getOrientation() override { return absoluteRotary; }
    void setOrientation (int) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void setHeaderText (const juce::String& text) override;
};

template <typename ValueType, typename DisplayType>
class TouchHorizontalBarSliderOverlay;

// A wide bar slider with a header at the left and the value text at the right, dragged horizontally.
template <>
class TouchHorizontalBarSliderOverlay<double, double> : public TouchSliderOverlay<double, double>,
                                                        public ControlWithHeader
{
public:
    TouchHorizontalBarSliderOverlay (double minimum, double maximum, double displayMinimum, double displayMaximum,
                                     const juce::String& headerText, int scaleType, int polarity, bool showMinusSign);

    int getOrientation() override { return horizontalDrag; }
    void setOrientation (int) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void setHeaderText (const juce::String& text) override;
};

using TouchSliderOverlayControl = TouchSliderOverlay<double, double>;
