/*
 * Implements the on-screen keys and the numeric keypad made from them. A press on a key or on its
 * larger touch target goes through the down, drag and up handlers; a release while the key is down
 * calls trigger, which emits the key's name. The keypad looks that name up in its table and either
 * types a digit or emits the matching signal. Keys, targets and texts share one index, so their
 * order has to agree everywhere.
 */
#include "ui/overlays/TouchKeyboard.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"

using namespace TouchColours;

namespace
{
// A key's position here is its identity: digits sit at their own value, the rest must match
// KeyIndex. The text also serves as the component's name, which comes back through the pressed
// signal, so each text has to be unique.
const char* const keyTexts[TouchNumericKeyboard::numKeys] = { "0", "1", "2",    "3",   "4",   "5",   "6",     "7",
                                                              "8", "9", "BACK", "* 2", "/ 2", "-/+", "APPLY", "DO IT" };

enum KeyIndex : int
{
    back = 10,
    timesTwo = 11,
    divideByTwo = 12,
    sign = 13,
    apply = 14,
    doIt = 15
};
} // namespace

namespace KeyboardImages
{
juce::Image erase()
{
    return embeddedImage ("keypad-erase");
}
juce::Image timesTwo()
{
    return embeddedImage ("keypad-times-two");
}
juce::Image divideByTwo()
{
    return embeddedImage ("keypad-divide-by-two");
}
juce::Image plusMinus()
{
    return embeddedImage ("keypad-plus-minus");
}
juce::Image checkMark()
{
    return embeddedImage ("keypad-check-mark");
}
juce::Image textFieldClear()
{
    return embeddedImage ("text-field-clear");
}
} // namespace KeyboardImages

//==============================================================================
TouchKeyboard::BasicButtonBase::BasicButtonBase (const juce::String& text) : juce::Component (text) {}

TouchKeyboard::BasicButtonBase::~BasicButtonBase()
{
    // The safe pointer reads as null if the target was deleted first, so either may go before the
    // other.
    if (auto* t = listenedTarget.getComponent())
        t->removeMouseListener (this);
}

juce::Rectangle<int> TouchKeyboard::BasicButtonBase::boundsOf (const TouchEvent& e) const
{
    // A press on the target is judged in the target's own area, so that a touch anywhere in the key's cell
    // works like a touch on the key.
    if (e.eventComponent != nullptr && e.eventComponent != this)
        return e.eventComponent->getLocalBounds();
    return getLocalBounds();
}

void TouchKeyboard::BasicButtonBase::handleDown (const TouchEvent& e)
{
    // Where the press began is noted even for a disabled key, because handleDrag relies on it for
    // the rest of the gesture.
    pressBeganInside = boundsOf (e).contains (e.position.roundToInt());

    if (! keyDown && isEnabled())
    {
        keyDown = true;
        repaint();
    }
}

// Sliding off the key releases it without triggering, and sliding back presses it again, so the
// user can cancel by lifting the finger elsewhere. A press that did not begin inside is ignored
// here.
void TouchKeyboard::BasicButtonBase::handleDrag (const TouchEvent& e)
{
    if (! pressBeganInside)
        return;

    const bool inside = boundsOf (e).contains (e.position.roundToInt());
    if (inside != keyDown && isEnabled())
    {
        keyDown = inside;
        repaint();
    }
}

void TouchKeyboard::BasicButtonBase::handleUp (const TouchEvent&)
{
    // The trigger may lead the keyboard to delete or rebuild this key's state: the flags are read first.
    const bool wasDown = isKeyDown();
    // After trigger the key may no longer exist, so no member may be touched until this pointer
    // has been checked.
    juce::Component::SafePointer<juce::Component> self (this);

    if (wasDown)
        trigger();

    if (self == nullptr)
        return;

    if (keyDown && isEnabled())
    {
        keyDown = false;
        repaint();
    }
}

void TouchKeyboard::BasicButtonBase::setKeyDown (bool down)
{
    keyDown = down;
    if (isEnabled())
        repaint();
}

