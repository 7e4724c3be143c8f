#pragma once

#include "ui/widgets/TouchImageComponents.h"
#include "ui/widgets/touch/HWFocus.h"
#include "ui/widgets/touch/TouchTarget.h"
#include "ui/widgets/touch/UIControl.h"

#include <functional>
#include <memory>

class TouchDrawableButtonBase;

// One behaviour of a touch button between press and release. The button moves to the next state when the
// current one emits `finished`.
class TouchButtonState : public TypedSignalListener<void>
{
public:
    explicit TouchButtonState (TouchDrawableButtonBase& b) : button (b) {}
    virtual ~TouchButtonState() = default;

    virtual void enter() {}
    virtual void leave (TouchButtonState* next) { (void) next; }
    virtual void mouseDown (const TouchEvent&) {}
    virtual void mouseDrag (const TouchEvent&) {}
    virtual void mouseUp (const TouchEvent&) {}

    Signal<void, LockingPolicies::UIThreadOnly> finished;

protected:
    TouchDrawableButtonBase& button;
};

// Waiting for a touch: a press is announced and the button moves on to its pressed state.
class TouchButtonReleasedState : public TouchButtonState
{
public:
    using TouchButtonState::TouchButtonState;
    void mouseDown (const TouchEvent&) override;
};

// Reports presses and releases only.
class TouchButtonPressedStateNoTrigger : public TouchButtonState
{
public:
    using TouchButtonState::TouchButtonState;
    void mouseDown (const TouchEvent&) override;
    void mouseUp (const TouchEvent&) override;
};

// Shows the pressed look while the finger stays on the button (or its touch target); fires on release.
class TouchButtonPressedStateWithTriggerOnRelease : public TouchButtonState
{
public:
    using TouchButtonState::TouchButtonState;
    void enter() override;
    void mouseDrag (const TouchEvent&) override;
};

// A component showing one of two faces (normal and pressed) whose touch behaviour is a state object.
// It takes the raw pointer events of its touch target, holds the hardware focus and fires on the confirm
// key. Message thread only.
class TouchDrawableButtonBase : public juce::Component, public TouchHWFocusable, public TouchTargettable
{
public:
    TouchDrawableButtonBase (const juce::String& name, juce::Component* normalFace, juce::Component* pressedFace);
    ~TouchDrawableButtonBase() override;

    Signal<void, LockingPolicies::UIThreadOnly> hwFocusGainedSignal;
    Signal<void, LockingPolicies::UIThreadOnly> hwFocusLostSignal;
    Signal<void, LockingPolicies::UIThreadOnly> pressedSignal;
    Signal<void, LockingPolicies::UIThreadOnly> releasedSignal;
    Property<TouchButtonState*, LockingPolicies::UIThreadOnly> state { nullptr };

    // Shows the pressed look and announces the press (nothing while disabled).
    virtual void press();
    // Drops the pressed look and announces the release; the buttons also fire here.
    virtual void release();

    void setState (TouchButtonState* next);
    void setShowsDown (bool shouldShowDown);
    bool getShowsDown() const noexcept { return showsDown; }

    void setNormalFace (juce::Component* face);
    void setPressedFace (juce::Component* face);
    juce::Component* getNormalFace() const noexcept { return normalFace.get(); }
    juce::Component* getPressedFace() const noexcept { return pressedFace.get(); }

    // 0, 1, 2: the normal face's fill, line, accent colour; 3, 4, 5: the pressed face's.
    void setFaceColour (int which, juce::Colour colour);

    bool leavesDownWhenDraggedOut = true;
    bool highlightsFacesOnFocus = true;
    float disabledAlpha = 0.3f;

    // The pointer events as the button takes them (from itself or its touch target).
    void handleMouseDown (const TouchEvent& e);
    void handleMouseDrag (const TouchEvent& e);
    void handleMouseUp (const TouchEvent& e);

