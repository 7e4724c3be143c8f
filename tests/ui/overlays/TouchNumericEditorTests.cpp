/*
 * Checks numeric editors from the plain value with a label up to the field that edits in a full
 * overlay. Drags, steps, buttons and hardware keys change a value that is kept inside the editor's
 * range and shown in its label. The advanced editor adds a keypad with an entry mode, in which a
 * typed number stays apart from the value until it is applied. The field with overlay opens such
 * an editor through a support object and mirrors value and range with it. RecordingSupport stands
 * in there, so no window is needed.
 */
#include "ui/overlays/TouchNumericEditors.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A drag step that carries only the movement since the last one. The editors add these up
// themselves, so the other fields keep their defaults.
TouchDragInfo dragBy (int deltaY)
{
    TouchDragInfo info;
    info.deltaY = deltaY;
    return info;
}

} // namespace

TEST (NumericEditorText, FloatsShowTheirDecimalsAndTheSuffix)
{
    TouchNumericEditorBase<float, 0> editor (0.0f, 100.0f);
    // The suffix is a plain member and does not refresh the label; the text picks it up at the
    // next value change. The same holds for decimalPlaces below.
    editor.suffix = " Hz";
    editor.value.set (12.5f);
    EXPECT_EQ (editor.valueLabel.getText(), "12.50 Hz");

    editor.decimalPlaces = 0;
    editor.value.set (7.0f);
    EXPECT_EQ (editor.valueLabel.getText(), "7 Hz");

    // An integer editor shows no decimals without being told so.
    TouchNumericEditorBase<int, 0> ints (0, 127);
    ints.value.set (64);
    EXPECT_EQ (ints.valueLabel.getText(), "64");
}

TEST (NumericEditorDrag, TwoEditorHeightsCoverTheRange)
{
    TouchNumericEditorSimpleOverlay<float, 0> editor (0.0f, 100.0f, "Level");
    editor.setBounds (0, 0, 300, 100);
    std::vector<float> edits;
    editor.valueEdited.connect ([&] (float v) { edits.push_back (v); });

    // Twice the height of 100 covers the range, so 100 pixels up are half of it: 0 becomes 50. The
    // following steps bring the accumulated position to 100 and then 125, shown as 100.
    editor.dragged (dragBy (-100));
    EXPECT_FLOAT_EQ (editor.value.get(), 50.0f);
    EXPECT_TRUE (editor.dragging.get());
    editor.dragged (dragBy (-100));
    EXPECT_FLOAT_EQ (editor.value.get(), 100.0f);
    editor.dragged (dragBy (-50));
    EXPECT_FLOAT_EQ (editor.value.get(), 100.0f);
    // Back from the accumulated position, not from the clamp.
    editor.dragged (dragBy (100));
    // 125 - 50 = 75. Counting from the clamped 100 would give 50 instead.
    EXPECT_FLOAT_EQ (editor.value.get(), 75.0f);
    // The step that only pushed against the limit is reported as an edit as well.
    EXPECT_EQ (edits.size(), 4u);

    editor.gestureEnded();
    EXPECT_FALSE (editor.dragging.get());
    // Ending the gesture drops the accumulated position, so the next drag starts from the value:
    // 75 less 20 / 200 of the range is 65.
    editor.dragged (dragBy (20));
    EXPECT_FLOAT_EQ (editor.value.get(), 65.0f);
}

TEST (NumericEditorDrag, AnEditorWithoutHeightIgnoresDrags)
{
    TouchNumericEditorSimpleOverlay<float, 0> editor (0.0f, 100.0f, "Level");
    editor.setBounds (0, 0, 300, 0);
    int edits = 0;
    editor.valueEdited.connect ([&] (float) { ++edits; });
    // The drag distance is divided by the height, so a height of 0 has to be caught first. An
    // upward drag is used because it would raise the value from its minimum if it got through.
    editor.dragged (dragBy (-100));
    EXPECT_EQ (editor.value.get(), 0.0f);
    EXPECT_EQ (edits, 0);
}

