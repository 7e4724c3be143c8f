/*
 * A combo box that displays its choice through an inner juce::ComboBox but opens its own Menu
 * through a MenuLauncher. Each item is kept in both, under the same id, and value + itemIdOffset
 * gives that id. Menu choices, keypad entries and encoder steps end in setValue with notification
 * 1, while updateSelection carries the value back to the inner box and an open menu. After a run
 * of addItem calls, itemsChanged has to be called to fit the keypad entry to the new count.
 * menuOpen guards against opening twice.
 */
#include "ui/widgets/TouchComboBox.h"

#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include <climits>
#include <cmath>

namespace
{
const juce::Colour textGreen { 93, 213, 167 };
const juce::Colour entryRed { 183, 28, 43 };

// Turns a size in points into the font height that the Fonts calls here are given.
float touchHeight (float points)
{
    return points / Fonts::titilliumHeightToPoints;
}

// Styles 0, 3 and 6 have no arrow. Separately, styles 0 to 2 carry the header and 1 and 4 the
// underline.
bool hasArrow (int style)
{
    return style == 1 || style == 2 || style == 4 || style == 5;
}
} // namespace

TouchComboBoxBase::InternalComboBox::InternalComboBox (TouchComboBoxBase& o) : owner (o) {}

void TouchComboBoxBase::InternalComboBox::lookAndFeelChanged()
{
    // The base call may switch keyboard focus back on for the inner box. Restoring the old setting
    // leaves focus with the outer component, which handles the keys.
    const bool wantsFocus = getWantsKeyboardFocus();
    juce::ComboBox::lookAndFeelChanged();
    setWantsKeyboardFocus (wantsFocus);
    juce::ignoreUnused (owner);
}

TouchComboBoxBase::TouchComboBoxBase (MenuLauncher* launcher, const juce::String& name, bool externally, int idOffset,
                                      int keyOffset, float nameHeight, float itemHeight, int headerJust, int textJust,
                                      int boxStyle, bool itemNumber, juce::Colour numberColour, bool showNameInHeader,
                                      bool keepsMenu)
    : juce::Component (name),
      internalComboBox (*this),
      gestures (this, TouchGesturesProcessor::doubleTap | TouchGesturesProcessor::longPress),
      menuLauncher (launcher),
      nameFontHeight (nameHeight),
      itemFontHeight (itemHeight),
      headerJustification (headerJust),
      textJustification (textJust),
      itemIdOffset (idOffset),
      keypadOffset (keyOffset),
      listName (name),
      arrowProportion (boxStyle <= 2 ? 0.286f : 0.5f),
      itemNumberColour (numberColour),
      launchesMenuExternally (externally),
      style (std::clamp (boxStyle, 0, 6)),
      showsItemNumber (itemNumber),
      menu (std::make_shared<Menu> (name)),
      keepsMenuOnRebuild (keepsMenu)
{
    // The inner box is for display: clicks fall through to the outer component, where the gestures
    // are handled.
    internalComboBox.setInterceptsMouseClicks (false, false);
    internalComboBox.setWantsKeyboardFocus (false);
    internalComboBox.setJustificationType (juce::Justification (textJustification));
    internalComboBox.setColour (juce::Label::textColourId, textGreen);
    internalComboBox.setColour (juce::ComboBox::textColourId, textGreen);
    internalComboBox.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    internalComboBox.addListener (this);

    setFocusRingMargins (0, 15, 0, 0);

    addAndMakeVisible (internalComboBox);

    headerLabel.setInterceptsMouseClicks (false, false);
    headerLabel.setColour (juce::Label::textColourId, juce::Colour (85, 89, 91));
    headerLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    headerLabel.setJustificationType (juce::Justification (headerJustification));
    headerLabel.setFont (Fonts::getTitilliumWeb (Fonts::Regular, touchHeight (nameFontHeight)));
    headerLabel.setText (showNameInHeader ? name : juce::String(), juce::dontSendNotification);
    if (style <= 2)
        addAndMakeVisible (headerLabel);

    arrow = std::make_unique<TouchDownArrowImageComponent> (juce::Colour (198, 205, 208), arrowColour);
    addChildComponent (*arrow);
    arrow->setVisible (hasArrow (style));

    gestures.addListener (this);
    setWantsKeyboardFocus (true);
    // Gives the keypad entry a valid format while the list is still empty.
    itemsChanged();
}

