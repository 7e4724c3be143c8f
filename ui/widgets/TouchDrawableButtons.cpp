/*
 * Implements toggle and push buttons that show one of two face components and leave press handling
 * to small state objects. Touch events go through the handleMouse methods to the current state.
 * When a state is done it emits finished, which the button has connected to setState, so control
 * alternates between releasedState and the pressed state chosen by pressMode. Pressed states
 * trigger the value change or click, while showsDown, and for toggles also the value, decides
 * which face is visible. Focus highlighting and the separate touch target are handled in the base
 * class.
 */
#include "ui/widgets/TouchDrawableButtons.h"

#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/Fonts.h"

namespace
{

TouchImageComponent* asImageComponent (juce::Component* c)
{
    // Gives null for a null pointer as well as for a face of another class, so one check by the
    // caller covers both.
    return dynamic_cast<TouchImageComponent*> (c);
}
} // namespace

// ---- states --------------------------------------------------------------------------------------------

void TouchButtonReleasedState::mouseDown (const TouchEvent&)
{
    // Announced before finished, because finished switches state and the next state's enter may
    // already click or change the value. A toggle raises dragging on pressedSignal, so that change
    // falls inside the gesture.
    button.pressedSignal.emit();
    finished.emit();
}

void TouchButtonPressedStateNoTrigger::mouseDown (const TouchEvent&)
{
    button.pressedSignal.emit();
}

// Reports the release and returns to the released state, leaving the value alone.
void TouchButtonPressedStateNoTrigger::mouseUp (const TouchEvent&)
{
    button.releasedSignal.emit();
    finished.emit();
}

void TouchButtonPressedStateWithTriggerOnRelease::enter()
{
    button.setShowsDown (true);
}

void TouchButtonPressedStateWithTriggerOnRelease::mouseDrag (const TouchEvent& e)
{
    if (button.getShowsDown())
    {
        // With leavesDownWhenDraggedOut off, the button stays down wherever the finger goes, so
        // lifting it still triggers.
        if (button.leavesDownWhenDraggedOut && ! button.isOverButtonOrTarget (e))
            button.setShowsDown (false);
    }
    else if (button.isEnabled() && button.isOverButtonOrTarget (e))
    {
        // Sliding back on presses the button again. The derived mouseUp methods test showsDown, so
        // this flag decides whether lifting the finger triggers.
        button.setShowsDown (true);
    }
}

// ---- base ----------------------------------------------------------------------------------------------

TouchDrawableButtonBase::TouchDrawableButtonBase (const juce::String& name, juce::Component* normal,
                                                  juce::Component* pressed)
    : juce::Component (name)
{
    setFocusRingMargins (1, 1, 1, 1);
    focusRingThickness = 3.0f;
    setWantsKeyboardFocus (false);
    installFace (normalFace, normal);
    installFace (pressedFace, pressed);
    // During base construction this runs the base version; the toggle repeats the call in its
    // init, once its value can count.
    updateFaces();
}

TouchDrawableButtonBase::~TouchDrawableButtonBase()
{
    // The target may have been destroyed already, in which case the pointer reads null. If it
    // still exists, it must not keep a listener that is going away.
    if (auto* target = listenedTarget.getComponent())
        target->removeMouseListener (this);
}

// Takes ownership of the raw pointer and deletes the face it replaces. Null is allowed and leaves
// the slot empty.
void TouchDrawableButtonBase::installFace (std::unique_ptr<juce::Component>& slot, juce::Component* face)
{
    // Taken out of the child list before the reset below deletes it.
    if (slot != nullptr)
        removeChildComponent (slot.get());
    slot.reset (face);
    if (face != nullptr)
    {
        // Added without being made visible; the updateFaces call that follows in each caller
        // decides which face shows.
        addChildComponent (face);
        face->setBounds (getLocalBounds());
    }
}

void TouchDrawableButtonBase::setNormalFace (juce::Component* face)
{
    installFace (normalFace, face);
    updateFaces();
    resized();
}

void TouchDrawableButtonBase::setPressedFace (juce::Component* face)
{
    installFace (pressedFace, face);
    updateFaces();
    resized();
}

// Indices 0 to 2 address the normal face and 3 and up the pressed one, with the remainder by 3
// choosing fill, line or accent. For example, 4 is the line colour of the pressed face. A face
// that is missing or not a TouchImageComponent is skipped.
void TouchDrawableButtonBase::setFaceColour (int which, juce::Colour colour)
{
    auto* face = asImageComponent (which < 3 ? normalFace.get() : pressedFace.get());
    if (face == nullptr)
        return;

    switch (which % 3)
    {
        case 0: face->setFillColour (colour); break;
        case 1: face->setLineColour (colour); break;
        default: face->setAccentColour (colour); break;
    }
}

