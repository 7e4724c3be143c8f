#pragma once

#include "ui/model/Menu.h"
#include "ui/widgets/OverlaySupport.h"
#include "ui/widgets/TouchImageComponents.h"
#include "ui/widgets/touch/DelayedCall.h"
#include "ui/widgets/touch/HWFocus.h"
#include "ui/widgets/touch/NumericEntryBuffer.h"
#include "ui/widgets/touch/TouchTarget.h"
#include "ui/widgets/touch/UIControl.h"

// A touch list picker: it shows the chosen item's text (in an inner JUCE combo box that takes no clicks),
// optionally a header with the list's name, a down arrow and the item's number. A double tap or a long
// press asks for a menu; digit keys type an item number, the confirm key selects it, and the encoder steps
// through the items, skipping disabled ones. The value lives in TouchComboBox<unsigned>. Message thread only.
class TouchComboBoxBase : public juce::Component,
                          public TouchTargettable,
                          public TouchHWFocusable,
                          public TypedSignalListener<TouchComboBoxBase>,
                          public juce::ComboBox::Listener
{
public:
    // The inner box: it holds the items and draws the selected text.
    class InternalComboBox : public juce::ComboBox
    {
    public:
        explicit InternalComboBox (TouchComboBoxBase& owner);
        void lookAndFeelChanged() override;

    private:
        TouchComboBoxBase& owner;
    };

    TouchComboBoxBase (MenuLauncher* menuLauncher, const juce::String& name, bool launchesMenuExternally,
                       int itemIdOffset, int keypadOffset, float nameFontHeight, float itemFontHeight,
                       int headerJustification, int textJustification, int style, bool showsItemNumber,
                       juce::Colour itemNumberColour, bool showNameInHeader, bool keepsMenuOnRebuild);
    ~TouchComboBoxBase() override;

    Signal<void, LockingPolicies::UIThreadOnly> menuRequested;
    Signal<void, LockingPolicies::UIThreadOnly> focusGainedSignal;
    Signal<void, LockingPolicies::UIThreadOnly> focusLostSignal;
    Property<bool, LockingPolicies::UIThreadOnly> menuOpen { false };

    virtual void setValue (unsigned newValue, int notification) = 0;
    virtual unsigned getValue() const = 0;
    virtual void internalBoxHook() {}
    virtual int numberFieldWidth();
    virtual juce::String itemNumberText();
    virtual void applyEncoderSteps (int steps);

    // ---- items ----
    void clearItems();
    void addItem (const juce::String& text, int itemId, bool isEnabled = true);
    int getNumItems() const { return internalComboBox.getNumItems(); }
    juce::String getItemText (int index) const { return internalComboBox.getItemText (index); }
    // Replaces the text of an item (in the inner box and the menu).
    void changeItemText (int itemId, const juce::String& text);
    // Call after the items changed: the keypad takes as many digits as the largest item number needs.
    void itemsChanged();

    void setSpecialValue (int value);
    void clearSpecialValue() { hasSpecialValue = false; }

    // Shows the menu (or asks for it), as a double tap does.
    void showMenu();
    // Shows the menu through `launcher` (for an owner that hears menuRequested): nothing while disabled,
    // without items or with the menu already open. The launcher reports the choice, or -1 for none.
    void openMenu (MenuLauncher& launcher);
    void updateSelection();

    void setStyle (int newStyle);
    int getStyle() const noexcept { return style; }
    // The list's name: the header text and the menu title.
    void setListName (const juce::String& newName);
    juce::String getListName() const { return listName; }
    void setComboTextColour (juce::Colour colour);
    void setMenuLauncher (MenuLauncher* launcher) { menuLauncher = launcher; }

    bool isEditingNumber() const { return keypadEntry.isEditing(); }
    juce::String getEntryText() const { return keypadEntry.text.get(); }

    std::shared_ptr<Menu> getMenu() const { return menu; }
    InternalComboBox& getInternalComboBox() noexcept { return internalComboBox; }
    juce::Label& getHeaderLabel() noexcept { return headerLabel; }
    TouchDownArrowImageComponent& getArrow() noexcept { return *arrow; }
    TouchGesturesProcessor& getGestures() noexcept { return gestures; }

    float encoderThrottleSeconds = 0.0f;
    bool encoderThrottleEnabled = false;

    // ---- overrides ----
    void setVisible (bool shouldBeVisible) override;
    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    void touchDoubleTapped() override { showMenu(); }
    void touchLongPressed (bool insideTarget) override;
    void touchTargetChanged() override;

    void hwKeyPressed (int key) override;
    void hwEncoderTurned (juce::int8 steps, bool flag) override;
    // The computer keyboard as the hardware keys: digits, '-' for the sign key, Return to confirm.
    bool keyPressed (const juce::KeyPress& key) override;

    void comboBoxChanged (juce::ComboBox*) override;

protected:
    bool isSpecial (unsigned v) const { return hasSpecialValue && (int) v == specialValue; }
    int textAreaHeight() const;
    int entryWidth();
    juce::Font comboFont();
    void dismissMenu();

    int specialValue = 0;
    bool hasSpecialValue = false;
    InternalComboBox internalComboBox;
    TouchGesturesProcessor gestures;
    MenuLauncher* menuLauncher;
    // The launcher showing this box's menu now, if any.
    MenuLauncher* openedBy = nullptr;
    NumericEntryBuffer keypadEntry;
    float nameFontHeight, itemFontHeight;
    int headerJustification, textJustification;
    int itemIdOffset, keypadOffset;
    juce::String listName;
    juce::Label headerLabel { "headerLabel" };
    float arrowProportion;
    juce::Colour arrowColour { 52, 53, 53 };
    std::unique_ptr<TouchDownArrowImageComponent> arrow;
    juce::Colour itemNumberColour;
    bool launchesMenuExternally;
    int style;
    bool showsItemNumber;
    ThrottledCall encoderThrottle;
    int pendingEncoderSteps = 0;
    std::shared_ptr<Menu> menu;
    bool keepsMenuOnRebuild;
    juce::Colour comboTextColour { 93, 213, 167 };
};

template <typename T>
class TouchComboBox;

// The touch combo box with its value: the chosen item's id minus the id offset.
template <>
class TouchComboBox<unsigned> : public TouchComboBoxBase, public UIControl<unsigned>
{
public:
    using TouchComboBoxBase::TouchComboBoxBase;

    // Stores the constrained value; with notification 1 also announces it as an edit.
    void setValue (unsigned newValue, int notification) override;
    unsigned getValue() const override { return value.get(); }
    void valueChanged() override { updateSelection(); }
};
