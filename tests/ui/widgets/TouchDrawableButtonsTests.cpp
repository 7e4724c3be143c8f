/*
 * Checks push and toggle buttons: when a touch counts, which face shows in the meantime, and how
 * radio, momentary, focus and disabled states change that. The fixture's push and toggle build a
 * button on the page whose callbacks count clicks or record values, and down, drag and up then
 * call its mouse handlers directly. Points are local to the button, which is 100 x 50, so x = 300
 * is well off it. Time stands still until a test advances the manual timers.
 */
#include "touch/GestureFixture.h"

#include "ui/widgets/TouchDrawableButtons.h"

using vantor::test::Finger;

namespace
{
class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        page.setBounds (0, 0, 400, 400);
        page.setVisible (true);
    }

    template <typename Button>
    Button& place (std::unique_ptr<Button> b)
    {
        b->setBounds (100, 100, 100, 50);
        page.addAndMakeVisible (*b);
        // The reference is taken before the pointer moves into owned. The button itself does not
        // move, so it stays good until the fixture goes.
        auto& ref = *b;
        owned.push_back (std::move (b));
        return ref;
    }

    TouchDrawableButton& push (int mode = TouchDrawableButton::triggerOnRelease)
    {
        auto& b = place (std::make_unique<TouchDrawableButton> (
            "push", new TouchTextImageComponent ("n", 3, {}, {}, 9, 16.0f, 36),
            new TouchTextImageComponent ("p", 9, {}, {}, 7, 16.0f, 36), [this] { ++clicks; }));
        b.setPressMode (mode);
        return b;
    }

    TouchDrawableToggleButton& toggle (int mode = TouchDrawableToggleButton::triggerOnRelease)
    {
        auto& b = place (
            std::make_unique<TouchDrawableToggleButton> ("Toggle", [this] (bool v) { changes.push_back (v); }));
        b.setPressMode (mode);
        // Two records are kept: changes from the callback given at construction and edits from the
        // valueEdited signal.
        b.valueEdited.connect ([this] (const bool& v) { edits.push_back (v); });
        return b;
    }

    static void down (TouchDrawableButtonBase& b, float x = 10, float y = 10)
    {
        b.handleMouseDown (TouchEvent::at (b, { x, y }));
    }
    static void drag (TouchDrawableButtonBase& b, float x, float y)
    {
        b.handleMouseDrag (TouchEvent::at (b, { x, y }));
    }
    static void up (TouchDrawableButtonBase& b, float x = 10, float y = 10)
    {
        b.handleMouseUp (TouchEvent::at (b, { x, y }));
    }

    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    juce::Component page;
    std::vector<std::unique_ptr<juce::Component>> owned;
    int clicks = 0;
    std::vector<bool> changes;
    std::vector<bool> edits;
};
} // namespace

TEST_F (ButtonTest, APushButtonFiresOnReleaseOnlyWhenLiftedOnIt)
{
    auto& b = push();
    down (b);
    EXPECT_TRUE (b.getShowsDown());
    EXPECT_TRUE (b.getPressedFace()->isVisible());
    // Leaving the button lifts its pressed look at once, and a release out there does not click.
    drag (b, 300, 10);
    EXPECT_FALSE (b.getShowsDown());
    up (b, 300, 10);
    EXPECT_EQ (clicks, 0);

    down (b);
    drag (b, 300, 10);
    // Coming back before the release brings the press back, so this one counts.
    drag (b, 20, 20);
    EXPECT_TRUE (b.getShowsDown());
    up (b, 20, 20);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (b.getShowsDown());
    EXPECT_TRUE (b.getNormalFace()->isVisible());
}

TEST_F (ButtonTest, APushButtonOnPressFiresAtOnceAndPopsUpAfter250Ms)
{
    auto& b = push (TouchDrawableButton::triggerOnPress);
    down (b);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (b.getShowsDown());
    // 249 and then 1 more pin the limit to exactly 250 ms. The button pops up by time, while the
    // finger is still down.
    timers.advance (249);
    EXPECT_TRUE (b.getShowsDown()); // the finger is still down
    timers.advance (1);
    EXPECT_FALSE (b.getShowsDown());
    up (b);
    // The release adds no second click to the one fired by the press.
    EXPECT_EQ (clicks, 1);
}