// Presses from code without going through the state objects, so no pressed state is entered. A
// disabled button ignores it.
void TouchDrawableButtonBase::press()
{
    if (! isEnabled())
        return;
    setShowsDown (true);
    pressedSignal.emit();
}

void TouchDrawableButtonBase::release()
{
    setShowsDown (false);
    releasedSignal.emit();
}

void TouchDrawableButtonBase::setState (TouchButtonState* next)
{
    // The old state learns its successor before the switch. The new one is stored before its enter
    // runs, so a transition started inside enter leaves from the right state. Null is accepted and
    // leaves the button without a state, which makes the handleMouse methods do nothing.
    if (auto* current = state.get())
        current->leave (next);
    state.set (next);
    if (next != nullptr)
        next->enter();
}

void TouchDrawableButtonBase::setShowsDown (bool shouldShowDown)
{
    // Drags call this repeatedly, so an unchanged flag returns before any repaint.
    if (showsDown == shouldShowDown)
        return;
    showsDown = shouldShowDown;
    updateFaces();
    repaint();
}

void TouchDrawableButtonBase::showFaces (bool pressed)
{
    if (pressedFace != nullptr)
        pressedFace->setVisible (pressed);
    if (normalFace != nullptr)
        normalFace->setVisible (! pressed);
}

void TouchDrawableButtonBase::updateFaces()
{
    showFaces (showsDown);
}

void TouchDrawableButtonBase::handleMouseDown (const TouchEvent& e)
{
    if (auto* s = state.get())
        s->mouseDown (e);
}

void TouchDrawableButtonBase::handleMouseDrag (const TouchEvent& e)
{
    if (auto* s = state.get())
        s->mouseDrag (e);
}

void TouchDrawableButtonBase::handleMouseUp (const TouchEvent& e)
{
    if (auto* s = state.get())
        s->mouseUp (e);
}

bool TouchDrawableButtonBase::isOverButton (const TouchEvent& e)
{
    return touchContains (*this, e.positionRelativeTo (this).toInt());
}

// The touch target counts as part of the button, so a finger resting on the target but outside the
// button keeps it down. Each test uses the event's position relative to the component tested.
bool TouchDrawableButtonBase::isOverButtonOrTarget (const TouchEvent& e)
{
    if (isOverButton (e))
        return true;
    auto* target = getTouchTarget();
    return target != nullptr && touchContains (*target, e.positionRelativeTo (target).toInt());
}

void TouchDrawableButtonBase::updateTargetVisibility()
{
    // The target is a separate component, so it has to follow the button by hand; otherwise it
    // would go on taking touches for a hidden or disabled button.
    if (auto* target = getTouchTarget())
        target->setVisible (isVisible() && isEnabled());
}

void TouchDrawableButtonBase::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    updateTargetVisibility();
}

bool TouchDrawableButtonBase::hitTest (int x, int y)
{
    // A disabled button fails the hit test, so touches pass to whatever lies behind it.
    return isEnabled() && juce::Component::hitTest (x, y);
}

void TouchDrawableButtonBase::enablementChanged()
{
    // The target, the opacity and the enabled property all mirror the component's own flag and are
    // brought in line together here.
    updateTargetVisibility();
    setAlpha (isEnabled() ? 1.0f : disabledAlpha);
    enabled.set (isEnabled());
}

void TouchDrawableButtonBase::paint (juce::Graphics&)
{
    // The faces are children and are drawn after this, so the button paints nothing itself and
    // just picks the face.
    updateFaces();
}

void TouchDrawableButtonBase::paintOverChildren (juce::Graphics& g)
{
    if (! hasHWFocus())
        return;
    const auto r = getLocalBounds().toFloat();
    g.setColour (TouchColours::Base::focusRed);
    g.drawRoundedRectangle (r.getX() + 1.0f, r.getY() + 1.0f, std::max (0.0f, r.getWidth() - 2.0f),
                            std::max (0.0f, r.getHeight() - 2.0f), 5.0f, 2.0f);
}

void TouchDrawableButtonBase::focusGained (FocusChangeType)
{
    // Passes ordinary keyboard focus on as hardware focus.
    grabHWFocus();
}