TEST (NumericEditorDrag, WideIntegerRangesNeitherOverflowNorLeaveTheRange)
{
    // One above the lowest int makes the range symmetric, with its middle at 0. Its width of
    // 4294967294 does not fit an int, so the drag has to be computed in a wider type.
    const int lo = std::numeric_limits<int>::min() + 1;
    const int hi = std::numeric_limits<int>::max();
    TouchNumericEditorSimpleOverlay<int, 0> editor (lo, hi, "Wide");
    editor.setBounds (0, 0, 300, 100);
    editor.dragged (dragBy (-100)); // half the range up from the minimum
    // The tolerance leaves room for rounding, which is coarse at this magnitude but tiny against
    // the whole range.
    EXPECT_NEAR ((double) editor.value.get(), 0.0, 2.0e3);
    editor.dragged (dragBy (-500));
    EXPECT_EQ (editor.value.get(), hi);

    TouchNumericEditorAdvancedOverlay<int, 0> doubling (0, 2000000000, "Big");
    doubling.value.set (1500000000);
    // Twice 1500000000 is 3000000000, above the largest int. The result has to be limited to the
    // range before it is converted back.
    doubling.doubleValue();
    EXPECT_EQ (doubling.value.get(), 2000000000);
    // A step count at the limit of int would overflow as soon as it is added to the value in int
    // arithmetic.
    doubling.stepBy (std::numeric_limits<int>::max(), false);
    EXPECT_EQ (doubling.value.get(), 2000000000);
}

TEST (NumericEditorSteps, StepsSignsAndTheEncoder)
{
    TouchNumericEditorBase<int, 0> ints (0, 127);
    ints.value.set (10);
    // -10 lies outside 0 to 127, so the sign change is refused and 10 stays; clamping would have
    // given 0.
    ints.negateValue();
    EXPECT_EQ (ints.value.get(), 10);
    ints.stepSize = 5;
    ints.hwEncoderTurned (2, true); // no fine step: the coarse one
    EXPECT_EQ (ints.value.get(), 20);
    // 100 steps of 5 down from 20 would be -480, which is clamped to 0.
    ints.stepBy (-100, false);
    EXPECT_EQ (ints.value.get(), 0);

    TouchNumericEditorBase<float, 0> floats (-12.0f, 12.0f);
    floats.value.set (3.0f);
    floats.negateValue();
    EXPECT_FLOAT_EQ (floats.value.get(), -3.0f);
    // A float editor does have a fine step, 0.01, so one fine turn leads from -3 to -2.99.
    floats.hwEncoderTurned (1, true);
    EXPECT_FLOAT_EQ (floats.value.get(), -2.99f);
}

TEST (NumericEditorSimple, ButtonsKeysAndGestureRequests)
{
    TouchNumericEditorSimpleOverlay<int, 0> editor (0, 10, "Steps");
    editor.value.set (5);
    editor.minusButton.click();
    EXPECT_EQ (editor.value.get(), 4);
    editor.plusButton.click();
    editor.plusButton.click();
    EXPECT_EQ (editor.value.get(), 6);

    std::vector<int> digits;
    int finishes = 0, opens = 0;
    // The simple editor has no entry of its own: it hands digits, finishing and opening to its
    // owner as signals and leaves its value alone.
    editor.digitTyped.connect ([&] (int d) { digits.push_back (d); });
    editor.finishRequested.connect ([&] { ++finishes; });
    editor.openRequested.connect ([&] { ++opens; });
    editor.hwKeyPressed (4);
    // 10 is the sign key and must not come out as a digit; 11 confirms and asks to finish.
    editor.hwKeyPressed (10);
    editor.hwKeyPressed (11);
    editor.touchDoubleTapped();
    // Only a long press reported with true opens, so together with the double tap there are two
    // requests.
    editor.touchLongPressed (false);
    editor.touchLongPressed (true);
    EXPECT_EQ (digits, std::vector<int> { 4 });
    EXPECT_EQ (finishes, 1);
    EXPECT_EQ (opens, 2);
}

TEST (NumericEditorSimple, LayoutFollowsTheHeight)
{
    TouchNumericEditorSimpleOverlay<float, 0> editor (0.0f, 1.0f, "Caption");
    editor.setBounds (0, 0, 400, 100);
    // Both buttons are 56 square and sit at the bottom: y = 100 - 56 = 44, and the right one
    // starts at 400 - 56 = 344. The value label gets the 288 pixels between them, while the header
    // runs on to the right edge.
    EXPECT_EQ (editor.minusButton.getBounds(), juce::Rectangle<int> (0, 44, 56, 56));
    EXPECT_EQ (editor.plusButton.getBounds(), juce::Rectangle<int> (344, 44, 56, 56));
    EXPECT_EQ (editor.headerLabel.getBounds(), juce::Rectangle<int> (56, 0, 344, 26));
    EXPECT_EQ (editor.valueLabel.getBounds(), juce::Rectangle<int> (56, 45, 288, 55));
}