TouchComboBoxBase::~TouchComboBoxBase()
{
    internalComboBox.removeListener (this);
}

// ---- items ---------------------------------------------------------------------------------------------

void TouchComboBoxBase::clearItems()
{
    // A box with keepsMenuOnRebuild leaves its menu open while the same Menu object is emptied and
    // refilled.
    if (menuOpen.get() && ! keepsMenuOnRebuild)
        dismissMenu();

    // Without a notification, emptying the list does not come back through comboBoxChanged.
    internalComboBox.clear (juce::dontSendNotification);
    menu->clear();
    itemsChanged();
}

// The id must not be 0, which juce::ComboBox reserves for no selection. The enabled flag is stored
// in the menu item alone; updateSelection and the encoder look it up there.
void TouchComboBoxBase::addItem (const juce::String& text, int itemId, bool isEnabled)
{
    internalComboBox.addItem (text, itemId);
    menu->root->addItem (itemId, text, isEnabled);
}

void TouchComboBoxBase::changeItemText (int itemId, const juce::String& text)
{
    if (internalComboBox.indexOfItemId (itemId) >= 0
        && internalComboBox.getItemText (internalComboBox.indexOfItemId (itemId)) != text)
    {
        const bool wasSelected = internalComboBox.getSelectedId() == itemId;
        internalComboBox.changeItemText (itemId, text);
        if (wasSelected)
        {
            // The inner box shows the new text only when it selects the item again.
            internalComboBox.setSelectedId (0, juce::dontSendNotification);
            internalComboBox.setSelectedId (itemId, juce::dontSendNotification);
        }
    }

    // The menu item is checked apart from the inner box, and changed is emitted just for a real
    // change of text.
    if (auto item = menu->root->findItem (itemId); item != nullptr && item->text != text)
    {
        item->text = text;
        menu->changed.emit();
    }
}

// A typed number plus keypadOffset is an item index, so m is the largest magnitude worth typing.
// With 101 items and offset 50 the entries run from -50 to 50, m is 51 and two digits are allowed.
// The + 1.0 makes 9 need one digit and 10 two. A positive offset also permits a minus sign.
void TouchComboBoxBase::itemsChanged()
{
    const int count = getNumItems();
    const int m = std::max (keypadOffset, count - keypadOffset);
    const unsigned digits = m <= 0 ? 1u : (unsigned) std::ceil (std::log10 ((double) m + 1.0));
    keypadEntry.setFormat (digits, 0,
                           keypadOffset <= 0 ? NumericEntryBuffer::positiveOnly : NumericEntryBuffer::negativeAllowed);
}

void TouchComboBoxBase::setSpecialValue (int v)
{
    specialValue = v;
    hasSpecialValue = true;
}

// Repeats the style-dependent steps of the constructor; a new style rule has to go into both. The
// proportion changes the arrow and text areas, so a new layout follows.
void TouchComboBoxBase::setStyle (int newStyle)
{
    style = std::clamp (newStyle, 0, 6);
    arrowProportion = style <= 2 ? 0.286f : 0.5f;
    arrow->setVisible (hasArrow (style));
    if (style <= 2)
        addAndMakeVisible (headerLabel);
    else
        removeChildComponent (&headerLabel);
    resized();
    repaint();
}

// Writes the header even when the box was built with showNameInHeader off, and renames the menu's
// root as well.
void TouchComboBoxBase::setListName (const juce::String& newName)
{
    listName = newName;
    headerLabel.setText (newName, juce::dontSendNotification);
    menu->root->text = newName;
}

void TouchComboBoxBase::setComboTextColour (juce::Colour colour)
{
    // Remembered because updateSelection sets the colour again on each call, at half alpha for a
    // disabled item.
    comboTextColour = colour;
    internalComboBox.setColour (juce::ComboBox::textColourId, colour);
}

// ---- selection and menu ----------------------------------------------------------------------------------

void TouchComboBoxBase::updateSelection()
{
    const unsigned v = getValue();

    if (isSpecial (v))
    {
        // Id 0 clears the selection. The notification arrives later in comboBoxChanged, which
        // ignores id 0, so the special value stays.
        internalComboBox.setSelectedId (0, juce::sendNotificationAsync);
    }
    else
    {
        // With itemIdOffset 1, value 0 selects id 1.
        const int id = (int) v + itemIdOffset;
        internalComboBox.setSelectedId (id, juce::dontSendNotification);
        if (auto item = menu->root->findItem (id))
            internalComboBox.setColour (juce::ComboBox::textColourId,
                                        item->enabled ? comboTextColour : comboTextColour.withMultipliedAlpha (0.5f));
    }

    if (menuOpen.get())
        menu->selectedId.set (internalComboBox.getSelectedId());

    // The room kept for the item number depends on the selected id, so the text area may have to
    // move.
    resized();
    repaint();
}

