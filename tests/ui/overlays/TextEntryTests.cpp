/*
 * Exercises touch text entry from single keys up to a complete rename panel. The keyboard tests
 * press keys with synthetic touches under a fake clock and watch the page, the shift state and the
 * typed text. The field tests emit the keypad's signals directly and collect what the field
 * commits or dismisses. The overlay tests put field, keyboard and a fake named element together,
 * and follow a name from filtering through trimming to setName, counting how often the focus-lost
 * action runs.
 */
#include "tests/ui/widgets/FakeAssets.h"
#include "ui/overlays/TouchConnectableTextEditorOverlay.h"

#include <gtest/gtest.h>

namespace
{
using Keyboard = TouchAlphaNumericKeyboard;

// Holds a keyboard whose time comes from the member now, so double taps can be timed exactly
// without sleeping. Typed characters collect in one string through the characterTyped signal.
class AlphaKeyboardTest : public ::testing::Test
{
protected:
    AlphaKeyboardTest()
    {
        keyboard.clock = [this] { return now; };
        keyboard.setBounds (0, 0, 1040, 420);
        keyboard.characterTyped.connect ([this] (juce::juce_wchar c) { typed << juce::String::charToString (c); });
    }

    // Down and up land on the same point just inside the key's corner, which makes a complete tap
    // with no slide between them.
    void press (TouchKeyboard::BasicButtonBase& key)
    {
        key.handleDown (TouchEvent::at (key, { 2.0f, 2.0f }));
        key.handleUp (TouchEvent::at (key, { 2.0f, 2.0f }));
    }

    void tapShift (juce::int64 atMs)
    {
        // The keyboard's clock counts nanoseconds, so milliseconds are scaled by a million: 1150
        // ms becomes 1,150,000,000. Only this helper moves the clock; presses of other keys happen
        // at the time of the last shift tap.
        now = atMs * 1000000;
        press (keyboard.getShiftKey());
    }

    // The label has to exist on a keycap at the time of the call, because the result of findKeycap
    // is dereferenced directly. Letter case matters: the tests ask for "A" while the upper-case
    // page is showing.
    void typeLabel (const juce::String& label) { press (*keyboard.findKeycap (label)); }

    Keyboard::KeycapPages page() const { return keyboard.pageState.page.get(); }

    Keyboard keyboard;
    juce::int64 now = 1000000000;
    juce::String typed;
};
} // namespace

TEST_F (AlphaKeyboardTest, TheRowsFillTheKeyboard)
{
    // Ten keys of 100 fill 1000 of the 1040 pixels, leaving 20 at each side. Four rows of 100 with
    // 10 above and below give the height of 420.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (keyboard.getKeycapTarget (i).getBounds(), juce::Rectangle<int> (20 + 100 * i, 10, 100, 100));
    // The drawn keycap is 6 pixels smaller than its touch target on every side: 20 + 6 = 26, and
    // 100 - 12 = 88.
    EXPECT_EQ (keyboard.getKeycap (0).getBounds(), juce::Rectangle<int> (26, 16, 88, 88));
    EXPECT_EQ (keyboard.getKeycapTarget (10).getX(), 70); // the nine letters are indented half a key
    // The bar is centred, (1040 - 500) / 2 = 270, and sits in the fourth row at 10 + 3 * 100 =
    // 310.
    EXPECT_EQ (keyboard.getSpaceTarget().getBounds(), juce::Rectangle<int> (270, 310, 500, 100));

    keyboard.pageState.page.set (Keyboard::Numbers);
    // The second row loses its half-key indent on the number page, so key positions depend on the
    // page as well as on the size.
    EXPECT_EQ (keyboard.getKeycapTarget (10).getX(), 20);
    EXPECT_TRUE (keyboard.getKeycap (28).isVisible());
}

TEST_F (AlphaKeyboardTest, ShiftOnceLocksOnADoubleTapAndUnlocks)
{
    tapShift (0);
    EXPECT_EQ (page(), Keyboard::UpperCase);
    typeLabel ("A");
    // A single shift covers one character only, so typing "A" brings the lower-case page back.
    EXPECT_EQ (page(), Keyboard::LowerCase);

    // The previous shift tap was at 0 ms, so this one counts as a fresh first tap and not as the
    // second half of a double tap.
    tapShift (1000);
    tapShift (1150); // within 200 ms
    EXPECT_EQ (keyboard.pageState.shiftState, Keyboard::Locked);
    typeLabel ("B");
    typeLabel ("C");
    EXPECT_EQ (page(), Keyboard::UpperCase);

    // One tap is enough to leave the lock, whatever was typed in between.
    tapShift (3000);
    EXPECT_EQ (page(), Keyboard::LowerCase);
    EXPECT_EQ (keyboard.pageState.shiftState, Keyboard::Off);
    EXPECT_EQ (typed, "ABC");

    tapShift (5000);
    tapShift (5250); // too late for a double tap: a second single tap
    EXPECT_EQ (page(), Keyboard::LowerCase);
}

