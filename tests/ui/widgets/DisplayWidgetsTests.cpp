/*
 * Checks the widgets that only show a value: indicator, meter, image component and film strip. The
 * arithmetic is tested first through static functions fed with plain numbers. Then whole widgets
 * are built on fake assets and scripted elements, rendered to an image and judged by single
 * pixels, whose colour tells which picture or frame was drawn. A test fills the asset map before
 * it constructs the widget, then changes the element and renders again to see the widget follow.
 */
#include "MouseWidgetFakes.h"

#include "ui/widgets/ConnectableImageComponent.h"
#include "ui/widgets/ConnectableIndicator.h"
#include "ui/widgets/ConnectableMeter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantor::test;
using Meter = ConnectableMeter;

namespace
{
// One flat colour, so that any single pixel tells which picture was painted.
juce::Image filled (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

TEST (ConnectableIndicator, LightsItsOwnStepOrTheUpperHalf)
{
    struct Case
    {
        double value, fine, id, group;
        bool lit;
    };

    // With a group of 4 the value is counted in steps of `fine`: 2/3 is 2 steps and matches id 2,
    // 0.8333 is just under 2.5 and still matches, 0.84 is 2.52 and no longer does. Exactly 1.5
    // steps, from 0.5, stays dark. With a group of 1 the upper half decides: 0.5 is dark, 0.51
    // lit.
    const Case cases[] = {
        { 2.0 / 3.0, 1.0 / 3.0, 2, 4, true }, { 0.5, 1.0 / 3.0, 2, 4, false }, { 0.8333, 1.0 / 3.0, 2, 4, true },
        { 0.84, 1.0 / 3.0, 2, 4, false },     { 0.5, 0.01, 1, 1, false },      { 0.51, 0.01, 1, 1, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ConnectableIndicator::litFor (c.value, { 0.0, 1.0 }, c.fine, c.id, c.group), c.lit) << c.value;
}

TEST (ConnectableIndicator, PaintsTheOnPictureWhenLit)
{
    FakeAssetMap assets;
    assets.images["on"] = filled (4, 4, juce::Colours::red);
    assets.images["off"] = filled (4, 4, juce::Colours::blue);

    auto element = ScriptedElement::make();
    ConnectableIndicator::Data data;
    data.onImage = "on";
    data.offImage = "off";
    ConnectableIndicator indicator (absoluteBounds (4, 4), data, assets, elementsOf ({ { "Data", element } }));
    indicator.setSize (4, 4);

    EXPECT_EQ (render (indicator).getPixelAt (1, 1), juce::Colours::blue);
    element->hostSets (0.8);
    EXPECT_TRUE (indicator.isLit());
    EXPECT_EQ (render (indicator).getPixelAt (1, 1), juce::Colours::red);

    // No new value is sent: losing validity alone has to turn the indicator off.
    element->setValidity (false, false);
    EXPECT_FALSE (indicator.isLit());
}

TEST (ConnectableMeter, BarsAndHoldMarksByDirection)
{
    const juce::Point<int> size (8, 100);

    // A quarter of 100 pixels is 25. An upward bar stands on the bottom edge, so its top is at 100
    // - 25 = 75.
    EXPECT_EQ (Meter::barRectangle (Meter::Data::Up, 0.25, size), juce::Rectangle<int> (0, 75, 8, 25));
    // The mark is centred on the moving end of the bar: 75 - 10 / 2 = 70. To the right, with a
    // thickness of 4, it starts at 25 - 2 = 23.
    EXPECT_EQ (Meter::holdRectangle (Meter::Data::Up, 0.25, size, 10), juce::Rectangle<int> (0, 70, 8, 10));
    EXPECT_EQ (Meter::barRectangle (Meter::Data::Down, 0.25, size), juce::Rectangle<int> (0, 0, 8, 25));
    EXPECT_EQ (Meter::barRectangle (Meter::Data::Left, 0.25, { 100, 8 }), juce::Rectangle<int> (75, 0, 25, 8));
    EXPECT_EQ (Meter::barRectangle (Meter::Data::Right, 0.25, { 100, 8 }), juce::Rectangle<int> (0, 0, 25, 8));
    EXPECT_EQ (Meter::holdRectangle (Meter::Data::Right, 0.25, { 100, 8 }, 4), juce::Rectangle<int> (23, 0, 4, 8));

    // An odd length has a middle row, here row 50, that belongs to both halves: full level covers
    // rows 0 to 50 and zero level rows 50 to 100, 51 rows each. The middle value draws no bar, and
    // this direction has no hold mark.
    const juce::Point<int> odd (8, 101);
    EXPECT_EQ (Meter::barRectangle (Meter::Data::UpDown, 1.0, odd), juce::Rectangle<int> (0, 0, 8, 51));
    EXPECT_EQ (Meter::barRectangle (Meter::Data::UpDown, 0.0, odd), juce::Rectangle<int> (0, 50, 8, 51));
    EXPECT_TRUE (Meter::barRectangle (Meter::Data::UpDown, 0.5, odd).isEmpty());
    EXPECT_TRUE (Meter::holdRectangle (Meter::Data::UpDown, 0.7, odd, 10).isEmpty());
}

TEST (ConnectableMeter, RepaintsOnlyTheStripThatChanged)
{
    const juce::Point<int> size (8, 100);
    const auto before = Meter::barRectangle (Meter::Data::Up, 0.5, size);
    const auto after = Meter::barRectangle (Meter::Data::Up, 0.6, size);

    // The bars cover rows 50 to 99 and 40 to 99, so only the ten rows from 40 to 49 differ.
    EXPECT_EQ (Meter::changedArea (before, after), juce::Rectangle<int> (0, 40, 8, 10));
    // If one of the two bars is empty, the whole of the other has changed.
    EXPECT_EQ (Meter::changedArea ({}, after), after);
    EXPECT_EQ (Meter::changedArea (before, {}), before);
}

TEST (ConnectableMeter, LevelsOfInvalidEmptyAndBadElements)
{
    auto element = ScriptedElement::make ({ 0.0, 2.0 });
    element->value = 0.5;
    // 0.5 in a range from 0 to 2 is a level of 0.25; the flag mirrors it to 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), false), 0.25);
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), true), 0.75);