void TouchDrawableButtonBase::resized()
{
    if (normalFace != nullptr)
        normalFace->setBounds (getLocalBounds());
    if (pressedFace != nullptr)
        pressedFace->setBounds (getLocalBounds());
}

void TouchDrawableButtonBase::hwFocusGained()
{
    // The saved flag guards against a second gain without a loss between, which would store the
    // red highlight as the original colours.
    if (highlightsFacesOnFocus && ! faceColoursSaved)
    {
        auto* normal = asImageComponent (normalFace.get());
        auto* pressed = asImageComponent (pressedFace.get());

        if (normal != nullptr)
        {
            savedNormalAccent = normal->getAccentColour();
            savedNormalLine = normal->getLineColour();
        }
        if (pressed != nullptr)
        {
            savedPressedAccent = pressed->getAccentColour();
            savedPressedLine = pressed->getLineColour();
        }
        faceColoursSaved = true;

        for (auto* face : { normal, pressed })
        {
            if (face == nullptr)
                continue;
            // Image faces are highlighted through the accent colour and text faces through the
            // line colour; a face with both gets both.
            if (face->hasImage())
                face->setAccentColour (TouchColours::Base::focusRed);
            if (face->hasText())
                face->setLineColour (TouchColours::Base::focusRed);
        }
    }

    repaint();
    hwFocusGainedSignal.emit();
}

void TouchDrawableButtonBase::hwFocusLost()
{
    // Tests the saved flag and not highlightsFacesOnFocus, so the colours come back even if that
    // option was turned off during focus.
    if (faceColoursSaved)
    {
        if (auto* normal = asImageComponent (normalFace.get()))
        {
            normal->setAccentColour (savedNormalAccent);
            normal->setLineColour (savedNormalLine);
        }
        if (auto* pressed = asImageComponent (pressedFace.get()))
        {
            pressed->setAccentColour (savedPressedAccent);
            pressed->setLineColour (savedPressedLine);
        }
        faceColoursSaved = false;
    }

    repaint();
    hwFocusLostSignal.emit();
}

void TouchDrawableButtonBase::hwKeyPressed (int key)
{
    // The confirm key goes straight to release, with no press before it.
    if (key == HWFocusable::confirmKey)
        release();
}

void TouchDrawableButtonBase::touchTargetChanged()
{
    auto* target = getTouchTarget();
    // Swaps listeners only when the target really changed. The old target may be gone already,
    // hence the null check.
    if (target != listenedTarget.getComponent())
    {
        if (auto* old = listenedTarget.getComponent())
            old->removeMouseListener (this);
        listenedTarget = target;
        if (target != nullptr)
            target->addMouseListener (this, false);
    }

    if (target != nullptr)
    {
        // Done even for an unchanged target, so its visibility and focus setting match the button
        // after each call.
        target->setVisible (isVisible() && isEnabled());
        target->setWantsKeyboardFocus (getWantsKeyboardFocus());
    }
}

// ---- toggle button --------------------------------------------------------------------------------------

class TouchDrawableToggleButton::PressedStateWithTriggerOnRelease : public TouchButtonPressedStateWithTriggerOnRelease
{
public:
    explicit PressedStateWithTriggerOnRelease (TouchDrawableToggleButton& b)
        : TouchButtonPressedStateWithTriggerOnRelease (b), toggle (b)
    {
    }

    void mouseUp (const TouchEvent&) override
    {
        // Not down means the finger slid off, and then the value stays. Otherwise the value
        // changes before releasedSignal, because that signal ends dragging and the edit must come
        // first.
        if (toggle.getShowsDown())
        {
            toggle.toggleOnRelease();
            toggle.releasedSignal.emit();
        }
        toggle.setShowsDown (false);
        // Emitted last, since it switches the button to another state.
        finished.emit();
    }

private:
    TouchDrawableToggleButton& toggle;
};

class TouchDrawableToggleButton::PressedStateWithTriggerOnPress : public TouchButtonState
{
public:
    explicit PressedStateWithTriggerOnPress (TouchDrawableToggleButton& b) : TouchButtonState (b), toggle (b) {}
    // The value flips as soon as this state is entered, so lifting the finger just returns to the
    // released state.
    void enter() override { toggle.flip(); }
    void mouseUp (const TouchEvent&) override { finished.emit(); }

private:
    TouchDrawableToggleButton& toggle;
};