TEST_F (AlphaKeyboardTest, TheSpaceBarEndsAOneShotShift)
{
    tapShift (0);
    press (keyboard.getSpaceKey());
    // The space bar is not one of the character keycaps, yet it has to use up the shift just as a
    // letter does.
    EXPECT_EQ (typed, " ");
    EXPECT_EQ (page(), Keyboard::LowerCase);
}

TEST_F (AlphaKeyboardTest, AltAndShiftMoveBetweenThePages)
{
    press (keyboard.getAltKey());
    EXPECT_EQ (page(), Keyboard::Numbers);
    // Away from the letters, shift switches between Numbers and Symbols instead of changing case,
    // while alt leads back to the letters.
    press (keyboard.getShiftKey());
    EXPECT_EQ (page(), Keyboard::Symbols);
    press (keyboard.getShiftKey());
    EXPECT_EQ (page(), Keyboard::Numbers);
    press (keyboard.getAltKey());
    EXPECT_EQ (page(), Keyboard::LowerCase);

    tapShift (0);
    press (keyboard.getAltKey());
    press (keyboard.getAltKey());
    EXPECT_EQ (page(), Keyboard::UpperCase); // the shift state survived the trip
}

TEST_F (AlphaKeyboardTest, DigitsOnlyLeaveTheNumberPage)
{
    keyboard.setAllowedCharacters ("0123456789");
    EXPECT_EQ (page(), Keyboard::Numbers);
    EXPECT_FALSE (keyboard.pageState.isEnabled (Keyboard::LowerCase));
    EXPECT_FALSE (keyboard.pageState.isEnabled (Keyboard::UpperCase));
    EXPECT_FALSE (keyboard.pageState.isEnabled (Keyboard::Symbols));
    EXPECT_FALSE (keyboard.getShiftKey().isEnabled());
    EXPECT_FALSE (keyboard.getAltKey().isEnabled());
    EXPECT_TRUE (keyboard.findKeycap ("7")->isEnabled());
    // A forbidden character keeps its keycap, so findKeycap still finds it, but the key is
    // disabled.
    EXPECT_FALSE (keyboard.findKeycap ("@")->isEnabled());
    EXPECT_FALSE (keyboard.getKeycapTarget (10).isVisible());
}

TEST_F (AlphaKeyboardTest, OnlyPunctuationLeavesNoUsablePage)
{
    keyboard.setAllowedCharacters (".,");
    for (auto p : { Keyboard::LowerCase, Keyboard::UpperCase, Keyboard::Numbers, Keyboard::Symbols })
        EXPECT_FALSE (keyboard.pageState.isEnabled (p));
    // With no usable page left the keyboard still has to show one, and it ends on Symbols with
    // each keycap disabled.
    EXPECT_EQ (page(), Keyboard::Symbols);
    for (int i = 0; i < keyboard.numCharacterKeycaps(); ++i)
        EXPECT_FALSE (keyboard.getKeycap (i).isEnabled());

    // Allowed characters can be changed at any time: this second call must bring back all four
    // pages that the first one disabled.
    keyboard.setAllowedCharacters ({});
    for (auto p : { Keyboard::LowerCase, Keyboard::UpperCase, Keyboard::Numbers, Keyboard::Symbols })
        EXPECT_TRUE (keyboard.pageState.isEnabled (p));
}

TEST_F (AlphaKeyboardTest, EraseAndDoItReachTheirSignals)
{
    int backs = 0, doIts = 0;
    keyboard.backPressed.connect ([&] { ++backs; });
    keyboard.doItPressed.connect ([&] { ++doIts; });
    press (keyboard.getEraseKey());
    press (keyboard.getDoItKey());
    EXPECT_EQ (backs, 1);
    EXPECT_EQ (doIts, 1);
}