TEST_F (ButtonTest, ARadioToggleThatIsOnStaysOn)
{
    auto& b = toggle();
    b.setRadioBehaviour (true);
    b.value.set (true);

    down (b);
    EXPECT_TRUE (b.getPressedFace()->isVisible()); // a radio button that is on always shows on
    up (b);
    EXPECT_TRUE (b.value.get());
    EXPECT_TRUE (changes.empty());

    b.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_TRUE (b.value.get());
    // The confirm key reports true although the value already was true, whereas the touch before
    // it reported nothing.
    EXPECT_EQ (changes, std::vector<bool> { true });

    // Staying on applies to touches in release mode. In press mode, a touch turns the same radio
    // button off.
    b.setPressMode (TouchDrawableToggleButton::triggerOnPress);
    down (b);
    EXPECT_FALSE (b.value.get());
    up (b);
}

TEST_F (ButtonTest, TogglesPreviewTheirNextStateWhilePressed)
{
    auto& b = toggle();
    // The face switches on the press, while the value waits for the release. The face thus runs
    // ahead of the value as long as the finger is down.
    down (b);
    EXPECT_TRUE (b.getPressedFace()->isVisible()); // off, pressed: previews on
    up (b);
    EXPECT_TRUE (b.value.get());
    EXPECT_TRUE (b.getPressedFace()->isVisible());

    down (b);
    EXPECT_TRUE (b.getNormalFace()->isVisible()); // on, pressed: previews off
    up (b);
    EXPECT_FALSE (b.value.get());
    EXPECT_EQ (edits, (std::vector<bool> { true, false }));
    EXPECT_EQ (changes, (std::vector<bool> { true, false }));
}

TEST_F (ButtonTest, AMomentaryToggleIsOnWhileHeld)
{
    auto& b = toggle (TouchDrawableToggleButton::momentary);
    down (b);
    EXPECT_TRUE (b.value.get());
    up (b);
    EXPECT_FALSE (b.value.get());
    // A momentary touch gives two edits, one for the press and one for the release.
    EXPECT_EQ (edits, (std::vector<bool> { true, false }));
}

TEST_F (ButtonTest, TheConfirmKeyAndTheEncoderFireAFocusedButton)
{
    auto& t = toggle();
    t.grabHWFocus();
    t.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_TRUE (t.value.get());
    // Another key leaves the value alone.
    t.hwKeyPressed (3);
    EXPECT_TRUE (t.value.get());

    // The encoder sets a state and does not flip it: up means on, down means off. Up on a button
    // that is on makes no edit, so the count stays at the one from the confirm key.
    t.hwEncoderStepUp (false); // already on
    EXPECT_EQ (edits.size(), 1u);
    t.hwEncoderStepDown (false);
    EXPECT_FALSE (t.value.get());

    auto& p = push();
    p.grabHWFocus();
    p.hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (clicks, 1);
}

TEST_F (ButtonTest, FocusTurnsTheFaceTextsRedAndBack)
{
    auto& b = toggle();
    auto* normal = dynamic_cast<TouchImageComponent*> (b.getNormalFace());
    const auto before = normal->getLineColour();
    b.grabHWFocus();
    EXPECT_EQ (normal->getLineColour(), juce::Colour (232, 31, 64));
    // Moving the focus to a second button takes it from the toggle, which must give back the
    // colour saved before.
    push().grabHWFocus();
    EXPECT_EQ (normal->getLineColour(), before);
}

TEST_F (ButtonTest, ADisabledButtonTakesNoTouchesAndFades)
{
    auto& b = push();
    TouchTarget target (TouchGesturesProcessor::allGestures);
    page.addAndMakeVisible (target);
    b.setTouchTarget (&target);
    EXPECT_TRUE (target.isVisible());

    b.setEnabled (false);
    EXPECT_FALSE (b.hitTest (10, 10));
    // The tolerance is needed because a component stores its alpha in 8 bits, so 0.3 does not come
    // back exactly.
    EXPECT_NEAR (b.getAlpha(), 0.3f, 0.01f);
    // The target is hidden along with the button's own hit test, or touches could still reach a
    // disabled button through it.
    EXPECT_FALSE (target.isVisible());
    EXPECT_FALSE (b.enabled.get());

    b.setEnabled (true);
    EXPECT_TRUE (target.isVisible());
    EXPECT_FLOAT_EQ (b.getAlpha(), 1.0f);
}

TEST_F (ButtonTest, DraggingOntoTheTouchTargetKeepsThePressedLook)
{
    auto& b = push();
    TouchTarget target (TouchGesturesProcessor::allGestures);
    target.setBounds (200, 100, 100, 50); // right of the button
    page.addAndMakeVisible (target);
    b.setTouchTarget (&target);

    down (b);
    // Local x = 150 is x = 250 on the page: past the button's right edge at 200, but inside the
    // target, which spans 200 to 300. The release there still clicks.
    drag (b, 150, 10); // over the target, off the button
    EXPECT_TRUE (b.getShowsDown());
    up (b, 150, 10);
    EXPECT_EQ (clicks, 1);
}