class TouchDrawableToggleButton::PressedStateWithMomentToggle : public TouchButtonState
{
public:
    explicit PressedStateWithMomentToggle (TouchDrawableToggleButton& b) : TouchButtonState (b), toggle (b) {}
    // The value is on while the finger is down and goes off when it lifts, wherever that happens.
    void enter() override { toggle.setValueByTouch (true); }
    void mouseUp (const TouchEvent&) override
    {
        toggle.setValueByTouch (false);
        finished.emit();
    }

private:
    TouchDrawableToggleButton& toggle;
};

TouchDrawableToggleButton::TouchDrawableToggleButton (const juce::String& caption, std::function<void (bool)> change)
    : TouchDrawableToggleButton (caption,
                                 new TouchTextImageComponent (caption, 3, juce::Colour (128, 130, 133),
                                                              juce::Colour (128, 130, 133), Fonts::Thin, 16.0f, 36),
                                 new TouchTextImageComponent (caption, 9, juce::Colour (199, 206, 209),
                                                              juce::Colour (53, 52, 55), Fonts::SemiBold, 16.0f, 36),
                                 std::move (change))
{
}

TouchDrawableToggleButton::TouchDrawableToggleButton (const juce::String& name, juce::Component* normal,
                                                      juce::Component* pressed, std::function<void (bool)> change)
    : TouchDrawableButtonBase (name, normal, pressed), onChange (std::move (change))
{
    init();
}

TouchDrawableToggleButton::~TouchDrawableToggleButton()
{
    // The state objects belong to this class and are destroyed before the base, so the base's
    // pointer to them is cleared first. Setting it directly avoids the leave call that setState
    // would make.
    state.set (nullptr);
}

void TouchDrawableToggleButton::init()
{
    onReleaseState = std::make_unique<PressedStateWithTriggerOnRelease> (*this);
    onPressState = std::make_unique<PressedStateWithTriggerOnPress> (*this);
    momentaryState = std::make_unique<PressedStateWithMomentToggle> (*this);

    auto* receiver = static_cast<UIControl<bool>*> (this);
    // pressedState is evaluated at each press, so a new pressMode takes effect from the next
    // press.
    releasedState.finished.connect ([this] { setState (pressedState()); }, receiver);
    for (auto* s : { onReleaseState.get(), onPressState.get(), momentaryState.get(),
                     static_cast<TouchButtonState*> (&noTriggerState) })
        s->finished.connect ([this] { setState (&releasedState); }, receiver);

    // Hardware focus counts as a gesture just like a touch: gaining it raises dragging and losing
    // it lowers it.
    hwFocusGainedSignal.connect ([this] { dragging.set (true); }, receiver);
    pressedSignal.connect ([this] { dragging.set (true); }, receiver);
    hwFocusLostSignal.connect ([this] { dragging.set (false); }, receiver);
    releasedSignal.connect ([this] { dragging.set (false); }, receiver);

    setState (&releasedState);
    // Needed again here because the base constructor could not take the toggle's value into
    // account.
    updateFaces();
}

TouchButtonState* TouchDrawableToggleButton::pressedState()
{
    switch (pressMode)
    {
        case triggerOnRelease: return onReleaseState.get();
        case triggerOnPress: return onPressState.get();
        case momentary: return momentaryState.get();
        case noTrigger: return &noTriggerState;
        // An unknown mode re-enters the released state, so a press emits pressedSignal and changes
        // nothing else.
        default: return &releasedState;
    }
}

void TouchDrawableToggleButton::setPlainDownLook (bool plain)
{
    plainDownLook = plain;
    updateFaces();
    repaint();
}

void TouchDrawableToggleButton::notifyChange()
{
    // The callback is optional. It receives the value held after the edit, so callers edit first.
    if (onChange)
        onChange (value.get());
}

void TouchDrawableToggleButton::toggleOnRelease()
{
    // In a radio group a touch cannot switch off the active button; this returns without a
    // callback either.
    if (radioBehaviour && value.get())
        return;
    editValue (! value.get());
    notifyChange();
}

void TouchDrawableToggleButton::flip()
{
    editValue (! value.get());
    notifyChange();
}

void TouchDrawableToggleButton::setValueByTouch (bool on)
{
    editValue (on);
    notifyChange();
}

void TouchDrawableToggleButton::release()
{
    // An active radio button keeps its value, but unlike in toggleOnRelease the callback still
    // runs.
    if (! (radioBehaviour && value.get()))
        editValue (! value.get());
    notifyChange();
    // Comes last, because it emits releasedSignal, which lowers dragging.
    TouchDrawableButtonBase::release();
}

void TouchDrawableToggleButton::valueChanged()
{
    updateFaces();
    repaint();
}