void TouchKeyboard::BasicButtonBase::touchTargetChanged()
{
    auto* target = getTouchTarget();

    // The key leaves its former target first; otherwise touches there would still work this key.
    // The new target is remembered even when it is null, so that the destructor has nothing stale
    // to visit.
    if (auto* old = listenedTarget.getComponent(); old != nullptr && old != target)
        old->removeMouseListener (this);

    listenedTarget = target;

    if (target == nullptr)
        return;

    target->addMouseListener (this, false);
    updateTargetVisibility();
    target->setWantsKeyboardFocus (getWantsKeyboardFocus());
}

// The target is shown just while its key is both visible and enabled, so the cell around a
// disabled key takes no touches either.
void TouchKeyboard::BasicButtonBase::updateTargetVisibility()
{
    if (auto* target = getTouchTarget())
        target->setVisible (isVisible() && isEnabled());
}

//==============================================================================
TouchKeyboard::TouchKeyboard() = default;
TouchKeyboard::~TouchKeyboard() = default;

void TouchKeyboard::focusLost (FocusChangeType)
{
    // Focus that moves to a child, such as a key, still counts as the keyboard's own, so the
    // signal goes out when focus has left the whole keyboard.
    if (! hasKeyboardFocus (true))
        keyboardFocusLost.emit();
}

void TouchKeyboard::paint (juce::Graphics& g)
{
    g.fillAll (KeyboardColours::background);
    g.setColour (KeyboardColours::leftBorder);
    g.drawVerticalLine (0, 0.0f, (float) getHeight());
}

// The half-pixel inset makes a one-pixel outline fall on whole pixels: for a key 100 wide the area
// runs from 0.5 to 99.5, and the stroke covers 0 to 1 and 99 to 100. The lower limit of 0 keeps a
// key without size from giving a negative one.
juce::Rectangle<float> TouchKeyboard::keyFaceArea (const juce::Component& key)
{
    return { 0.5f, 0.5f, std::max (0.0f, (float) key.getWidth() - 1.0f), std::max (0.0f, (float) key.getHeight() - 1.0f) };
}

