/*
 * Checks the editable number field, first by itself and then bound to an element. By itself it
 * must clamp, ignore non-finite input and notify its listener only on a change. Bound, it works
 * both ways: a host change has to reach the shown text, and a typed number has to reach the
 * element as one begin, value, end gesture, read from the element's log. Typing is left unfiltered
 * except for its length, so the rules for what counts as a number are tested on typedNumber.
 */
#include "MouseWidgetFakes.h"

#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/DisplayNumberValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace vantor::test;

namespace
{
// The count only grows, so a test compares running totals and an unchanged total means that no
// notification came.
struct CountingListener : EditNumberSliderListener
{
    void valueChanged (EditNumberSlider&) override { ++count; }
    int count = 0;
};

std::unique_ptr<ConnectableEditNumberSlider> makeField (ElementPtr element)
{
    // Static because the returned field lives longer than this call. It stays empty and is shared
    // by all fields.
    static FakeAssetMap assets;
    ConnectableEditNumberSlider::Data data;
    data.editable = true;
    auto field = std::make_unique<ConnectableEditNumberSlider> (absoluteBounds (60, 20), data, assets,
                                                                elementsOf ({ { "Data", std::move (element) } }));
    field->setSize (60, 20);
    return field;
}
} // namespace

TEST (EditNumberSlider, ClampsNotifiesOnChangeAndShowsZeroPlainly)
{
    EditNumberSlider slider ("n", 0);
    CountingListener listener;
    slider.add (listener);
    slider.setRange (0.0f, 10.0f, 0.5f);

    // Zero is shown without decimals, unlike the 10.0 further down.
    EXPECT_EQ (slider.getText(), "0");
    slider.setValue (12.0f, true);
    EXPECT_FLOAT_EQ (slider.getValue(), 10.0f);
    EXPECT_EQ (slider.getText(), "10.0");
    EXPECT_EQ (listener.count, 1);

    // Setting the value it already has is no change, so the count stays at 1.
    slider.setValue (10.0f, true);
    EXPECT_EQ (listener.count, 1);
}

TEST (EditNumberSlider, NonFiniteValuesKeepTheValueAndNotifyNothing)
{
    EditNumberSlider slider ("n", 0);
    CountingListener listener;
    slider.add (listener);
    slider.setRange (0.0f, 10.0f, 0.5f);
    // Set without notifying, so that the count still starts from zero.
    slider.setValue (3.0f, false);

    // Infinity is not clamped to the end of the range as 12 would be; like NaN it is dropped and
    // 3.0 stays.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        slider.setValue (bad, true);
        EXPECT_FLOAT_EQ (slider.getValue(), 3.0f);
    }
    EXPECT_EQ (listener.count, 0);
}

TEST (EditNumberSlider, PlusAndMinusGlyphSitsAtTheRightEdge)
{
    // Starts out fully transparent, so an alpha of 0 later means that nothing was drawn there.
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    EditNumberSlider::drawPlusMinus (g, { 0, 0, 40, 20 }, juce::Colours::white);

    // hh = 9, s = 6: the plus bar at y 7..8 and its stem at x 34..35 from y 4; the minus bar at y 12..13.
    EXPECT_EQ (image.getPixelAt (32, 7).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (34, 4).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (32, 12).getAlpha(), 255);
    // Row 10 is the gap between the two signs, and x 20 in the next check lies well to the left of
    // both.
    EXPECT_EQ (image.getPixelAt (32, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 7).getAlpha(), 0);
}

TEST (ConnectableEditNumberSlider, ShowsTheElementTextAndFollowsIt)
{
    auto element = ScriptedElement::make();
    element->value = 0.5;
    // Leading blanks in the element's text must not show up in the field.
    element->textPrefix = "  ";
    auto field = makeField (element);

    EXPECT_EQ (field->getSlider().getText(), "0.50");
    EXPECT_FLOAT_EQ (field->getSlider().getDragStep(), 0.01f);

    element->hostSets (0.25);
    EXPECT_EQ (field->getSlider().getText(), "0.25");

    element->setValidity (false, false);
    EXPECT_EQ (field->getSlider().getText(), "");
    EXPECT_FLOAT_EQ (field->getSlider().getMaximum(), 1.0f);
}