void TouchDrawableToggleButton::hwEncoderTurned (juce::int8 steps, bool)
{
    // Positive steps ask for on, anything else for off, and a turn towards the current value does
    // nothing. When off, +3 switches on; a further +1 has no effect.
    if ((steps > 0) != value.get())
    {
        dragging.set (true);
        release();
        dragging.set (false);
    }
}

void TouchDrawableToggleButton::updateFaces()
{
    if (plainDownLook)
    {
        TouchDrawableButtonBase::updateFaces();
        return;
    }

    const bool on = value.get();
    // At rest, on shows the pressed face and off the normal one. While held, the faces swap to
    // preview the result: off and down shows pressed, on and down shows normal. An active radio
    // button will not switch off, so it keeps the pressed face when held.
    showFaces (on != showsDown || (on && showsDown && radioBehaviour));
}

// ---- push button ----------------------------------------------------------------------------------------

class TouchDrawableButton::PressedStateWithTriggerOnRelease : public TouchButtonPressedStateWithTriggerOnRelease
{
public:
    explicit PressedStateWithTriggerOnRelease (TouchDrawableButton& b)
        : TouchButtonPressedStateWithTriggerOnRelease (b), push (b)
    {
    }

    void mouseUp (const TouchEvent&) override
    {
        // The click happens only if the finger is still on the button or the button was kept down.
        // It comes before releasedSignal, the same order as in release.
        if (push.getShowsDown())
        {
            push.click();
            push.releasedSignal.emit();
        }
        push.setShowsDown (false);
        finished.emit();
    }

private:
    TouchDrawableButton& push;
};

class TouchDrawableButton::PressedStateWithTriggerOnPress : public TouchButtonState
{
public:
    explicit PressedStateWithTriggerOnPress (TouchDrawableButton& b)
        : TouchButtonState (b), push (b), timer (TouchTimerService::current().createTimer ([this] { popUp(); }))
    {
    }

    // Clicks at once and stays down for popUpMs. This class has no mouseUp of its own, so the
    // timer ends the press, not the finger.
    void enter() override
    {
        push.setShowsDown (true);
        push.click();
        timer->start (TouchDrawableButton::popUpMs);
    }

private:
    void popUp()
    {
        // Stopped first, so it fires once per press.
        timer->stop();
        push.setShowsDown (false);
        finished.emit();
    }

    TouchDrawableButton& push;
    std::unique_ptr<TouchTimer> timer;
};

TouchDrawableButton::TouchDrawableButton (const juce::String& name, juce::Component* normal, juce::Component* pressed,
                                          std::function<void()> click)
    : TouchDrawableButtonBase (name, normal, pressed), onClick (std::move (click))
{
    init();
}

TouchDrawableButton::TouchDrawableButton (const juce::String& name, const juce::Image& image, int placement,
                                          std::function<void()> click)
    : TouchDrawableButton (name, image, placement, 9, std::move (click))
{
}

TouchDrawableButton::TouchDrawableButton (const juce::String& name, const juce::Image& image, int placement,
                                          int imageType, std::function<void()> click)
    : TouchDrawableButton (name, new TouchPNGImageComponent (image, placement, {}, {}, {}, imageType),
                           new TouchPNGImageComponent (image, placement, juce::Colour (183, 28, 43), {}, {}, imageType),
                           std::move (click))
{
}

TouchDrawableButton::~TouchDrawableButton()
{
    // Cleared before the state objects owned here are destroyed, so the base is not left pointing
    // at them.
    state.set (nullptr);
}

void TouchDrawableButton::init()
{
    onReleaseState = std::make_unique<PressedStateWithTriggerOnRelease> (*this);
    onPressState = std::make_unique<PressedStateWithTriggerOnPress> (*this);

    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    releasedState.finished.connect (
        [this]
        {
            // The mode is read at each press. Any other mode stays in the released state, so a
            // press then emits pressedSignal without a click.
            if (pressMode == triggerOnRelease)
                setState (onReleaseState.get());
            else if (pressMode == triggerOnPress)
                setState (onPressState.get());
        },
        receiver);
    for (auto* s : { onReleaseState.get(), onPressState.get() })
        s->finished.connect ([this] { setState (&releasedState); }, receiver);

    setState (&releasedState);
}

void TouchDrawableButton::click()
{
    // Calling an empty std::function throws, so a button without a callback skips it.
    if (onClick)
        onClick();
}

void TouchDrawableButton::release()
{
    // Runs the action without asking whether the button is down or enabled, then clears the down
    // look and emits releasedSignal.
    click();
    TouchDrawableButtonBase::release();
}