//==============================================================================
class TextFieldTest : public ::testing::Test
{
protected:
    TextFieldTest()
    {
        field.setBounds (0, 0, 500, 100);
        field.textCommitted.connect ([this] (const juce::String& t) { committed.add (t); });
        field.dismissed.connect ([this] { ++dismissals; });
    }

    // The field is given a pointer to the keypad, so the keypad is declared first: it is built
    // before the field and destroyed after it.
    TouchNumericKeyboard keypad;
    TextEditField field { &keypad };
    juce::StringArray committed;
    int dismissals = 0;
};

TEST_F (TextFieldTest, DoItCommitsTextAndDismissesAnEmptyField)
{
    keypad.doItPressed.emit();
    // With nothing typed there is nothing to commit, so the key dismisses the field instead.
    EXPECT_EQ (dismissals, 1);
    keypad.characterTyped.emit ('4');
    keypad.characterTyped.emit ('2');
    keypad.backPressed.emit();
    keypad.characterTyped.emit ('7');
    keypad.doItPressed.emit();
    // The back key removes the 2 before the 7 arrives, so "42" turns into "47". The earlier press
    // on the empty field added no entry.
    EXPECT_EQ (committed, juce::StringArray ("47"));

    field.setText ({}, false);
    // With this flag set, confirming an empty field counts as a commit rather than a dismissal.
    // The hardware confirm key is used here and ends in the same signal as the on-screen key.
    field.allowEmptyText = true;
    field.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (committed.size(), 2);
    EXPECT_EQ (committed[1], "");
}

TEST_F (TextFieldTest, TheClearButtonEmptiesTheText)
{
    field.setText ("Name", false);
    field.getClearButton().click();
    EXPECT_EQ (field.getText(), "");
    EXPECT_FALSE (field.getClearButton().getWantsKeyboardFocus());
}

TEST_F (TextFieldTest, KeysWithoutACharacterReplaceTheSelectionOnly)
{
    field.setText ("Hello", false);
    field.setHighlightedRegion ({ 0, 5 });
    // A KeyPress built from a key code alone carries no text character. The field still consumes
    // it and deletes the selection, but inserts nothing.
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (field.getText(), "");

    // Hardware key 5 types its digit, while 10 is not a single digit and leaves the text alone.
    field.hwKeyPressed (10);
    EXPECT_EQ (field.getText(), "");
    field.hwKeyPressed (5);
    EXPECT_EQ (field.getText(), "5");
}

TEST_F (TextFieldTest, TheLayoutFollowsTheSize)
{
    // The button is a square as tall as the field, placed at its right edge: 500 - 100 = 400.
    EXPECT_EQ (field.getClearButton().getBounds(), juce::Rectangle<int> (400, 0, 100, 100));
    EXPECT_EQ (field.getLeftIndent(), 10);
    EXPECT_EQ (field.getTopIndent(), 22);
}

//==============================================================================
namespace
{
// A stand-alone element that supports renaming and answers the numeric questions with fixed
// values. It counts calls to setName, so a test can tell a skipped rename from one that set the
// same name again.
class NamedElement : public SimpleBaseNumericDataModelElement
{
public:
    // Allows lower-case letters and spaces, trims names and refuses empty ones. The filter and the
    // allowed set use the same string, so the keyboard's keys and the field's filter agree.
    class Rules : public NameSetterDataInterface
    {
    public:
        juce::String getAllowedCharacters() override { return allowed; }
        bool allowsEmptyName() override { return false; }
        bool trimsName() override { return true; }
        juce::String filterNewText (const juce::String& input, int) override
        {
            return input.retainCharacters (allowed);
        }
        juce::String allowed = "abcdefghijklmnopqrstuvwxyz ";
    };

    ElementRange getDisplayRange() override { return { 0.0, 1.0 }; }
    ElementRange getValueRange() override { return { 0.0, 1.0 }; }
    double getIncrement (int) override { return 0.01; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double) override { return {}; }
    double getValueForText (juce::String) override { return 0.0; }
    juce::String getName() override { return name; }
    double getValue() override { return 0.0; }
    void setValue (double) override {}
    void setGestureActive (bool) override {}
    bool isValid() override { return true; }
    bool isEnabled() override { return true; }
    bool canGetTextForValue() override { return false; }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override { return true; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return rules; }
    void setName (juce::String n) override
    {
        name = n;
        ++renames;
    }

    std::shared_ptr<Rules> rules = std::make_shared<Rules>();
    juce::String name = "lead";
    int renames = 0;
};
} // namespace