// A key that is up gets no face at all, so the keyboard's background shows through.
void TouchKeyboard::paintKeyFace (juce::Graphics& g, const juce::Component& key, bool down)
{
    if (! down)
        return;

    const auto area = keyFaceArea (key);
    g.setColour (KeyboardColours::keyDown);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (KeyboardColours::keyOutlineDown);
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

void TouchKeyboard::paintKeyOutline (juce::Graphics& g, const juce::Component& key, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (keyFaceArea (key), 5.0f, 1.0f);
}

//==============================================================================
void TouchNumericKeyboard::AlphaNumericButtonBase::enablementChanged()
{
    updateTargetVisibility();
    setAlpha (isEnabled() ? 1.0f : 0.3f);
    // With clicks refused by the key and its target hidden, a touch falls through to whatever lies
    // behind them.
    setInterceptsMouseClicks (isEnabled(), isEnabled());
    repaint();
}

void TouchNumericKeyboard::AlphaNumericButtonBase::paint (juce::Graphics& g)
{
    paintKeyFace (g, *this, isKeyDown());
}

// The enabled check belongs here because handleUp itself looks at the down state alone before it
// calls this.
void TouchNumericKeyboard::AlphaNumericButtonBase::trigger()
{
    if (isEnabled())
        pressed.emit (getName());
}

void TouchNumericKeyboard::AlphaNumericButton::paint (juce::Graphics& g)
{
    AlphaNumericButtonBase::paint (g);
    g.setColour (juce::Colours::white);
    g.setFont (Fonts::getTitilliumWeb (Fonts::Light, 83.66f));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

TouchNumericKeyboard::ImageButton::ImageButton (const juce::String& text, juce::Image img)
    : AlphaNumericButtonBase (text), image (std::move (img))
{
}

void TouchNumericKeyboard::ImageButton::paint (juce::Graphics& g)
{
    AlphaNumericButtonBase::paint (g);
    if (image.isValid())
        g.drawImageAt (image, (getWidth() - image.getWidth()) / 2, (getHeight() - image.getHeight()) / 2);
}

void TouchNumericKeyboard::ApplyButton::paint (juce::Graphics& g)
{
    if (isKeyDown())
        paintKeyFace (g, *this, true);
    else
        paintKeyOutline (g, *this, KeyboardColours::keyDown);

    g.setColour (juce::Colours::white);
    g.setFont (Fonts::getTitilliumWeb (Fonts::Regular, 60.84f));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

void TouchNumericKeyboard::DoItButton::paint (juce::Graphics& g)
{
    if (isKeyDown())
        paintKeyFace (g, *this, true);
    else
        paintKeyOutline (g, *this, KeyboardColours::keyDown);

    const int w = getWidth();
    const int h = getHeight();
    g.setColour (KeyboardColours::doItText);

    const auto mark = KeyboardImages::checkMark();
    // The last argument fills the image's shape with the current colour, so the colour must be set
    // before this call. The mark is centred in the left four tenths and the text starts where they
    // end: at a width of 385 that is 154. The text keeps its place if the image is missing.
    if (mark.isValid())
        g.drawImageAt (mark, (w * 4 / 10 - mark.getWidth()) / 2, (h - mark.getHeight()) / 2, true);

    g.setFont (Fonts::getTitilliumWeb (Fonts::Regular, 60.84f));
    g.drawText ("DO IT", w * 4 / 10, 0, w - w * 4 / 10, h, juce::Justification::left, false);
}

//==============================================================================
TouchNumericKeyboard::TouchNumericKeyboard()
{
    for (int i = 0; i < numKeys; ++i)
    {
        targets.push_back (std::make_unique<TouchTarget> (TouchGesturesProcessor::allGestures));

        std::unique_ptr<AlphaNumericButtonBase> key;
        switch (i)
        {
            case back: key = std::make_unique<ImageButton> (keyTexts[i], KeyboardImages::erase()); break;
            case timesTwo: key = std::make_unique<ImageButton> (keyTexts[i], KeyboardImages::timesTwo()); break;
            case divideByTwo: key = std::make_unique<ImageButton> (keyTexts[i], KeyboardImages::divideByTwo()); break;
            case sign: key = std::make_unique<ImageButton> (keyTexts[i], KeyboardImages::plusMinus()); break;
            case apply: key = std::make_unique<ApplyButton> (keyTexts[i]); break;
            case doIt: key = std::make_unique<DoItButton> (keyTexts[i]); break;
            default: key = std::make_unique<AlphaNumericButton> (keyTexts[i]); break;
        }
        keys.push_back (std::move (key));
    }

    // Each target is added before its key, so the key lies in front and the target catches the
    // touches around it.
    for (int i = 0; i < numKeys; ++i)
    {
        addAndMakeVisible (*targets[(size_t) i]);
        addAndMakeVisible (*keys[(size_t) i]);
    }

    for (int i = 0; i < numKeys; ++i)
    {
        auto& key = *keys[(size_t) i];
        key.setTouchTarget (targets[(size_t) i].get());
        key.pressed.connect ([this] (const juce::String& text) { keyPressed (text); }, asReceiver());
    }

    applyEnabled.connect ([this] (bool on) { keys[apply]->setEnabled (on); }, asReceiver());
    signEnabled.connect ([this] (bool on) { keys[sign]->setEnabled (on); }, asReceiver());
    // The connections react to later changes, so the present states are applied once by hand.
    keys[apply]->setEnabled (applyEnabled.get());
    keys[sign]->setEnabled (signEnabled.get());

    setOpaque (true);
}

TouchNumericKeyboard::~TouchNumericKeyboard()
{
    // A key goes before its target, so it can take itself off the target's listeners while the
    // target still exists.
    for (int i = numKeys - 1; i >= 0; --i)
    {
        keys[(size_t) i].reset();
        targets[(size_t) i].reset();
    }
}

// An unknown text gives -1, which getKey and getTarget turn into a null pointer and keyPressed
// ignores.
int TouchNumericKeyboard::indexOf (const juce::String& text) const
{
    for (int i = 0; i < numKeys; ++i)
        if (text == keyTexts[i])
            return i;
    return -1;
}

TouchNumericKeyboard::AlphaNumericButtonBase* TouchNumericKeyboard::getKey (const juce::String& text) const
{
    const int i = indexOf (text);
    return i < 0 ? nullptr : keys[(size_t) i].get();
}

TouchTarget* TouchNumericKeyboard::getTarget (const juce::String& text) const
{
    const int i = indexOf (text);
    return i < 0 ? nullptr : targets[(size_t) i].get();
}

void TouchNumericKeyboard::keyPressed (const juce::String& text)
{
    const int i = indexOf (text);

    // Digits are typed here and also bring the keyboard focus to the keypad; the other keys leave
    // the focus where it is.
    if (i >= 0 && i <= 9)
    {
        typeCharacter (text[0]);
        grabKeyboardFocus();
        return;
    }

    switch (i)
    {
        case back: triggerBack(); break;
        case timesTwo: doublePressed.emit(); break;
        case divideByTwo: halvePressed.emit(); break;
        case sign: signPressed.emit(); break;
        case apply: applyPressed.emit(); break;
        case doIt: triggerDoIt(); break;
        default: break;
    }
}

void TouchNumericKeyboard::hwKeyPressed (int key)
{
    // A digit key arrives as its number and is turned into a character, so 7 becomes '7'. Keys not
    // handled here are ignored.
    if (key >= 0 && key <= 9)
        typeCharacter ((juce::juce_wchar) ('0' + key));
    else if (key == HWFocusable::signKey)
        signPressed.emit();
    else if (key == HWFocusable::confirmKey)
        triggerDoIt();
}

void TouchNumericKeyboard::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The keys are squares sized by the width alone, while the vertical gaps and the bottom row
    // follow the height. At 1000 by 2000 a key is 258 wide, the columns start at 87, 376 and 665,
    // and the first row runs from 54 to 312.
    const int s = w * 258 / 1000;
    const int x0 = w * 87 / 1000;
    const int t = h * 27 / 1000;
    const int gx = w * 31 / 1000;
    const int gy = h * 21 / 1000;

    auto key = [this] (int i) -> juce::Component& { return *keys[(size_t) i]; };
    auto under = [&] (int i, int above) { key (i).setBounds (key (above).getX(), key (above).getBottom() + gy, s, s); };

    // Each call of under reads the bounds of the key above, so the order must run from the top row
    // down.
    key (7).setBounds (x0, t, s, s);
    key (8).setBounds (key (7).getRight() + gx, t, s, s);
    key (9).setBounds (key (8).getRight() + gx, t, s, s);
    under (4, 7);
    under (5, 8);
    under (6, 9);
    under (1, 4);
    under (2, 5);
    under (3, 6);
    under (sign, 1);
    under (0, 2);
    under (back, 3);
    under (divideByTwo, sign);
    under (timesTwo, back);
    key (apply).setBounds (x0, h * 888 / 1000, w * 385 / 1000, h * 8 / 100);
    key (doIt).setBounds (w * 517 / 1000, h * 888 / 1000, w * 385 / 1000, h * 8 / 100);

    // Cell borders lie midway between neighbouring keys. In the 1000 by 2000 example the first
    // column ends at (345 + 376) / 2 = 360 and the first row at (312 + 354) / 2 = 333.
    const int u = (key (7).getRight() + key (8).getX()) / 2;
    const int o = (key (8).getRight() + key (9).getX()) / 2;
    const int v = (key (7).getBottom() + key (4).getY()) / 2;
    const int c = (key (4).getBottom() + key (1).getY()) / 2;
    const int f = (key (1).getBottom() + key (sign).getY()) / 2;
    const int in = (key (sign).getBottom() + key (divideByTwo).getY()) / 2;
    const int l = (key (divideByTwo).getBottom() + key (apply).getY()) / 2;
    const int m = w / 2;

    auto target = [this] (int i) -> juce::Component& { return *targets[(size_t) i]; };
    // The last column takes the remaining width, so rounding leaves no strip at the right edge.
    // Each row begins where the one above ends, and the targets together cover the whole keypad.
    auto row = [&] (int a, int b, int cc, int y, int height)
    {
        target (a).setBounds (0, y, u, height);
        target (b).setBounds (u, y, o - u, height);
        target (cc).setBounds (o, y, w - o, height);
    };
    row (7, 8, 9, 0, v);
    row (4, 5, 6, v, c - v);
    row (1, 2, 3, c, f - c);
    row (sign, 0, back, f, in - f);
    // The last two rows hold two keys each, so their cells split at the middle instead of at the
    // column borders.
    target (divideByTwo).setBounds (0, in, m, l - in);
    target (timesTwo).setBounds (m, in, w - m, l - in);
    target (apply).setBounds (0, l, m, h - l);
    target (doIt).setBounds (m, l, w - m, h - l);
}
