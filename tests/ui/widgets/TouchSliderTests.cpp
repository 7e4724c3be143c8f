/*
 * Checks how a touch slider turns values into text, angles and arcs, and how drags, encoder steps
 * and typed keys turn into values. The first group calls the law functions directly with numbers.
 * The second builds a slider through the fixture, feeds it touch events, encoder steps or key
 * presses, and then reads its value, its label and the list of edits it reported. Setting the
 * value from code adds nothing to that list, so a test can prepare a start value and still count
 * just the user's edits.
 */
#include "ui/lookandfeel/FaderLaw.h"
#include "ui/widgets/TouchSliderBase.h"

#include <gtest/gtest.h>

namespace
{
using Laws = SliderValueLaws::LinearTexts;

// One row of the text table: under this scale type, the value must be shown as exactly this text.
struct LawCase
{
    int scaleType;
    double value;
    const char* text;
};

// A slider with only the base's behaviour, a size, and a log of its user edits.
class SliderTest : public ::testing::Test
{
protected:
    // The bounds go in twice, so the display range starts equal to the value range; tests that
    // need them to differ change the display bounds afterwards. The height of 200 sets the scale
    // of vertical drags: 100 pixels are half the range.
    std::unique_ptr<TouchSlider> make (double minimum, double maximum, int scaleType = TouchSliderTypes::Linear)
    {
        auto s = std::make_unique<TouchSlider> (minimum, maximum, minimum, maximum, scaleType,
                                                TouchSliderTypes::Unipolar, true);
        s->setBounds (0, 0, 100, 200);
        page.addAndMakeVisible (*s);
        // The handler captures the fixture, so the slider must not outlive it. The tests keep the
        // returned pointer in a local variable, which is gone before the fixture's members are.
        // The page does not own the slider.
        s->valueEdited.connect ([this] (const double& v) { edits.push_back (v); });
        return s;
    }

    // A press at `from`, one drag to `to`, a release there; positions local to the slider.
    void drag (TouchSlider& s, juce::Point<float> from, juce::Point<float> to)
    {
        // The press point is converted to global coordinates once and handed to all three events,
        // because the drag is measured from where the finger went down and not from the previous
        // event.
        const auto down = s.localPointToGlobal (from).toInt();
        s.handleMouseDown (TouchEvent::at (s, from, 0, down));
        s.handleMouseDrag (TouchEvent::at (s, to, 0, down));
        s.handleMouseUp (TouchEvent::at (s, to, 0, down));
    }

    // Must stay declared before the scope, which is built from it and is destroyed first.
    ManualTouchTimerService timers;
    ScopedTouchTimerService scope { timers };
    juce::Component page;
    std::vector<double> edits;
};
} // namespace