    void mouseDown (const juce::MouseEvent& e) override { handleMouseDown (TouchEvent::fromMouseEvent (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { handleMouseDrag (TouchEvent::fromMouseEvent (e)); }
    void mouseUp (const juce::MouseEvent& e) override { handleMouseUp (TouchEvent::fromMouseEvent (e)); }

    void setVisible (bool shouldBeVisible) override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void resized() override;

    void hwFocusGained() override;
    void hwFocusLost() override;
    void hwKeyPressed (int key) override;
    void touchTargetChanged() override;

    // Whether the event's position lies on the button or on its touch target.
    bool isOverButtonOrTarget (const TouchEvent& e);
    bool isOverButton (const TouchEvent& e);

protected:
    // Shows the face that matches the pressed look.
    virtual void updateFaces();
    void showFaces (bool pressed);
    void updateTargetVisibility();

    bool showsDown = false;

private:
    void installFace (std::unique_ptr<juce::Component>& slot, juce::Component* face);

    std::unique_ptr<juce::Component> normalFace;
    std::unique_ptr<juce::Component> pressedFace;
    bool faceColoursSaved = false;
    juce::Colour savedNormalAccent, savedNormalLine, savedPressedAccent, savedPressedLine;
    juce::Component::SafePointer<juce::Component> listenedTarget;
};

// A button holding an on/off value. Press modes: 0 toggles on release (default), 1 toggles on press,
// 2 is on while held, 3 only reports presses.
class TouchDrawableToggleButton : public TouchDrawableButtonBase, public UIControl<bool>
{
public:
    enum PressMode : int
    {
        triggerOnRelease = 0,
        triggerOnPress = 1,
        momentary = 2,
        noTrigger = 3
    };

    // With faces of the caption's text.
    explicit TouchDrawableToggleButton (const juce::String& caption, std::function<void (bool)> onChange = {});
    TouchDrawableToggleButton (const juce::String& name, juce::Component* normalFace, juce::Component* pressedFace,
                               std::function<void (bool)> onChange = {});
    ~TouchDrawableToggleButton() override;

    void setRadioBehaviour (bool shouldBeRadio) { radioBehaviour = shouldBeRadio; }
    bool hasRadioBehaviour() const noexcept { return radioBehaviour; }
    void setPlainDownLook (bool plain);
    bool hasPlainDownLook() const noexcept { return plainDownLook; }
    void setPressMode (int mode) { pressMode = mode; }
    int getPressMode() const noexcept { return pressMode; }

    std::function<void (bool)> onChange;

    void release() override;
    void valueChanged() override;
    void hwEncoderTurned (juce::int8 steps, bool flag) override;

    // What a touch does to the value (used by the states).
    void toggleOnRelease();
    void flip();
    void setValueByTouch (bool on);

protected:
    void updateFaces() override;

private:
    class PressedStateWithTriggerOnRelease;
    class PressedStateWithTriggerOnPress;
    class PressedStateWithMomentToggle;

    void init();
    void notifyChange();
    TouchButtonState* pressedState();

    bool radioBehaviour = false;
    bool plainDownLook = false;
    int pressMode = triggerOnRelease;
    TouchButtonReleasedState releasedState { *this };
    std::unique_ptr<TouchButtonState> onReleaseState;
    std::unique_ptr<TouchButtonState> onPressState;
    std::unique_ptr<TouchButtonState> momentaryState;
    TouchButtonPressedStateNoTrigger noTriggerState { *this };
};

// A push button running a callback. Press modes: 0 fires on release (default), 1 fires on press and pops up
// 250 ms later; any other value never fires.
class TouchDrawableButton : public TouchDrawableButtonBase, public TypedSignalListener<void>
{
public:
    enum PressMode : int
    {
        triggerOnRelease = 0,
        triggerOnPress = 1
    };

    static constexpr int popUpMs = 250;

    TouchDrawableButton (const juce::String& name, juce::Component* normalFace, juce::Component* pressedFace,
                         std::function<void()> onClick = {});
    // Faces of an image: plain, and over a red rounded rectangle when pressed.
    TouchDrawableButton (const juce::String& name, const juce::Image& image, int placement,
                         std::function<void()> onClick = {});
    TouchDrawableButton (const juce::String& name, const juce::Image& image, int placement, int imageType,
                         std::function<void()> onClick = {});
    ~TouchDrawableButton() override;

    void setPressMode (int mode) { pressMode = mode; }
    int getPressMode() const noexcept { return pressMode; }

    std::function<void()> onClick;

    void release() override;
    void click();

private:
    class PressedStateWithTriggerOnRelease;
    class PressedStateWithTriggerOnPress;

    void init();

    int pressMode = triggerOnRelease;
    TouchButtonReleasedState releasedState { *this };
    std::unique_ptr<TouchButtonState> onReleaseState;
    std::unique_ptr<TouchButtonState> onPressState;
};
