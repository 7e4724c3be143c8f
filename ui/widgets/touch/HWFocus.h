#pragma once

#include "runtime/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A widget that can hold the hardware focus: at most one object in the process holds it at a time, and
// the hardware key pad and encoder are meant for it. Key codes: 0..9 digits, 10 the sign key, 11 confirm.
// Message thread only.
class HWFocusable : public Trackable
{
public:
    enum Keys : int
    {
        signKey = 10,
        confirmKey = 11
    };

    HWFocusable() = default;
    HWFocusable (const HWFocusable&) = delete;
    HWFocusable& operator= (const HWFocusable&) = delete;

    // Leaves no holder when this is the holder; no focus-lost call is made.
    virtual ~HWFocusable();

    virtual void hwFocusGained() {}
    virtual void hwFocusLost() {}
    virtual bool canBeStepped() const { return true; }
    virtual bool canBeConfirmed() const { return true; }
    virtual bool handleHWCommand (int command)
    {
        (void) command;
        return false;
    }
    virtual void hwKeyPressed (int key) { (void) key; }
    virtual void hwEncoderStepUp (bool flag) { hwEncoderTurned (1, flag); }
    virtual void hwEncoderStepDown (bool flag) { hwEncoderTurned (-1, flag); }
    virtual void hwEncoderTurned (juce::int8 steps, bool flag)
    {
        (void) steps;
        (void) flag;
    }

    // Takes the focus unless this already holds it or does not accept it: the previous holder is told it
    // lost the focus, then this one that it gained it.
    void grabHWFocus();
    bool hasHWFocus() const noexcept { return currentHWFocus() == this; }
    static HWFocusable* currentHWFocus() noexcept;

    bool acceptsHWFocus = true;

private:
    static HWFocusable*& holder() noexcept;
};

// A hardware-focusable widget with the look of its focus ring.
class TouchHWFocusable : public HWFocusable
{
public:
    // Mirrors the widget's enablement; each widget sets it when its enablement changes.
    Property<bool, LockingPolicies::RecursiveMutexLocking> enabled { true };

    juce::Colour focusRingFillColour { 0x19ffffff };
    juce::Colour focusRingOutlineColour { 0xffe81f40 };
    bool focusRingHidden = false;
    float focusRingThickness = 1.0f;
    float focusRingFillInset = 4.0f;
    juce::BorderSize<int> focusRingMargins { 15, 15, 15, 15 };

    void setFocusRingMargins (int left, int top, int right, int bottom)
    {
        focusRingMargins = juce::BorderSize<int> (top, left, bottom, right);
    }
};

// A component that groups hardware-focusable widgets.
class HWFocusablesContainer
{
public:
    virtual ~HWFocusablesContainer() = default;
    virtual bool canTakeFocus() const { return true; }
    virtual bool wrapsFocus() const { return true; }
    virtual bool stepsIntoChildren() const { return true; }
    // The widget that takes the focus when the container is entered; null by default.
    virtual HWFocusable* getDefaultHWFocusable() { return nullptr; }
    virtual bool isModal() const { return false; }
    virtual bool keepsFocusInside() const { return true; }
};

// A container component that draws the focus ring of the focused widget among its descendants (unless a
// nearer container holds that widget).
class TouchHWFocusablesContainer : public HWFocusablesContainer, public juce::Component
{
public:
    using juce::Component::Component;

    virtual void paintBelowFocusRing (juce::Graphics&) {}
    virtual void paintAboveFocusRing (juce::Graphics&) {}
    virtual bool shouldDrawFocusRing() { return true; }

    void paint (juce::Graphics&) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    // The ring rectangle of the current holder in this container, clipped to the container; nothing when
    // this container draws no ring now.
    std::optional<juce::Rectangle<int>> focusRingBounds();
};