    // A range without width would mean dividing by zero, so the level has to be 0.
    element->displayRange = { 1.0, 1.0 };
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), false), 0.0);

    // The range is made usable again so that NaN is the only thing wrong with the element.
    element->displayRange = { 0.0, 2.0 };
    element->value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), false), 0.0);

    element->valid = false;
    // An invalid element counts as level 0 before the mirroring, which is why the flag turns it
    // into a full 1.
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), true), 1.0);
    EXPECT_DOUBLE_EQ (Meter::levelOf (ElementHandle (element), false), 0.0);
}

TEST (ConnectableMeter, PaintsBarAndHoldMarkOfAHundredPixelMeter)
{
    FakeAssetMap assets;
    assets.images["inactive"] = filled (8, 100, juce::Colours::black);
    assets.images["peak"] = filled (8, 100, juce::Colours::green);

    auto peak = ScriptedElement::make();
    auto hold = ScriptedElement::make();
    // Both values are set before the meter exists, so it has to pick them up without any
    // notification from the element.
    peak->value = 0.25;
    hold->value = 0.25;

    // Direction, mark size and mark colour stay at their defaults; the pixels below fit an upward
    // meter with a red mark of 10 pixels.
    Meter::Data data;
    data.inactiveImage = "inactive";
    data.peakImage = "peak";
    Meter meter (absoluteBounds (8, 100), data, assets, elementsOf ({ { "Peak", peak }, { "PeakHold", hold } }));
    meter.setSize (8, 100);

    const auto image = render (meter);
    EXPECT_EQ (image.getPixelAt (4, 60), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (4, 69), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (4, 70), juce::Colour (0xffff0000));
    // The bar covers rows 75 to 99 and the mark rows 70 to 79. Row 79 lies in both and is red, so
    // the mark is painted over the bar.
    EXPECT_EQ (image.getPixelAt (4, 79), juce::Colour (0xffff0000));
    EXPECT_EQ (image.getPixelAt (4, 80), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (4, 99), juce::Colours::green);
}

TEST (ConnectableImageComponent, FilmStripFrameFollowsTheElement)
{
    FakeAssetMap assets;
    assets.painters["strip"] = std::make_shared<FilmStripMemoryPainter> (numberedStrip (5), 5);

    auto element = ScriptedElement::make();
    element->value = 0.5;
    ConnectableImageComponent::Data data;
    data.imageType = ConnectableImageComponent::Data::FilmStrip;
    data.image = "strip";
    data.handleName = "Data";
    ConnectableImageComponent image (absoluteBounds (8, 8), data, assets, elementsOf ({ { "Data", element } }));
    image.setSize (8, 8);

    // Five frames are numbered 0 to 4, so 0.5 gives 0.5 * 4 = frame 2 and 1.0 the last frame, 4.
    EXPECT_EQ (frameOfPixel (render (image).getPixelAt (6, 6)), 2);
    element->hostSets (1.0);
    EXPECT_EQ (frameOfPixel (render (image).getPixelAt (6, 6)), 4);

    // Assigning the field tells nobody, so hostSets follows to notify the component. Frame 0 must
    // then show although the value is still 1.0.
    element->valid = false;
    element->hostSets (1.0);
    EXPECT_EQ (frameOfPixel (render (image).getPixelAt (6, 6)), 0);
}

TEST (ConnectableImageComponent, RegularPictureIsFrameZeroAtItsOwnSize)
{
    FakeAssetMap assets;
    assets.painters["pic"] = std::make_shared<FilmStripMemoryPainter> (numberedStrip (1, 4, 4), 1);

    ConnectableImageComponent::Data data;
    data.image = "pic";
    data.colour = juce::Colours::white;
    ConnectableImageComponent image (absoluteBounds (10, 10), data, assets, {});
    image.setSize (10, 10);

    const auto pixels = render (image);
    // The 4 x 4 picture is not stretched to the 10 x 10 component: (2, 2) lies within it, while
    // (7, 5) lies outside and shows the background colour.
    EXPECT_EQ (frameOfPixel (pixels.getPixelAt (2, 2)), 0);
    EXPECT_EQ (pixels.getPixelAt (7, 5), juce::Colours::white);
}

TEST (FilmStripImage, FrameIndexStaysWithinTheStrip)
{
    FilmStripImage image (FilmStripPainter (std::make_shared<FilmStripMemoryPainter> (numberedStrip (3), 3)), {},
                          nullptr);
    EXPECT_EQ (image.getWidth(), 4);
    EXPECT_EQ (image.getHeight(), 4);

    image.setFrameIndex (10);
    // The strip has frames 0 to 2. An index of 10 is held at 3, one past the last, and there
    // frameOfPixel finds no frame and gives -1.
    EXPECT_EQ (image.frameIndex.get(), 3u);
    EXPECT_EQ (frameOfPixel (render (image).getPixelAt (1, 1)), -1);
}
