#pragma once

#include "ui/overlays/TouchKeyboard.h"
#include "ui/widgets/TouchDrawableButtons.h"
#include "ui/widgets/touch/NumericEntryBuffer.h"
#include "ui/widgets/touch/UIControl.h"

// A touch widget that shows one number and changes it by vertical drags and hardware encoder turns. T is
// float or int; the second argument is 0 in every use. Message thread only.
template <typename T, int Variant = 0>
class TouchNumericEditorBase : public RangedUIControl<T>,
                               public juce::Component,
                               public TouchHWFocusable,
                               public TouchGesturesListener
{
public:
    TouchNumericEditorBase (T minimum, T maximum);
    ~TouchNumericEditorBase() override;

    Signal<void, LockingPolicies::UIThreadOnly> focusGainedSignal;
    Signal<void, LockingPolicies::UIThreadOnly> focusLostSignal;

    int decimalPlaces = std::is_floating_point_v<T> ? 2 : 0;
    T stepSize = 1;
    T fineStepSize = std::is_floating_point_v<T> ? (T) 0.01 : (T) 0;
    juce::Label valueLabel { "valueLabel" };
    juce::String suffix;
    TouchGesturesProcessor gestures { this, TouchGesturesProcessor::allGestures };

    // The value as shown: the number in the editor's format followed by the suffix.
    juce::String formatValue (T v) const;

    void valueChanged() override;
    void rangeChanged() override { valueChanged(); }
    virtual void setStepSize (T s) { stepSize = s; }
    virtual void setFineStepSize (T s) { fineStepSize = s; }
    virtual void stepBy (int steps, bool fine);
    virtual void negateValue();
    virtual void gestureEnded();
    virtual void tapped() {}
    virtual void doubleTapped() {}
    virtual void longPressed() {}
    virtual void dragged (const TouchDragInfo&) {}

    // v moved by whole steps (fine ones when asked and set), clamped into the range.
    T steppedValue (T v, int steps, bool fine) const;

    void touchReleased (const TouchEvent&) override { gestureEnded(); }
    void touchTapped() override { tapped(); }
    void touchDoubleTapped() override { doubleTapped(); }
    void touchLongPressed (bool insideTarget) override;
    void touchDragged (const TouchDragInfo& info) override { dragged (info); }

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void hwEncoderTurned (juce::int8 steps, bool pushed) override;

protected:
    // The drag law of the simple and advanced editors: two editor heights of upward travel cover the range.
    void dragValue (const TouchDragInfo& info, float sensitivity);

    bool dragActive = false;
    float dragAccumulator = 0.0f;
    T dragStartValue {};
    int pendingEncoderSteps = 0;
};

// A numeric editor with a caption and minus and plus buttons; it asks its owner to open a larger editor
// (double tap, long press) and to finish (confirm key, focus leaving).
template <typename T, int Variant = 0>
class TouchNumericEditorSimpleOverlay : public TouchNumericEditorBase<T, Variant>, public TouchTargettable
{
public:
    TouchNumericEditorSimpleOverlay (T minimum, T maximum, const juce::String& caption);
    ~TouchNumericEditorSimpleOverlay() override;

    Signal<void, LockingPolicies::RecursiveMutexLocking> finishRequested;
    Signal<void, LockingPolicies::RecursiveMutexLocking> openRequested;
    Signal<int, LockingPolicies::RecursiveMutexLocking> digitTyped;

    TouchDrawableButton minusButton;
    TouchDrawableButton plusButton;
    float dragSensitivity = 0.5f;
    float headerHeightProportion = 0.268f;
    float valueHeightProportion = 0.547f;
    float headerFontHeight = 20.0f;
    float valueFontHeight = 34.0f;
    int headerJustification = juce::Justification::left;
    int valueJustification = juce::Justification::left;
    juce::Label headerLabel { "headerLabel" };

    void doubleTapped() override { openRequested.emit(); }
    void longPressed() override { doubleTapped(); }
    void dragged (const TouchDragInfo& info) override { this->dragValue (info, dragSensitivity); }
    void hwKeyPressed (int key) override;
    void touchTargetChanged() override;

    // Gestures of an attached touch target.
    void touchDoubleTapped() override { this->doubleTapped(); }
    void touchLongPressed (bool insideTarget) override
    {
        if (insideTarget)
            this->longPressed();
    }
    void touchDragged (const TouchDragInfo& info) override { this->dragged (info); }
    void touchReleased (const TouchEvent&) override { this->gestureEnded(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void focusLost (juce::Component::FocusChangeType) override;

protected:
    // The focus test shared with the advanced editor: finish unless the focus stayed with the editor.
    void checkFocusLeaving();
};

// A simple editor with an on-screen numeric keypad and digit entry: typed digits are shown instead of the
// value until they are applied.
template <typename T, int Variant = 0>
class TouchNumericEditorAdvancedOverlay : public TouchNumericEditorSimpleOverlay<T, Variant>
{
public:
    TouchNumericEditorAdvancedOverlay (T minimum, T maximum, const juce::String& caption);
    ~TouchNumericEditorAdvancedOverlay() override;

    Signal<void, LockingPolicies::RecursiveMutexLocking> editingDone;
    TouchNumericKeyboard keypad;
    Property<bool, LockingPolicies::RecursiveMutexLocking> entryMode { false };
    juce::Label entryLabel { "lblNumericEntryValue" };
    NumericEntryBuffer entryBuffer;

    void rangeChanged() override;
    void stepBy (int steps, bool fine) override;
    void negateValue() override;
    void gestureEnded() override;
    void dragged (const TouchDragInfo& info) override;
    void resized() override;
    void hwKeyPressed (int key) override;

    // Applies a typed number (only in entry mode).
    void applyEntry();
    // Shows v (clamped) as the typed number.
    void setEntryValue (T v);
    // The typed number as shown; -96 for "INF".
    T entryNumber() const;

    void doubleValue();
    void halveValue();

private:
    void applyEntryFormat();
    Trackable* receiver() { return static_cast<TypedSignalListener<void>*> (static_cast<UIControl<T>*> (this)); }

    float entryDragAccumulator = 0.0f;
    bool entryDragBaseValid = false;
    T entryDragBase {};
};

extern template class TouchNumericEditorBase<float, 0>;
extern template class TouchNumericEditorBase<int, 0>;
extern template class TouchNumericEditorSimpleOverlay<float, 0>;
extern template class TouchNumericEditorSimpleOverlay<int, 0>;
extern template class TouchNumericEditorAdvancedOverlay<float, 0>;
extern template class TouchNumericEditorAdvancedOverlay<int, 0>;