class TextOverlayTest : public ::testing::Test
{
protected:
    // Builds the overlay around one element, or around an empty map when element is null. The
    // action captures the fixture, so the returned overlay must not outlive it; the tests keep it
    // in a local variable.
    std::unique_ptr<TouchConnectableTextEditorOverlay> make (ElementPtr element)
    {
        ElementMap map;
        if (element != nullptr)
        {
            map.elements["Data"] = element;
            map.handleElements.push_back (element);
        }
        TouchConnectableTextEditorOverlay::Data data;
        TouchOverlayActionList actions { { 1, [this] (const juce::Component*) { ++focusLost; } } };
        auto overlay = std::make_unique<TouchConnectableTextEditorOverlay> (BoundsData(), data, assets, map, actions,
                                                                            support);
        overlay->setBounds (0, 0, 426, 800);
        return overlay;
    }

    vantor::test::FakeAssets assets;
    NullOverlaySupport support;
    int focusLost = 0;
};

TEST_F (TextOverlayTest, TheFieldAndKeyboardSitUnderTheTitle)
{
    auto overlay = make (std::make_shared<NamedElement>());
    EXPECT_EQ (overlay->getTitlebar().getBounds(), juce::Rectangle<int> (0, 0, 426, 110));
    // The field leaves 32 pixels at each side, 426 - 2 * 32 = 362, and the keyboard ends at the
    // panel's bottom, 401 + 399 = 800.
    EXPECT_EQ (overlay->getTextField().getBounds(), juce::Rectangle<int> (32, 225, 362, 106));
    EXPECT_EQ (overlay->getKeyboard().getBounds(), juce::Rectangle<int> (0, 401, 426, 399));
    EXPECT_EQ (overlay->getTitlebar().title.get(), "Rename lead");
    EXPECT_EQ (overlay->getTextField().getText(), "lead");
    // The whole existing name starts out selected, so the first key typed replaces it.
    EXPECT_EQ (overlay->getTextField().getHighlightedRegion().getLength(), 4);
}

TEST_F (TextOverlayTest, AConfirmedNameIsTrimmedAndSet)
{
    auto element = std::make_shared<NamedElement>();
    auto overlay = make (element);
    overlay->onTextEntered ("  pad \t");
    EXPECT_EQ (element->name, "pad");
    EXPECT_EQ (focusLost, 1);

    // Trimming leaves nothing here and the rules refuse an empty name, so the old name stays. The
    // focus-lost action runs all the same, which takes its count to 2.
    overlay->onTextEntered ("   ");
    EXPECT_EQ (element->name, "pad");
    EXPECT_EQ (element->renames, 1);
    EXPECT_EQ (focusLost, 2);
}

TEST_F (TextOverlayTest, RejectedCharactersNeverReachTheField)
{
    auto element = std::make_shared<NamedElement>();
    auto overlay = make (element);
    EXPECT_TRUE (overlay->hasNameFilter());
    auto& field = overlay->getTextField();
    field.setText ({}, false);
    field.insertCharacter ('X');
    field.insertCharacter ('7');
    field.insertCharacter ('b');
    EXPECT_EQ (field.getText(), "b");
    // The keyboard offers only what the name allows: no number page.
    EXPECT_FALSE (overlay->getKeyboard().pageState.isEnabled (TouchAlphaNumericKeyboard::Numbers));
}

TEST_F (TextOverlayTest, AnEmptyConfirmationClosesWithoutRenaming)
{
    auto element = std::make_shared<NamedElement>();
    auto overlay = make (element);
    overlay->getTextField().setText ({}, false);
    overlay->getKeyboard().doItPressed.emit();
    // Confirming an empty field takes the dismissal path: the panel's action runs, but setName is
    // never reached.
    EXPECT_EQ (element->renames, 0);
    EXPECT_EQ (focusLost, 1);
}

TEST_F (TextOverlayTest, AMissingElementGivesAnEmptyPanel)
{
    auto overlay = make (nullptr);
    EXPECT_EQ (overlay->getTitlebar().title.get(), "Rename ");
    EXPECT_EQ (overlay->getTextField().getText(), "");
    EXPECT_FALSE (overlay->hasNameFilter());
    // Without an element there are no naming rules, so the keyboard keeps its number page. Text
    // entered then goes nowhere, but the action still runs.
    EXPECT_TRUE (overlay->getKeyboard().pageState.isEnabled (TouchAlphaNumericKeyboard::Numbers));
    overlay->onTextEntered ("x");
    EXPECT_EQ (focusLost, 1);
}
