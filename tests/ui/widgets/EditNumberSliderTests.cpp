#include "MouseWidgetFakes.h"

#include "ui/widgets/ConnectableEditNumberSlider.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor::test;

namespace
{
struct CountingListener : EditNumberSliderListener
{
    void valueChanged (EditNumberSlider&) override { ++count; }
    int count = 0;
};

std::unique_ptr<ConnectableEditNumberSlider> makeField (ElementPtr element)
{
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

    EXPECT_EQ (slider.getText(), "0");
    slider.setValue (12.0f, true);
    EXPECT_FLOAT_EQ (slider.getValue(), 10.0f);
    EXPECT_EQ (slider.getText(), "10.0");
    EXPECT_EQ (listener.count, 1);

    slider.setValue (10.0f, true);
    EXPECT_EQ (listener.count, 1);
}

TEST (EditNumberSlider, NonFiniteValuesKeepTheValueAndNotifyNothing)
{
    EditNumberSlider slider ("n", 0);
    CountingListener listener;
    slider.add (listener);
    slider.setRange (0.0f, 10.0f, 0.5f);
    slider.setValue (3.0f, false);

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
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    EditNumberSlider::drawPlusMinus (g, { 0, 0, 40, 20 }, juce::Colours::white);

    // hh = 9, s = 6: the plus bar at y 7..8 and its stem at x 34..35 from y 4; the minus bar at y 12..13.
    EXPECT_EQ (image.getPixelAt (32, 7).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (34, 4).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (32, 12).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (32, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 7).getAlpha(), 0);
}

TEST (ConnectableEditNumberSlider, ShowsTheElementTextAndFollowsIt)
{
    auto element = ScriptedElement::make();
    element->value = 0.5;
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
    element->displayScale = 100.0;
    auto field = makeField (element);

    field->getSlider().enterText ("42");
    EXPECT_EQ (element->log, juce::StringArray ({ "begin", "value 0.4200", "end" }));

    element->log.clear();
    field->getSlider().enterText ("");
    EXPECT_TRUE (element->log.isEmpty());
}

TEST (ConnectableEditNumberSlider, FilterKeepsTheTextANumberInTheDisplayRange)
{
    using Filter = ConnectableEditNumberSlider::SliderComponent::NumericDisplayDataInputFilter;
    const Filter percent (std::make_shared<FixedDisplayData> (0.0, 100.0, 2));

    juce::String text;
    for (const auto* typed : { "1", "2", ".", "3", "4", "5", "." })
        text += percent.filter (text, {}, typed);
    EXPECT_EQ (text, "12.34");

    EXPECT_EQ (percent.filter ("", {}, "-5"), "5");
    EXPECT_EQ (percent.filter ("12", "12", "99"), "99");
    EXPECT_EQ (percent.filter ("12", "12", "101"), "");
    EXPECT_EQ (percent.filter ("", {}, "a7"), "7");

    const Filter tenUp (std::make_shared<FixedDisplayData> (10.0, 100.0, 0));
    EXPECT_EQ (tenUp.filter ("", {}, "5"), "");
    EXPECT_EQ (tenUp.filter ("", {}, "50"), "50");

    const Filter signedRange (std::make_shared<FixedDisplayData> (-10.0, 10.0, 1));
    EXPECT_EQ (signedRange.filter ("", {}, "-"), "-");

    const Filter none (nullptr);
    EXPECT_EQ (none.filter ("", {}, "1"), "");
}

TEST (ConnectableEditNumberSlider, EditorGetsAFilterOnlyWithDisplayData)
{
    auto without = ScriptedElement::make();
    auto field = makeField (without);
    juce::TextEditor editor;

    field->getSlider().editorShown (&editor);
    EXPECT_EQ (field->getSlider().getInputFilter(), nullptr);
    EXPECT_EQ (editor.getInputFilter(), nullptr);

    auto with = ScriptedElement::make();
    with->displayData = std::make_shared<FixedDisplayData> (0.0, 100.0, 2);
    auto other = makeField (with);
    other->getSlider().editorShown (&editor);
    ASSERT_NE (other->getSlider().getInputFilter(), nullptr);
    EXPECT_EQ (editor.getInputFilter(), other->getSlider().getInputFilter());
    editor.setInputFilter (nullptr, false);
}