TEST (NumericEditorAdvanced, TypedDigitsAreShownAndApplied)
{
    TouchNumericEditorAdvancedOverlay<float, 0> editor (0.0f, 100.0f, "Level");
    editor.suffix = " dB";
    // Called by hand because assigning the suffix does not refresh the text.
    editor.valueChanged();
    int done = 0;
    std::vector<float> edits;
    editor.editingDone.connect ([&] { ++done; });
    editor.valueEdited.connect ([&] (float v) { edits.push_back (v); });

    EXPECT_FALSE (editor.keypad.getKey ("APPLY")->isEnabled());
    // Digits come in from the right of the two decimals: 1 is 0.01, 12 is 0.12 and 123 is 1.23. No
    // decimal point is typed.
    for (auto* key : { "1", "2", "3" })
        editor.keypad.getKey (key)->trigger();
    EXPECT_TRUE (editor.entryMode.get());
    EXPECT_TRUE (editor.keypad.getKey ("APPLY")->isEnabled());
    EXPECT_EQ (editor.entryLabel.getText(), "1.23 dB");
    EXPECT_TRUE (editor.entryLabel.isVisible());
    // Entry and value label take turns, so the old value is not seen beside the typed one.
    EXPECT_FALSE (editor.valueLabel.isVisible());

    // APPLY writes the number and ends the entry but keeps the editor going. DO IT, further down,
    // writes and also reports that editing is done.
    editor.keypad.getKey ("APPLY")->trigger();
    EXPECT_FALSE (editor.entryMode.get());
    EXPECT_FLOAT_EQ (editor.value.get(), 1.23f);
    EXPECT_EQ (editor.valueLabel.getText(), "1.23 dB");
    EXPECT_EQ (done, 0);

    editor.hwKeyPressed (5);
    editor.keypad.doItPressed.emit();
    // A new entry starts from nothing rather than from the applied 1.23, so a single 5 is 0.05.
    EXPECT_FLOAT_EQ (editor.value.get(), 0.05f);
    EXPECT_EQ (done, 1);
    EXPECT_EQ (edits.size(), 2u);
}

TEST (NumericEditorAdvanced, TheSignKeyNeedsARangeAcrossZero)
{
    TouchNumericEditorAdvancedOverlay<int, 0> positive (0, 127, "Note");
    EXPECT_FALSE (positive.keypad.getKey ("-/+")->isEnabled());
    positive.negateValue();
    // The method is called directly, past the disabled key, and still puts no minus sign into the
    // entry.
    EXPECT_EQ (positive.entryBuffer.text.get().indexOf ("-"), -1);

    TouchNumericEditorAdvancedOverlay<float, 0> signedEditor (-12.0f, 12.0f, "Gain");
    EXPECT_TRUE (signedEditor.keypad.getKey ("-/+")->isEnabled());
    // The key follows later range changes too, not only the range given at construction.
    signedEditor.setRange (0.0f, 12.0f);
    EXPECT_FALSE (signedEditor.keypad.getKey ("-/+")->isEnabled());
}

TEST (NumericEditorAdvanced, HalvingAndDoublingOutsideAndInsideEntry)
{
    TouchNumericEditorAdvancedOverlay<int, 0> editor (0, 100, "Count");
    editor.value.set (7);
    editor.keypad.halvePressed.emit();
    // Integer halving drops the remainder, so 7 becomes 3 and doubling gives 6, not 7.
    EXPECT_EQ (editor.value.get(), 3);
    editor.keypad.doublePressed.emit();
    EXPECT_EQ (editor.value.get(), 6);

    editor.hwKeyPressed (4);
    editor.hwKeyPressed (0);
    // During an entry the key works on the typed 40 and leaves the value of 6 alone; a second
    // press reaches 160 and meets the limit.
    editor.keypad.doublePressed.emit();
    EXPECT_EQ (editor.entryLabel.getText(), "80");
    editor.keypad.doublePressed.emit();
    EXPECT_EQ (editor.entryLabel.getText(), "100"); // clamped to the range
    EXPECT_EQ (editor.value.get(), 6); // not written until applied
}

TEST (NumericEditorAdvanced, DragsInEntryModeMoveTheTypedNumberOnly)
{
    TouchNumericEditorAdvancedOverlay<float, 0> editor (0.0f, 100.0f, "Level");
    editor.setBounds (0, 0, 698, 500);
    editor.hwKeyPressed (1);
    editor.dragged (dragBy (-250)); // a quarter of the range: height x 2 per range
    // At a height of 500 the range takes 1000 pixels, so 250 are 25. Added to the typed 0.01 this
    // gives 25.01.
    EXPECT_EQ (editor.entryLabel.getText().getFloatValue(), 25.01f);
    EXPECT_EQ (editor.value.get(), 0.0f);
    editor.gestureEnded();
}

//==============================================================================
#include "ui/overlays/TouchNumericEditorWithOverlay.h"

namespace
{
// An overlay support that shows nothing but remembers what it was asked to show, where and whether
// modally.
class RecordingSupport : public NullOverlaySupport
{
public:
    void showOverlay (juce::Component* overlay, juce::Rectangle<int> area, bool modal) override
    {
        shown = overlay;
        shownArea = area;
        wasModal = modal;
    }
    void hideOverlay (juce::Component* overlay) override
    {
        // Hiding some other overlay must not make the current one look closed, so only a matching
        // pointer clears it.
        if (overlay == shown)
            shown = nullptr;
        ++hides;
    }