TEST (ConnectableEditNumberSlider, ReturnWritesTheTypedNumberInOneGesture)
{
    auto element = ScriptedElement::make ({ 0.0, 1.0 }, 0.01);
    // The text shows 100 times the element's value, so a typed 42 has to be written as 42 / 100 =
    // 0.42.
    element->displayScale = 100.0;
    auto field = makeField (element);

    field->getSlider().enterText ("42");
    EXPECT_EQ (element->log, juce::StringArray ({ "begin", "value 0.4200", "end" }));

    // Cleared so that only the next entry is judged. An empty text names no number and must not
    // even open a gesture.
    element->log.clear();
    field->getSlider().enterText ("");
    EXPECT_TRUE (element->log.isEmpty());
    field->getSlider().enterText ("42");
    EXPECT_TRUE (element->log.isEmpty()) << "the value the element has is no change and no gesture";
}

// The entry takes whatever is typed, whatever the element's display range and decimals: a number on its way
// to another ("6" of "60") or beyond the range is read only at Return, which gives the nearer end.
TEST (ConnectableEditNumberSlider, TheEntryTakesWhatIsTypedUpToItsLength)
{
    auto withoutDisplayData = ScriptedElement::make();
    // A range from 1 to 50 without decimals, so that "51", "60", "-3" and "12.7" would be turned
    // away if the entry filtered by it.
    auto withDisplayData = ScriptedElement::make ({ 1.0, 50.0 }, 1.0);
    withDisplayData->displayData = std::make_shared<FixedDisplayData> (1.0, 50.0, 0);

    for (const auto& element : { withoutDisplayData, withDisplayData })
    {
        auto field = makeField (element);
        juce::TextEditor editor;
        // Passes a plain editor to the hook for a newly shown entry, so its setup can be tested
        // without opening the field's own editor.
        field->getSlider().editorShown (&editor);

        for (const auto* typed : { "51", "60", "100", "12.7", "-3", "abc", " 7 " })
        {
            SCOPED_TRACE (typed);
            editor.setText ({}, false);
            // Inserted one character at a time, as when typing, so that each intermediate text has
            // to be accepted as well.
            for (const auto c : juce::String (typed))
                editor.insertTextAtCaret (juce::String::charToString (c));
            EXPECT_EQ (editor.getText(), typed);
        }

        editor.setText ({}, false);
        editor.insertTextAtCaret ("12345678901234567890");
        // The 20 characters arrive in one insertion, which must be cut to the maximum length and
        // not refused as a whole.
        EXPECT_EQ (editor.getText().length(), ConnectableEditNumberSlider::SliderComponent::maximumTypedLength);
    }
}

// The number a typed text names, alone or followed by the field's own unit; a text that begins with none, or
// goes on with anything else, names no number.
TEST (ConnectableEditNumberSlider, TypedTextsNameTheNumberTheyBeginWith)
{
    // The unit may follow with or without a blank and in either case. "2 kHz" in a field of unit
    // "Hz" names nothing, because "kHz" is not the unit; reading it as 2 would be off by a factor
    // of 1000. "2e1" is an exponent and gives 20, while "1e999" is too large for a double and is
    // rejected.
    const struct
    {
        const char* typed;
        const char* unit;
        std::optional<double> number;
    } cases[] = {
        { "12", "", 12.0 },
        { " 7 ", "", 7.0 },
        { "-3", "", -3.0 },
        { "12.7", "", 12.7 },
        { ".5", "", 0.5 },
        { "+4", "", 4.0 },
        { "2e1", "", 20.0 },
        { "60 voices", "voices", 60.0 },
        { "60 Voices", "voices", 60.0 },
        { "60voices", "voices", 60.0 },
        { "60 voices", "", std::nullopt },
        { "2 kHz", "", std::nullopt },
        { "2 kHz", "Hz", std::nullopt },
        { "1/4T", "", std::nullopt },
        { "1.2.3", "", std::nullopt },
        { "", "", std::nullopt },
        { "-", "", std::nullopt },
        { ".", "", std::nullopt },
        { "abc", "", std::nullopt },
        { "abc7", "", std::nullopt },
        { "1e999", "", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in a field of unit \"" + c.unit + "\"");
        const auto number = typedNumber (c.typed, c.unit);
        // Stops this test on a mismatch, so that below both optionals hold a number or neither
        // does.
        ASSERT_EQ (number.has_value(), c.number.has_value());
        if (number.has_value())
        {
            EXPECT_DOUBLE_EQ (*number, *c.number);
        }
    }
}