void TouchComboBoxBase::showMenu()
{
    if (! isEnabled() || menuOpen.get())
        return;

    // Without a launcher or items, or when the menu is launched externally, the request goes out
    // as a signal and menuOpen stays false.
    if (launchesMenuExternally || getNumItems() == 0 || menuLauncher == nullptr)
    {
        menuRequested.emit();
        return;
    }

    openMenu (*menuLauncher);
}

// Opens the menu through the given launcher, which is remembered in openedBy so that dismissMenu
// closes the menu where it was opened. The open state, the selection and the callback are set
// before the launch, so a launcher that answers at once finds them ready.
void TouchComboBoxBase::openMenu (MenuLauncher& launcher)
{
    if (! isEnabled() || menuOpen.get() || getNumItems() == 0)
        return;

    menuOpen.set (true);
    openedBy = &launcher;
    const unsigned v = getValue();
    menu->selectedId.set (isSpecial (v) ? 0 : (int) v + itemIdOffset);

    // The launcher shares ownership of the menu, which can therefore outlive this box; the
    // callback checks the pointer before it touches any member.
    juce::Component::SafePointer<juce::Component> self (this);
    menu->onChosen = [this, self] (int id)
    {
        if (self == nullptr)
            return;
        openedBy = nullptr;
        // An id of -1 means closed without a choice. A choice arriving after dismissMenu is
        // dropped too, because menuOpen is false by then.
        if (menuOpen.get() && id != -1)
            setValue ((unsigned) (id - itemIdOffset), 1);
        menuOpen.set (false);
    };
    launcher.launchMenu (menu);
}

void TouchComboBoxBase::dismissMenu()
{
    // Only a menu of this box is closed: the launcher may be shared by every box of a page.
    auto* launcher = openedBy != nullptr ? openedBy : menuLauncher;
    if (menuOpen.get() && launcher != nullptr)
        launcher->dismissMenu();
    openedBy = nullptr;
    // The menu this box opened is gone; without this a launcher that reports no choice on dismissal would
    // keep the box from ever opening its menu again.
    menuOpen.set (false);
}

void TouchComboBoxBase::touchLongPressed (bool insideTarget)
{
    if (insideTarget)
        showMenu();
}

// A newly attached target takes over the box's present state; setVisible and enablementChanged
// update its visibility from then on.
void TouchComboBoxBase::touchTargetChanged()
{
    if (auto* target = getTouchTarget())
    {
        target->setVisible (isVisible() && isEnabled());
        target->setWantsKeyboardFocus (getWantsKeyboardFocus());
    }
}

// ---- hardware keys and encoder ---------------------------------------------------------------------------

void TouchComboBoxBase::hwKeyPressed (int key)
{
    if (key >= 0 && key <= 9)
        keypadEntry.appendDigit (key);
    else if (key == HWFocusable::signKey)
        keypadEntry.toggleSign();
    else if (key == HWFocusable::confirmKey)
    {
        // Confirm has two roles: with no entry begun it opens the menu, otherwise it chooses the
        // typed item.
        if (! keypadEntry.isEditing())
        {
            showMenu();
            return;
        }

        const int count = getNumItems();
        // With no items there is nothing to choose: the entry is dropped.
        if (count > 0)
        {
            // With keypadOffset -1, typing 3 picks index 2. Numbers outside the list go to the
            // nearest end: 99 in a list of 10 picks index 9.
            const int n = std::clamp (keypadEntry.text.get().getIntValue() + keypadOffset, 0, count - 1);
            setValue ((unsigned) (internalComboBox.getItemId (n) - itemIdOffset), 1);
        }
        keypadEntry.clear();
    }
    else
        return;

    // The entry widens with each digit and pushes the inner box to the right, so each handled key
    // needs a new layout.
    resized();
    repaint();
}