    juce::Component* shown = nullptr;
    juce::Rectangle<int> shownArea;
    bool wasModal = false;
    int hides = 0;
};
} // namespace

TEST (NumericFieldWithOverlay, ADoubleTapOpensTheOverlayOnTheDesignArea)
{
    // Declared before the field, which gets its address, so it is destroyed after it.
    RecordingSupport support;
    TouchNumericEditorWithOverlay<int, 0> field (&support, 0, 100, "Attack", 0);
    field.touchDoubleTapped();

    ASSERT_TRUE (field.isOverlayShown());
    EXPECT_EQ (support.shown, &field.getOverlayContainer());
    EXPECT_EQ (support.shownArea, juce::Rectangle<int> (0, 0, 1280, 800));
    EXPECT_TRUE (support.wasModal);
    EXPECT_EQ (field.getOverlayTitlebar().getBounds(), juce::Rectangle<int> (0, 0, 1280, 110));
    // The keypad takes the right 480 of 1280 pixels, which leaves 800 for the editor; with 51 at
    // each side that makes it 698 wide.
    EXPECT_EQ (field.getOverlayEditor().keypad.getBounds(), juce::Rectangle<int> (800, 0, 480, 800));
    EXPECT_EQ (field.getOverlayEditor().getBounds(), juce::Rectangle<int> (51, 200, 698, 500));
    // Minus and plus share the editor's width, 349 each, and reach from y = 530 to its bottom at
    // 700. They are far larger than the buttons they serve.
    EXPECT_EQ (field.getMinusTarget().getBounds(), juce::Rectangle<int> (51, 530, 349, 170));
    EXPECT_EQ (field.getPlusTarget().getBounds(), juce::Rectangle<int> (400, 530, 349, 170));
    // The editor's target fills the space from the title bar at 110 down to 530, where the mouse
    // eater takes over to the bottom at 800.
    EXPECT_EQ (field.getEditorTarget().getBounds(), juce::Rectangle<int> (0, 110, 800, 420));
    EXPECT_EQ (field.getMouseEater().getBounds(), juce::Rectangle<int> (0, 530, 800, 270));
    EXPECT_EQ (field.getOverlayEditor().minusButton.getTouchTarget(), &field.getMinusTarget());
}

TEST (NumericFieldWithOverlay, ADigitOpensTheOverlayAndIsTypedThere)
{
    RecordingSupport support;
    TouchNumericEditorWithOverlay<int, 0> field (&support, 0, 100, "Attack", 0);
    std::vector<int> edits;
    field.valueEdited.connect ([&] (int v) { edits.push_back (v); });

    // The digit that opens the overlay is passed on to its editor and becomes the first one of the
    // entry, so no keystroke is lost.
    field.hwKeyPressed (4);
    field.getOverlayEditor().hwKeyPressed (2);
    EXPECT_TRUE (field.isOverlayShown());
    EXPECT_EQ (field.getOverlayEditor().entryLabel.getText(), "42");

    field.getOverlayEditor().keypad.doItPressed.emit();
    EXPECT_FALSE (field.isOverlayShown());
    EXPECT_EQ (support.shown, nullptr);
    EXPECT_EQ (field.value.get(), 42);
    EXPECT_EQ (field.valueLabel.getText(), "42");
    // The whole entry arrives as one edit; neither opening nor the single digits report anything.
    EXPECT_EQ (edits, std::vector<int> { 42 });
}

TEST (NumericFieldWithOverlay, ClosingAbandonsATypedNumberAndValuesMirror)
{
    RecordingSupport support;
    TouchNumericEditorWithOverlay<int, 0> field (&support, 0, 100, "Hold", 2);
    field.value.set (30);
    EXPECT_EQ (field.getOverlayEditor().value.get(), 30);

    field.touchDoubleTapped();
    field.getOverlayEditor().hwKeyPressed (9);
    // Closing this way discards the typed 9: the entry mode ends and both values stay at 30. Only
    // applying or DO IT writes an entry.
    field.closeOverlay();
    EXPECT_FALSE (field.getOverlayEditor().entryMode.get());
    EXPECT_EQ (field.value.get(), 30);

    // The new range reaches the overlay's editor as well. 30 no longer fits, so both values are
    // clamped to 20 and remain equal.
    field.setRange (0, 20);
    EXPECT_EQ (field.getOverlayEditor().maximum, 20);
    EXPECT_EQ (field.getOverlayEditor().value.get(), 20);
    EXPECT_EQ (field.value.get(), 20);
}