TEST (SliderValueLaws, TextsOfEachLaw)
{
    // The decibel texts keep three digits, so 40 * log10 (0.5) = -12.04 shows as -12.0dB. The
    // frequency law spans four decades, 200 * 10^(4 * (v - 1)): 0.75 gives 20 Hz and 0.0 gives
    // 0.02 Hz. A scale type without a law, here 42, yields a question mark instead of failing.
    const LawCase cases[] = {
        { TouchSliderTypes::SquareLawAttenuating, 0.5, "-12.0dB" },
        { TouchSliderTypes::SquareLawAttenuating, 1.0, "0.00dB" },
        { TouchSliderTypes::SquareLawAttenuating, 0.0, "-INF dB" },
        { TouchSliderTypes::SquareLaw, 1.0, "+6.00dB" },
        { TouchSliderTypes::SquareLaw24dB, 1.0, "+24.0dB" },
        { TouchSliderTypes::LinearDB, 0.1, "-20.0dB" },
        { TouchSliderTypes::LinearDB, 2.0, "+6.02dB" },
        { TouchSliderTypes::LinearDB, 0.0, "-INF dB" },
        { SliderValueLaws::faderLaw, 0.85, "0.00dB" },
        { SliderValueLaws::frequency, 1.0, "200.00 Hz" },
        { SliderValueLaws::frequency, 0.75, "20.00 Hz" },
        { SliderValueLaws::frequency, 0.0, "0.02 Hz" },
        { SliderValueLaws::plainNumber, 0.5, "0.5" },
        { 42, 0.5, "?" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SliderValueLaws::valueText (c.scaleType, c.value, Laws {}), juce::String (c.text))
            << "law " << c.scaleType << " at " << c.value;
}

TEST (SliderValueLaws, PanTextsShowSidesAndCentre)
{
    // The value range 0..1 is shown as -50..50, so 0.25 becomes -25. The side letter already tells
    // the direction, so the minus sign is dropped unless showMinusSign is set, and the exact
    // centre shows C instead of a number.
    Laws pan { 0.0, 1.0, -50.0, 50.0, false, "L", {}, "R" };
    EXPECT_EQ (SliderValueLaws::valueText (TouchSliderTypes::Linear, 0.5, pan), "C");
    EXPECT_EQ (SliderValueLaws::valueText (TouchSliderTypes::Linear, 0.25, pan), "25.00L");
    EXPECT_EQ (SliderValueLaws::valueText (TouchSliderTypes::Linear, 0.75, pan), "25.00R");
    pan.showMinusSign = true;
    EXPECT_EQ (SliderValueLaws::valueText (TouchSliderTypes::Linear, 0.25, pan), "-25.00L");

    // An empty range shows the display maximum.
    Laws empty { 0.5, 0.5, 0.0, 10.0, true, {}, {}, {} };
    // With both bounds at 0.5, the position within the range would be 0 / 0, so the result has to
    // be a fixed choice.
    EXPECT_EQ (SliderValueLaws::valueText (TouchSliderTypes::Linear, 0.5, empty), "10.00");
}

TEST (SliderValueLaws, FaderLawPlacesUnityAtPointEightyFive)
{
    // The two functions are checked as inverses at unity gain, then at a gain of 0.1, which is -20
    // dB and sits at position 0.36.
    EXPECT_NEAR (faderGainForPosition (0.85f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (faderPositionForGain (1.0f, 0, 100), 0.85f, 1.0e-5f);
    EXPECT_NEAR (faderPositionForGain (0.1f, 0, 100), 0.36f, 1.0e-4f);
}

// Every law with a text has an inverse: the number a text shows, typed back, lands on the same value.
TEST (SliderValueLaws, TypedNumbersInvertEveryLaw)
{
    const int laws[] = {
        TouchSliderTypes::SquareLaw, TouchSliderTypes::SquareLaw24dB, TouchSliderTypes::SquareLawAttenuating,
        TouchSliderTypes::Linear,    TouchSliderTypes::LinearDB,      SliderValueLaws::faderLaw,
        SliderValueLaws::frequency,  SliderValueLaws::plainNumber
    };

    for (const int law : laws)
    {
        // Zero is left out because some decibel laws show it as -INF dB, which is no finite number
        // to type back.
        for (const double v : { 0.3, 0.6, 0.9 })
        {
            // The text ends in a unit for most laws; getDoubleValue() reads the leading number and
            // stops there, which leaves what a user would type.
            const auto text = SliderValueLaws::valueText (law, v, Laws {});
            const auto typed = SliderValueLaws::valueForTypedNumber (law, text.getDoubleValue(), Laws {});
            // The texts carry two decimals or three digits, so the way back is as close as the text.
            EXPECT_NEAR (typed, v, 0.01) << "law " << law << " text " << text;
        }
    }

    // A typed 100 on a frequency slider is 100 Hz, not the bottom of the range.
    EXPECT_NEAR (SliderValueLaws::valueForTypedNumber (SliderValueLaws::frequency, 100.0, Laws {}), 0.92474, 1.0e-4);
    // Zero has no logarithm and lies below the 0.02 Hz shown at the bottom, so it lands on the
    // minimum. The 100 Hz above follows from 1 + log10 (100 / 200) / 4 = 0.92474.
    EXPECT_EQ (SliderValueLaws::valueForTypedNumber (SliderValueLaws::frequency, 0.0, Laws {}), 0.0);
}

TEST (SliderValueLaws, KnobAnglesAndRingArcs)
{
    // Zero degrees is straight up and positive angles lie to the left, so the value is 0.5 - angle
    // / 312. The sweep ends at 156 degrees on either side; angles in the gap at the bottom, such
    // as 180 or -170, clamp to the nearer end.
    EXPECT_DOUBLE_EQ (SliderValueLaws::knobAngleToValue (0.0, 312.0, 0.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ (SliderValueLaws::knobAngleToValue (156.0, 312.0, 0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ (SliderValueLaws::knobAngleToValue (-156.0, 312.0, 0.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ (SliderValueLaws::knobAngleToValue (180.0, 312.0, 0.0, 1.0), 0.0);
    EXPECT_DOUBLE_EQ (SliderValueLaws::knobAngleToValue (-170.0, 312.0, 0.0, 1.0), 1.0);

    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto full = SliderValueLaws::knobRingArcAngles (1.0, 312.0, false);
    // The ring angles are radians around 2 pi, the top: 360 - 156 = 204 degrees is 1.13333 pi, and
    // 360 + 156 = 516 degrees is 2.86667 pi.
    EXPECT_NEAR (full.first, 1.13333f * pi, 1.0e-4f);
    EXPECT_NEAR (full.second, 2.86667f * pi, 1.0e-4f);

    // With the last argument true the arc grows from the top instead of from the minimum, so the
    // middle value gives an arc of no length and 0.0 fills the whole left half of the sweep.
    const auto centre = SliderValueLaws::knobRingArcAngles (0.5, 312.0, true);
    EXPECT_FLOAT_EQ (centre.first, 2.0f * pi);
    EXPECT_FLOAT_EQ (centre.second, 2.0f * pi);
    const auto low = SliderValueLaws::knobRingArcAngles (0.0, 312.0, true);
    EXPECT_NEAR (low.first, 2.0f * pi - 156.0f * pi / 180.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (low.second, 2.0f * pi);
}

TEST_F (SliderTest, AnAbsoluteDragSnapsToTheFineStepTowardsZero)
{
    auto s = make (0.0, 1.0);
    s->fineStep = 0.25;
    s->value.set (0.25);

    // 100 of 200 pixels add 0.5 to the start value 0.25, which already lies on a step.
    drag (*s, { 50, 150 }, { 50, 50 });
    EXPECT_DOUBLE_EQ (s->value.get(), 0.75);
    ASSERT_EQ (edits.size(), 1u);

    // The second drag ends on the value it started from, and a drag that changes nothing must not
    // report an edit.
    edits.clear();
    s->value.set (0.25);
    drag (*s, { 50, 150 }, { 50, 120 }); // 0.40 snaps down to 0.25
    EXPECT_DOUBLE_EQ (s->value.get(), 0.25);
    EXPECT_TRUE (edits.empty());
}

TEST_F (SliderTest, AnIncrementOfZeroDragsWithoutSnapping)
{
    auto s = make (0.0, 1.0);
    // Zero means no grid, and must not be used as a divisor. The same 30 pixel drag that snapped
    // back above now keeps its 30 / 200 = 0.15 and ends at 0.40.
    s->setStep (0.0);
    s->setFineStep (0.0);
    s->value.set (0.25);

    drag (*s, { 50, 150 }, { 50, 120 });
    EXPECT_NEAR (s->value.get(), 0.40, 1.0e-6);
    ASSERT_EQ (edits.size(), 1u);
}

TEST_F (SliderTest, AHorizontalDragFollowsX)
{
    auto s = make (0.0, 1.0);
    // The width now sets the drag length: 100 of 200 pixels are half the range. With the height of
    // 40 the same movement would run past the end.
    s->setSize (200, 40);
    s->setOrientation (TouchSlider::horizontalDrag);
    s->setFineStep (0.01);
    drag (*s, { 10, 20 }, { 110, 20 });
    EXPECT_NEAR (s->value.get(), 0.5, 1.0e-9);
}

TEST_F (SliderTest, TheGestureFramesTheEditsAsDragging)
{
    auto s = make (0.0, 1.0);
    std::vector<bool> states;
    // Connecting sends no initial state, so the list holds just the start and the end of the
    // gesture.
    s->dragging.connect ([&] (const bool& d) { states.push_back (d); });
    drag (*s, { 50, 150 }, { 50, 50 });
    EXPECT_EQ (states, (std::vector<bool> { true, false }));
    EXPECT_FALSE (s->isDragInProgress());
}

TEST_F (SliderTest, AnAbsoluteRotaryFollowsThePressAngle)
{
    auto s = make (0.0, 1.0);
    s->setSize (200, 200);
    s->setOrientation (TouchSlider::absoluteRotary);
    s->value.set (0.2);

    // At the centre the pointer has no usable angle, so the press leaves the value alone. Each
    // press is released before the next one so that every check starts a new gesture.
    s->handleMouseDown (TouchEvent::at (*s, { 100, 100 })); // inside the dead ellipse
    EXPECT_DOUBLE_EQ (s->value.get(), 0.2);
    s->handleMouseUp (TouchEvent::at (*s, { 100, 100 }));

    s->handleMouseDown (TouchEvent::at (*s, { 100, 5 })); // straight up
    EXPECT_DOUBLE_EQ (s->value.get(), 0.5);
    s->handleMouseUp (TouchEvent::at (*s, { 100, 5 }));

    // Straight below is 180 degrees, in the gap of the sweep, and clamps to the minimum.
    s->handleMouseDown (TouchEvent::at (*s, { 100, 195 })); // straight below
    EXPECT_DOUBLE_EQ (s->value.get(), 0.0);
    s->handleMouseUp (TouchEvent::at (*s, { 100, 195 }));
}

TEST_F (SliderTest, AZeroSizeSliderDragsOverOnePixel)
{
    auto s = make (0.0, 1.0);
    // Pixel movement is divided by the drag length, so it may not drop to zero before the slider
    // has been laid out.
    s->setSize (0, 0);
    EXPECT_EQ (s->getDragLengthInPixels(), 1);
}

TEST_F (SliderTest, TheEncoderStepsInsideAGestureAndClamps)
{
    auto s = make (0.0, 1.0);
    s->setStep (0.3);
    std::vector<bool> states;
    s->dragging.connect ([&] (const bool& d) { states.push_back (d); });

    s->hwEncoderStepUp (false);
    EXPECT_NEAR (s->value.get(), 0.3, 1.0e-12);
    s->hwEncoderStepUp (true); // fine: a tenth of the step
    EXPECT_NEAR (s->value.get(), 0.33, 1.0e-12);
    // Ten steps of 0.3 from 0.33 would reach 3.33, so the value stops at 1.0. Each encoder call
    // opens and closes a gesture of its own, which makes three true/false pairs.
    s->hwEncoderTurned (10, false);
    EXPECT_DOUBLE_EQ (s->value.get(), 1.0);
    EXPECT_EQ (edits.size(), 3u);
    EXPECT_EQ (states, (std::vector<bool> { true, false, true, false, true, false }));
}

TEST_F (SliderTest, TheKeypadTypesAtMostTheDigitsOfTheBound)
{
    auto s = make (0.0, 100.0);
    // Seven presses leave five digits in the label; the surplus ones are ignored. The number may
    // still exceed the range while typing, and is clamped to 100 on confirm.
    for (int i = 0; i < 7; ++i)
        s->hwKeyPressed (9);
    EXPECT_TRUE (s->isTyping());
    EXPECT_EQ (s->getValueLabel().getText(), "99999");
    EXPECT_EQ (s->getValueLabel().findColour (juce::Label::textColourId), TouchSlider::typingTextColour());

    s->hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_FALSE (s->isTyping());
    EXPECT_DOUBLE_EQ (s->value.get(), 100.0);
    EXPECT_EQ (s->getValueLabel().findColour (juce::Label::textColourId), TouchSlider::valueTextColour());
}

TEST_F (SliderTest, ATypedFrequencyLandsOnItsText)
{
    auto s = make (0.0, 1.0, SliderValueLaws::frequency);
    for (const int digit : { 1, 0, 0 })
        s->hwKeyPressed (digit);
    s->hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_EQ (s->getValueLabel().getText(), "100.00 Hz");
    // Three digits and the confirm make a single edit, so the half-typed 1 and 10 never reach the
    // listeners.
    EXPECT_EQ (edits.size(), 1u);
}

TEST_F (SliderTest, TheSignKeyWorksOnlyWithANegativeDisplayRange)
{
    auto s = make (0.0, 1.0);
    s->hwKeyPressed (HWFocusable::signKey);
    EXPECT_FALSE (s->isTyping());

    // Typed numbers are in display units while the value stays within 0..1: -25 on -50..50 is (-25
    // + 50) / 100 = 0.25.
    s->setDisplayMinimum (-50.0);
    s->setDisplayMaximum (50.0);
    s->hwKeyPressed (HWFocusable::signKey);
    s->hwKeyPressed (2);
    s->hwKeyPressed (5);
    EXPECT_EQ (s->getValueLabel().getText(), "-25");
    s->hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_DOUBLE_EQ (s->value.get(), 0.25);
}

TEST_F (SliderTest, AConfirmWithoutDigitsRestoresTheText)
{
    auto s = make (0.0, 1.0);
    s->value.set (0.5);
    s->hwKeyPressed (HWFocusable::signKey); // not typing: the display range is not negative
    // Now that the display range reaches below zero, the sign key does start typing, and the
    // confirm finds a lone minus sign. That is no number, so the value stays and the label gets
    // its normal text back.
    s->setDisplayMinimum (-1.0);
    s->hwKeyPressed (HWFocusable::signKey);
    s->hwKeyPressed (HWFocusable::confirmKey);
    EXPECT_TRUE (edits.empty());
    EXPECT_EQ (s->getValueLabel().getText(), s->getValueText());
}

TEST_F (SliderTest, ARotaryDragFollowsThePointerWithOneEditPerMove)
{
    auto s = make (0.0, 1.0);
    s->setSize (200, 200);
    s->setOrientation (TouchSlider::absoluteRotary);
    const auto down = s->localPointToGlobal (juce::Point<float> (100, 5)).toInt();
    s->handleMouseDown (TouchEvent::at (*s, { 100, 5 }, 0, down));
    EXPECT_DOUBLE_EQ (s->value.get(), 0.5);
    // The press itself may have set the value, so the count starts again here and covers the moves
    // alone.
    edits.clear();

    s->handleMouseDrag (TouchEvent::at (*s, { 5, 100 }, 0, down)); // to the left: 90 degrees
    EXPECT_NEAR (s->value.get(), 66.0 / 312.0, 1.0e-9);
    EXPECT_EQ (edits.size(), 1u);

    // The same drag reported by a touch target in front of the slider.
    TouchDragInfo info;
    // Offsets count from the press at (100, 5), so 95 each way puts the pointer at (195, 100). The
    // value is (156 + 90) / 312 = 246 / 312.
    info.offsetX = 95;
    info.offsetY = 95; // to the right: -90 degrees
    s->touchDragged (info);
    EXPECT_NEAR (s->value.get(), 246.0 / 312.0, 1.0e-9);
    EXPECT_EQ (edits.size(), 2u);
    s->handleMouseUp (TouchEvent::at (*s, { 195, 100 }, 0, down));
}

// A Ctrl-drag moves the value by less than a plain drag of the same movement, at every speed: a slow
// movement barely moves it, a fast one more, but never a plain drag's share of the range.
TEST_F (SliderTest, ACtrlDragIsFinerThanAPlainDragAtEverySpeed)
{
    for (const auto& [minimum, maximum] :
         { std::pair { 0.0, 1.0 }, std::pair { -24.0, 24.0 }, std::pair { 20.0, 20000.0 } })
    {
        // The long movements exceed the slider's 200 pixels. Starting at a quarter of the range,
        // the plain drag then stops at the maximum after 0.75 of it, still well above the fifth
        // allowed to the fine drag.
        for (const int pixels : { 2, 4, 10, 30, 60, 100, 150, 300, 600 })
        {
            SCOPED_TRACE (juce::String (pixels) + " px on " + juce::String (minimum) + ".." + juce::String (maximum));
            const auto range = maximum - minimum;
            const auto start = minimum + 0.25 * range;

            auto plain = make (minimum, maximum);
            // Without snapping, even the 2 pixel drag, 1% of the range, leaves a movement to
            // compare.
            plain->setStep (0.0);
            plain->setFineStep (0.0);
            plain->value.set (start);
            drag (*plain, { 50, 180 }, { 50, 180.0f - (float) pixels });
            const auto plainMove = plain->value.get() - start;

            auto fine = make (minimum, maximum);
            fine->setStep (0.0);
            fine->setFineStep (0.0);
            fine->relativeDragEnabled = true;
            fine->value.set (start);
            TouchDragInfo info;
            // One event carries the whole movement, so delta and offset are equal; negative y is
            // upwards. The info is passed in directly because the drag helper takes no modifier
            // keys.
            info.deltaY = -pixels;
            info.offsetY = -pixels;
            info.modifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
            fine->touchPressed (TouchEvent::at (*fine, { 50, 180 }));
            fine->touchDragged (info);
            fine->touchReleased (TouchEvent::at (*fine, { 50, 180.0f - (float) pixels }));
            const auto fineMove = fine->value.get() - start;

            EXPECT_GT (fineMove, 0.0) << "the value moves up";
            EXPECT_LT (fineMove, plainMove) << "finer than a plain drag";
            EXPECT_LE (fineMove, 0.2 * range * (1.0 + 1.0e-6)) << "one movement covers at most a fifth of the range";
        }
    }
}
