#pragma once

#include "runtime/Property.h"
#include "ui/widgets/touch/HWFocus.h"
#include "ui/widgets/touch/TouchTarget.h"

#include <memory>
#include <vector>

// Base of the on-screen keyboards: owns its keys and reports what was typed through signals. Message thread
// only.
class TouchKeyboard : public juce::Component, public TypedSignalListener<void>
{
public:
    // A key, pressed directly or through the larger invisible touch target around it. Its text is its
    // component name.
    class BasicButtonBase : public juce::Component, public TouchTargettable
    {
    public:
        explicit BasicButtonBase (const juce::String& text);
        ~BasicButtonBase() override;

        Signal<juce::String, LockingPolicies::UIThreadOnly> pressed;

        virtual bool isKeyDown() const { return keyDown; }
        virtual void trigger() { pressed.emit ({}); }

        // The pointer events of the key or its target (positions relative to the event's component).
        void handleDown (const TouchEvent& e);
        void handleDrag (const TouchEvent& e);
        void handleUp (const TouchEvent& e);

        void mouseDown (const juce::MouseEvent& e) override { handleDown (TouchEvent::fromMouseEvent (e)); }
        void mouseDrag (const juce::MouseEvent& e) override { handleDrag (TouchEvent::fromMouseEvent (e)); }
        void mouseUp (const juce::MouseEvent& e) override { handleUp (TouchEvent::fromMouseEvent (e)); }
        void touchTargetChanged() override;

        // Shows the target exactly while the key is visible and enabled.
        void updateTargetVisibility();

    protected:
        // Stores the flag; repaints only while the key is enabled.
        void setKeyDown (bool down);

        bool keyDown = false;

    private:
        juce::Rectangle<int> boundsOf (const TouchEvent& e) const;

        bool pressBeganInside = false;
        juce::Component::SafePointer<TouchTarget> listenedTarget;
    };

    TouchKeyboard();
    ~TouchKeyboard() override;

    Signal<juce::juce_wchar, LockingPolicies::UIThreadOnly> characterTyped;
    Signal<void, LockingPolicies::UIThreadOnly> backPressed;
    Signal<void, LockingPolicies::UIThreadOnly> applyPressed;
    Signal<void, LockingPolicies::UIThreadOnly> doItPressed;
    Signal<void, LockingPolicies::UIThreadOnly> keyboardFocusLost;
    Signal<void, LockingPolicies::UIThreadOnly> focusRequested;

    void typeCharacter (juce::juce_wchar c) { characterTyped.emit (c); }
    void triggerBack() { backPressed.emit(); }
    void triggerDoIt() { doItPressed.emit(); }

    void focusLost (FocusChangeType) override;
    void paint (juce::Graphics&) override;

    // The keyboard as the receiver of its connections (they die with it).
    Trackable* asReceiver() noexcept { return static_cast<TypedSignalListener<void>*> (this); }

    // The face every key draws under its content: a rounded fill while down, nothing while up.
    static void paintKeyFace (juce::Graphics& g, const juce::Component& key, bool down);
    // The outline of the face (for the keys that show a frame while up).
    static void paintKeyOutline (juce::Graphics& g, const juce::Component& key, juce::Colour colour);
    static juce::Rectangle<float> keyFaceArea (const juce::Component& key);
};

// The numeric keypad of the numeric editors: digits, erase, double, halve, sign, APPLY and DO IT. It keeps
// no number; it only emits signals. APPLY and the sign key start disabled until the host enables them.
class TouchNumericKeyboard : public TouchKeyboard, public HWFocusable
{
public:
    class AlphaNumericButtonBase : public TouchKeyboard::BasicButtonBase
    {
    public:
        using BasicButtonBase::BasicButtonBase;
        void enablementChanged() override;
        void paint (juce::Graphics&) override;
        void trigger() override;
    };

    class AlphaNumericButton : public AlphaNumericButtonBase
    {
    public:
        using AlphaNumericButtonBase::AlphaNumericButtonBase;
        void paint (juce::Graphics&) override;
    };

    class ImageButton : public AlphaNumericButtonBase
    {
    public:
        ImageButton (const juce::String& text, juce::Image image);
        void paint (juce::Graphics&) override;
        juce::Image image;
    };

    class ApplyButton : public AlphaNumericButtonBase
    {
    public:
        using AlphaNumericButtonBase::AlphaNumericButtonBase;
        void paint (juce::Graphics&) override;
    };

    class DoItButton : public AlphaNumericButtonBase
    {
    public:
        using AlphaNumericButtonBase::AlphaNumericButtonBase;
        void paint (juce::Graphics&) override;
    };

    // Key order: "0" .. "9", "BACK", "* 2", "/ 2", "-/+", "APPLY", "DO IT".
    static constexpr int numKeys = 16;

    TouchNumericKeyboard();
    ~TouchNumericKeyboard() override;

    Signal<void, LockingPolicies::UIThreadOnly> doublePressed;
    Signal<void, LockingPolicies::UIThreadOnly> halvePressed;
    Signal<void, LockingPolicies::UIThreadOnly> signPressed;
    Property<bool, LockingPolicies::UIThreadOnly> applyEnabled { false };
    Property<bool, LockingPolicies::UIThreadOnly> signEnabled { false };

    // The key with that text and its target; null for an unknown text.
    AlphaNumericButtonBase* getKey (const juce::String& text) const;
    TouchTarget* getTarget (const juce::String& text) const;

    void hwKeyPressed (int key) override;
    void resized() override;
    using juce::Component::keyPressed;

private:
    void keyPressed (const juce::String& text);
    int indexOf (const juce::String& text) const;

    std::vector<std::unique_ptr<TouchTarget>> targets;
    std::vector<std::unique_ptr<AlphaNumericButtonBase>> keys;
};

// The images the keyboards draw, decoded once from the data compiled into the library.
namespace KeyboardImages
{
juce::Image erase();
juce::Image timesTwo();
juce::Image divideByTwo();
juce::Image plusMinus();
juce::Image checkMark();
juce::Image textFieldClear();
} // namespace KeyboardImages
