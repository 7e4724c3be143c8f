/*
 * Checks which text a connectable label shows for its type and letter case, that the text keeps up
 * with the bound element, and that a separator paints nothing for an unknown type. The labels are
 * built from a record made by labelData and a map made by dataMapOf, and are then read back
 * through getText.
 */
#include "DataElementMap.h"
#include "IndexElement.h"

#include "ui/widgets/TouchConnectableLabel.h"
#include "FakeAssets.h"

#include <gtest/gtest.h>

using vantor::test::dataMapOf;
using vantor::test::FakeAssets;
using vantor::test::IndexElement;

namespace
{
TouchConnectableLabel::Data labelData (TouchConnectableLabel::Data::LabelType type, TextStyleData::Case textCase,
                                       juce::String text = {})
{
    TouchConnectableLabel::Data data;
    data.type = type;
    data.textStyle.textCase = textCase;
    data.text = std::move (text);
    return data;
}
} // namespace

TEST (TouchConnectableLabel, ShowsNameValueOrFixedTextByType)
{
    FakeAssets assets;
    auto element = IndexElement::make ({ "Saw", "Square" }, "Wave Shape");
    // Index 1 selects "Square", so the lower-case Value row expects "square".
    element->value = 1.0;

    struct Case
    {
        TouchConnectableLabel::Data::LabelType type;
        TextStyleData::Case textCase;
        ElementPtr element;
        const char* expected;
    };
    // All rows are given the text "Fixed". The row with a null element shows that even a fixed
    // text stays empty when no element is bound, and the last row that an unknown type shows
    // nothing.
    const Case cases[] {
        { TouchConnectableLabel::Data::Name, TextStyleData::UpperCase, element, "WAVE SHAPE" },
        { TouchConnectableLabel::Data::Name, TextStyleData::Original, element, "Wave Shape" },
        { TouchConnectableLabel::Data::Value, TextStyleData::LowerCase, element, "square" },
        { TouchConnectableLabel::Data::Text, TextStyleData::Original, element, "Fixed" },
        { TouchConnectableLabel::Data::Text, TextStyleData::Original, nullptr, "" },
        { TouchConnectableLabel::Data::UnknownType, TextStyleData::Original, element, "" },
    };

    for (const auto& c : cases)
    {
        TouchConnectableLabel label ({}, labelData (c.type, c.textCase, "Fixed"), assets, dataMapOf (c.element));
        EXPECT_EQ (label.getText(), c.expected) << (int) c.type;
        // Both flags start as true, so the check can pass only if the call sets them to false:
        // neither the label nor its children take clicks from what lies beneath.
        bool self = true, children = true;
        label.getLabel().getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
}

TEST (TouchConnectableLabel, FollowsRenamesAndValues)
{
    FakeAssets assets;
    auto element = IndexElement::make ({ "Saw", "Square" }, "Wave");
    TouchConnectableLabel name ({}, labelData (TouchConnectableLabel::Data::Name, TextStyleData::UpperCase), assets,
                                dataMapOf (element));
    TouchConnectableLabel value ({}, labelData (TouchConnectableLabel::Data::Value, TextStyleData::Original), assets,
                                 dataMapOf (element));
    // Both labels are bound before the changes, so they must pick them up by listening. The new
    // name goes through the letter case again: "Shape" becomes "SHAPE".
    element->rename ("Shape");
    element->setValue (1.0);
    EXPECT_EQ (name.getText(), "SHAPE");
    EXPECT_EQ (value.getText(), "Square");
}

TEST (TouchSeparatorComponent, DrawsALineOfItsTypeOrNothing)
{
    const juce::Colour red (255, 0, 0);
    // Paints straight into a cleared, transparent image and counts the pixels with any alpha, so
    // the result is 0 exactly when nothing visible was drawn.
    auto paintedPixels = [&] (TouchSeparatorComponent::Type type)
    {
        TouchSeparatorComponent separator (red, type);
        separator.setBounds (0, 0, 60, 40);
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        separator.paint (g);
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    };

    EXPECT_EQ (paintedPixels (TouchConnectableSeparatorComponentData::UnknownType), 0);
    EXPECT_GT (paintedPixels (TouchConnectableSeparatorComponentData::Horizontal), 0);
    EXPECT_GT (paintedPixels (TouchConnectableSeparatorComponentData::Vertical), 0);
}
