/*
 * Presses the keys of an on-screen numeric keypad and checks its layout, enabling, hardware input
 * and painting. The fixture sizes the keypad first, since key and target bounds depend on it, then
 * connects its signals to lambdas that add one entry each to a shared log. Tests send touch events
 * or hardware key numbers in and compare that log, so a single comparison covers which signals
 * fired, how often and in what order.
 */
#include "ui/overlays/TouchKeyboard.h"

#include <gtest/gtest.h>

namespace
{
class KeypadTest : public ::testing::Test
{
protected:
    KeypadTest()
    {
        keypad.setBounds (0, 0, 1000, 1000);
        keypad.characterTyped.connect ([this] (juce::juce_wchar c) { log.add (juce::String::charToString (c)); });
        keypad.backPressed.connect ([this] { log.add ("back"); });
        keypad.applyPressed.connect ([this] { log.add ("apply"); });
        keypad.doItPressed.connect ([this] { log.add ("doit"); });
        keypad.doublePressed.connect ([this] { log.add ("double"); });
        keypad.halvePressed.connect ([this] { log.add ("halve"); });
        keypad.signPressed.connect ([this] { log.add ("sign"); });
    }

    // A press and release at `point` of `component`, the key's events as they arrive from it.
    void tap (TouchKeyboard::BasicButtonBase& key, juce::Component& component, juce::Point<float> point)
    {
        // The events go straight to the key's handlers, but the point is relative to `component`.
        // Passing the key's target instead of the key therefore tests a touch that lands in the
        // cell around it.
        key.handleDown (TouchEvent::at (component, point));
        key.handleUp (TouchEvent::at (component, point));
    }

    TouchNumericKeyboard keypad;
    juce::StringArray log;
};
} // namespace

TEST_F (KeypadTest, TheKeysSitOnTheirGrid)
{
    struct Case
    {
        const char* key;
        juce::Rectangle<int> bounds;
    };
    // At 1000 by 1000 the digit keys are 258 square. Columns start 289 apart (87, 376, 665) and
    // rows 279 apart, so the row of "0" begins at 27 + 3 * 279 = 864. APPLY and DO IT have their
    // own size and do not follow that grid.
    const Case cases[] = {
        { "7", { 87, 27, 258, 258 } },     { "8", { 376, 27, 258, 258 } },     { "9", { 665, 27, 258, 258 } },
        { "4", { 87, 306, 258, 258 } },    { "0", { 376, 864, 258, 258 } },    { "-/+", { 87, 864, 258, 258 } },
        { "APPLY", { 87, 888, 385, 80 } }, { "DO IT", { 517, 888, 385, 80 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (keypad.getKey (c.key)->getBounds(), c.bounds) << c.key;

    // At the size the overlays use, the targets tile the keyboard.
    keypad.setBounds (0, 0, 480, 800);
    EXPECT_EQ (keypad.getTarget ("7")->getBounds().getTopLeft(), juce::Point<int> (0, 0));
    EXPECT_EQ (keypad.getTarget ("9")->getRight(), 480);
    EXPECT_EQ (keypad.getTarget ("DO IT")->getBottom(), 800);
    EXPECT_EQ (keypad.getTarget ("APPLY")->getY(), keypad.getTarget ("/ 2")->getBottom());
    EXPECT_EQ (keypad.getTarget ("8")->getX(), keypad.getTarget ("7")->getRight());
    EXPECT_EQ (keypad.getTarget ("4")->getY(), keypad.getTarget ("7")->getBottom());
}

TEST_F (KeypadTest, ATapInAKeysCellOutsideTheKeyTriggersIt)
{
    auto* key = keypad.getKey ("5");
    auto* target = keypad.getTarget ("5");
    tap (*key, *target, { 2.0f, 2.0f });
    EXPECT_EQ (log, juce::StringArray ("5"));
    EXPECT_FALSE (key->isKeyDown());
}

TEST_F (KeypadTest, DraggingOffAKeyCancelsItAndBackInRestoresIt)
{
    auto* key = keypad.getKey ("BACK");
    key->handleDown (TouchEvent::at (*key, { 10.0f, 10.0f }));
    // x = 400 lies off the key, so the press is disarmed at once and the release there reports
    // nothing.
    key->handleDrag (TouchEvent::at (*key, { 400.0f, 10.0f }));
    EXPECT_FALSE (key->isKeyDown());
    key->handleUp (TouchEvent::at (*key, { 400.0f, 10.0f }));
    EXPECT_TRUE (log.isEmpty());

    key->handleDown (TouchEvent::at (*key, { 10.0f, 10.0f }));
    key->handleDrag (TouchEvent::at (*key, { 400.0f, 10.0f }));
    // Returning before the release arms the same press again; it still counts once.
    key->handleDrag (TouchEvent::at (*key, { 20.0f, 10.0f }));
    key->handleUp (TouchEvent::at (*key, { 20.0f, 10.0f }));
    EXPECT_EQ (log, juce::StringArray ("back"));
}

TEST_F (KeypadTest, ApplyAndSignFollowTheirEnableProperties)
{
    auto* apply = keypad.getKey ("APPLY");
    EXPECT_FALSE (apply->isEnabled());
    // The tolerance is needed because a JUCE component stores its alpha in eight bits, so 0.3 does
    // not come back exactly.
    EXPECT_NEAR (apply->getAlpha(), 0.3f, 0.01f);
    EXPECT_FALSE (keypad.getTarget ("APPLY")->isVisible());
    // This tap bypasses the hidden target, which shows that the disabled key itself refuses the
    // press.
    tap (*apply, *apply, { 5.0f, 5.0f });
    EXPECT_TRUE (log.isEmpty());

    keypad.applyEnabled.set (true);
    keypad.signEnabled.set (true);
    EXPECT_FLOAT_EQ (apply->getAlpha(), 1.0f);
    EXPECT_TRUE (keypad.getTarget ("APPLY")->isVisible());
    tap (*apply, *apply, { 5.0f, 5.0f });
    tap (*keypad.getKey ("-/+"), *keypad.getKey ("-/+"), { 5.0f, 5.0f });
    tap (*keypad.getKey ("* 2"), *keypad.getKey ("* 2"), { 5.0f, 5.0f });
    tap (*keypad.getKey ("/ 2"), *keypad.getKey ("/ 2"), { 5.0f, 5.0f });
    tap (*keypad.getKey ("DO IT"), *keypad.getKey ("DO IT"), { 5.0f, 5.0f });
    EXPECT_EQ (log, juce::StringArray ({ "apply", "sign", "double", "halve", "doit" }));
}

TEST_F (KeypadTest, HardwareKeysTypeSignAndConfirm)
{
    // 3 types a digit, 10 is the sign and 11 confirms. -1 and 12 lie just outside that range and
    // must log nothing.
    for (int key : { 3, 10, 11, -1, 12 })
        keypad.hwKeyPressed (key);
    // The sign key works from the hardware even while its on-screen key is disabled.
    EXPECT_EQ (log, juce::StringArray ({ "3", "sign", "doit" }));
}

TEST_F (KeypadTest, PaintsTheBackgroundAndTheFaces)
{
    // The image starts transparent, so a pixel the keypad failed to paint cannot match either
    // opaque colour below.
    juce::Image image (juce::Image::ARGB, 1000, 1000, true);
    juce::Graphics g (image);
    keypad.paintEntireComponent (g, true);
    EXPECT_EQ (image.getPixelAt (500, 5), juce::Colour (33, 37, 43));
    EXPECT_EQ (image.getPixelAt (0, 500), juce::Colour (42, 55, 62));
}