// Maps keyboard keys to the hardware keys. Returning false for the rest lets a parent component
// handle them.
bool TouchComboBoxBase::keyPressed (const juce::KeyPress& key)
{
    const auto c = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode();
    if (c >= '0' && c <= '9')
        hwKeyPressed ((int) (c - '0'));
    else if (c == '-')
        hwKeyPressed (HWFocusable::signKey);
    else if (key.isKeyCode (juce::KeyPress::returnKey))
        hwKeyPressed (HWFocusable::confirmKey);
    else
        return false;
    return true;
}

void TouchComboBoxBase::hwEncoderTurned (juce::int8 steps, bool)
{
    if (launchesMenuExternally)
    {
        menuRequested.emit();
        return;
    }

    // Steps add up until they are applied, so quick turns of +1, +1 and -1 become a single step of
    // +1. The exchange resets the sum to 0, so no step is applied twice.
    pendingEncoderSteps += steps;
    if (encoderThrottleEnabled)
    {
        // The throttled call may run after the box has been deleted.
        juce::Component::SafePointer<juce::Component> self (this);
        encoderThrottle.call (encoderThrottleSeconds,
                              [this, self]
                              {
                                  if (self == nullptr)
                                      return;
                                  applyEncoderSteps (std::exchange (pendingEncoderSteps, 0));
                              });
    }
    else
    {
        applyEncoderSteps (std::exchange (pendingEncoderSteps, 0));
    }
}

// Jumps by the full step count, then walks on in the same direction past disabled items. From
// index 1 of 5 items, +2 aims at 3; if that is disabled it lands on 4, and if 4 is disabled too
// the value stays. Without a selection nothing happens.
void TouchComboBoxBase::applyEncoderSteps (int steps)
{
    const int count = getNumItems();
    const int selected = internalComboBox.getSelectedItemIndex();
    if (steps == 0 || selected < 0 || count == 0)
        return;

    const int direction = steps > 0 ? 1 : -1;
    int i = selected + steps;
    for (;;)
    {
        // A large step stops at the first or last item instead of wrapping round.
        i = std::clamp (i, 0, count - 1);
        const int id = internalComboBox.getItemId (i);
        if (auto item = menu->root->findItem (id); item != nullptr && item->enabled)
        {
            setValue ((unsigned) (id - itemIdOffset), 1);
            return;
        }
        if (i == 0 || i == count - 1)
            return;
        i += direction;
    }
}

void TouchComboBoxBase::comboBoxChanged (juce::ComboBox*)
{
    const int id = internalComboBox.getSelectedId();
    // Nothing selected (the special value) has no value of its own.
    if (id == 0)
        return;
    const unsigned v = (unsigned) (id - itemIdOffset);
    // Skips a notification that merely reports the current value, which would otherwise count as
    // another edit.
    if (v != getValue())
        setValue (v, 1);
}

// ---- component --------------------------------------------------------------------------------------------

void TouchComboBoxBase::setVisible (bool shouldBeVisible)
{
    // The touch target is switched separately from the component itself. Hiding the box also
    // closes its menu, which would otherwise stay without its owner.
    if (auto* target = getTouchTarget())
        target->setVisible (shouldBeVisible);
    juce::Component::setVisible (shouldBeVisible);
    if (! shouldBeVisible)
        dismissMenu();
}

// A disabled box lets the pointer through to whatever lies behind it.
bool TouchComboBoxBase::hitTest (int x, int y)
{
    return isEnabled() && juce::Component::hitTest (x, y);
}

// Disabling dims the box, hides its touch target and closes its menu. The enabled signal is set
// last, once those changes are done.
void TouchComboBoxBase::enablementChanged()
{
    const bool on = isEnabled();
    if (auto* target = getTouchTarget())
        target->setVisible (isVisible() && on);
    setAlpha (on ? 1.0f : 0.3f);
    if (on)
        for (auto* child : getChildren())
            child->setEnabled (true);
    else
        dismissMenu();
    enabled.set (on);
}

void TouchComboBoxBase::focusGained (FocusChangeType)
{
    // Keyboard focus brings the hardware focus along, so keypad and encoder act on the box that
    // has the focus.
    grabHWFocus();
    arrow->setLineColour (juce::Colours::white);
    repaint();
    focusGainedSignal.emit();
}

void TouchComboBoxBase::focusLost (FocusChangeType)
{
    // An unconfirmed entry is dropped, and the layout that follows gives its extra width back to
    // the text.
    keypadEntry.clear();
    arrow->setLineColour (arrowColour);
    resized();
    repaint();
    focusLostSignal.emit();
}

juce::Font TouchComboBoxBase::comboFont()
{
    return TouchLookAndFeel::getInstance().getComboBoxFont (internalComboBox);
}

// Without an item number this is a plain left margin: height 60 and proportion 0.5 give 30 / 4 = 7
// pixels. With one, the id times ten leaves room for one digit more, so id 12 is measured as
// "120".
int TouchComboBoxBase::numberFieldWidth()
{
    if (! showsItemNumber)
        return (int) ((float) getHeight() * arrowProportion) / 4;
    return comboFont().getStringWidth (juce::String (internalComboBox.getSelectedId() * 10));
}

// While typing, room is kept for one digit more than entered: "12" takes three digit widths.
int TouchComboBoxBase::entryWidth()
{
    if (keypadEntry.isEditing())
        return (keypadEntry.text.get().length() + 1) * comboFont().getStringWidth ("1");
    return numberFieldWidth();
}

juce::String TouchComboBoxBase::itemNumberText()
{
    if (keypadEntry.isEditing())
        return keypadEntry.text.get();
    // Counted from 1, so it reads 0 when nothing is selected.
    return juce::String (internalComboBox.getSelectedItemIndex() + 1);
}

// Styles with a header leave the text the lower 69.5 % of the height.
int TouchComboBoxBase::textAreaHeight() const
{
    return style > 2 ? getHeight() : getHeight() * 695 / 1000;
}

// The arrow is a square of side c, set half its width from the right edge, and the text ends a
// quarter of its width before it. For style 1 at 200 x 100, c is 28, the arrow sits at (158, 50),
// the text ends at 151 and the inner box starts at y = 33 with height 65.
void TouchComboBoxBase::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int c = (int) ((float) h * arrowProportion);
    int top = (h - c) / 2;

    if (style <= 2)
    {
        headerLabel.setBounds (0, 0, w, (int) ((float) h * 0.233f));
        top = h * 509 / 1000;
    }

    arrow->setBounds (w - c * 3 / 2, top, c, c);

    const int left = entryWidth();
    const int right = hasArrow (style) ? arrow->getX() - arrow->getWidth() / 4 : w;
    const int g = textAreaHeight();
    internalComboBox.setBounds (left, h - g + 2, right - left, g - 4);
}

void TouchComboBoxBase::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int area = textAreaHeight();
    // The same left and right edges as in resized(); the two have to stay in step or the drawn
    // text moves off the inner box.
    const int left = entryWidth();
    const int right = hasArrow (style) ? arrow->getX() - arrow->getWidth() / 4 : w;

    if (internalComboBox.getSelectedId() == 0)
    {
        const int f = area - 4;
        g.setColour (textGreen);
        g.setFont (Fonts::getTitilliumWeb (Fonts::Thin, touchHeight (itemFontHeight)));
        // The text may wrap to as many lines as fit: 65 pixels at an item height of 20 allow 3,
        // and at least one line is always allowed.
        g.drawFittedText (internalComboBox.getTextWhenNothingSelected(),
                          { left + 2, h - f - 1, std::max (0, right - left - 4), std::max (0, f - 2) },
                          juce::Justification (textJustification), std::max (1, (int) ((float) f / itemFontHeight)));
    }

    if (showsItemNumber || keypadEntry.isEditing())
    {
        auto text = itemNumberText();
        // INT_MAX is drawn as a dash instead of a number.
        if (text == juce::String (INT_MAX))
            text = "-";
        // The typed entry takes the place of the item number and is red until it is confirmed or
        // dropped.
        g.setColour (keypadEntry.isEditing() ? entryRed : itemNumberColour);
        g.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, touchHeight (itemFontHeight)));
        g.drawText (text, juce::Rectangle<int> (left != 0 ? 1 : 0, h - area + 2, w / 2, area - 4),
                    juce::Justification (textJustification), true);
    }

    if (style == 1 || style == 4)
        TouchLookAndFeel::drawComboBoxUnderline (g, hasHWFocus() ? TouchColours::Base::focusRed : arrowColour,
                                                 { 0, 0, w, h });
}

// ---- value ------------------------------------------------------------------------------------------------

void TouchComboBox<unsigned>::setValue (unsigned newValue, int notification)
{
    // The value is constrained before it is stored, and listeners receive the stored result, not
    // the requested one. A notification other than 1 stores it without emitting valueEdited.
    value.set (constrain (newValue));
    if (notification == 1)
        valueEdited.emit (value.get());
}
