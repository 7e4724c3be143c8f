/*
 * Checks a film strip knob by drawing it into an image and reading back which frame a pixel
 * belongs to. The fixture registers a strip whose colours encode the frame index, builds a 4 x 4
 * knob bound to a scripted element, and the tests then change the element or the knob and compare
 * both sides. A strip has to be in the asset map before the knob is built, since the knob receives
 * the map at construction. The last two tests cover the size and placement of the value tooltip.
 */
#include "MouseWidgetFakes.h"

#include "ui/widgets/ConnectableKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantor::test;

namespace
{
struct FrameCase
{
    double value;
    int frames;
    int expected;
};

struct KnobFixture : ::testing::Test
{
    KnobFixture() { assets.painters["knob"] = std::make_shared<FilmStripMemoryPainter> (numberedStrip (128), 128); }

    // Strip "knob" is looked up in `assets` here, so a test that wants another painter replaces
    // the entry before calling this. The 4 x 4 size matches one strip frame.
    std::unique_ptr<ConnectableKnob> makeKnob (ElementPtr element)
    {
        ConnectableKnob::Data data;
        data.filmStrip = "knob";
        data.numFrames = 128;
        auto knob = std::make_unique<ConnectableKnob> (absoluteBounds (4, 4), data, assets,
                                                       elementsOf ({ { "Data", std::move (element) } }));
        knob->setSize (4, 4);
        return knob;
    }

    // Pixel (1, 1) lies inside the 4 x 4 frame, and its colour gives the frame index, or -1 when
    // no opaque frame was drawn there.
    static int shownFrame (ConnectableKnob& knob) { return frameOfPixel (render (knob).getPixelAt (1, 1)); }

    FakeAssetMap assets;
};
} // namespace

TEST (FilmStripKnob, FrameIsTheValueRoundedToTheStrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // The frame is value * (frames - 1), rounded with halves going away from zero: 0.5 * 127 =
    // 63.5 gives 64, and 0.5 * 1 gives 1. Finite results are not clamped, so -0.1 * 127 = -12.7
    // gives -13 and an empty strip gives 0.7 * -1, hence -1. NaN and infinity give frame 0.
    const FrameCase cases[] = {
        { 0.5, 128, 64 }, { 1.0, 128, 127 }, { 0.0, 128, 0 }, { 0.49, 2, 0 },  { 0.5, 2, 1 },
        { 0.7, 1, 0 },    { 0.7, 0, -1 },    { nan, 128, 0 }, { inf, 128, 0 }, { -0.1, 128, -13 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FilmStripKnob::frameFor (c.value, c.frames), c.expected) << c.value << " of " << c.frames;
}

TEST_F (KnobFixture, HalfwayShowsFrame64Of128AndFollowsTheElement)
{
    auto element = ScriptedElement::make();
    element->value = 0.5;
    auto knob = makeKnob (element);

    EXPECT_EQ (shownFrame (*knob), 64);
    EXPECT_EQ (knob->getKnob().currentFrame.get(), 64);

    element->hostSets (1.0);
    EXPECT_EQ (shownFrame (*knob), 127);
}

TEST_F (KnobFixture, ElementRangeIsSetBeforeTheValue)
{
    // With the slider still at a 0..1 range, 50 would be clamped to 1, so the range has to arrive
    // first.
    auto element = ScriptedElement::make ({ 0.0, 100.0 }, 1.0);
    element->value = 50.0;
    auto knob = makeKnob (element);

    EXPECT_DOUBLE_EQ (knob->getKnob().getValue(), 50.0);
    EXPECT_DOUBLE_EQ (knob->getKnob().getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (knob->getKnob().getInterval(), 1.0);
    EXPECT_EQ (knob->getKnob().valueText.get(), "50.00");
}

TEST_F (KnobFixture, InvalidElementGivesAnEmptyUnitKnob)
{
    auto element = ScriptedElement::make();
    // A value of 0.7 makes the result telling: the knob must drop to 0 with an empty text instead
    // of showing what the invalid element still holds.
    element->value = 0.7;
    element->valid = false;
    auto knob = makeKnob (element);

    EXPECT_DOUBLE_EQ (knob->getKnob().getValue(), 0.0);
    EXPECT_DOUBLE_EQ (knob->getKnob().getInterval(), 1.0);
    EXPECT_EQ (knob->getKnob().valueText.get(), "");
}

TEST_F (KnobFixture, TurningWritesTheElement)
{
    auto element = ScriptedElement::make();
    auto knob = makeKnob (element);

    knob->getKnob().setValue (0.25, juce::sendNotificationSync);
    ASSERT_FALSE (element->writes.empty());
    EXPECT_DOUBLE_EQ (element->writes.back(), 0.25);
}

TEST_F (KnobFixture, DisabledKnobIsDrawnAtThirtyPercent)
{
    auto element = ScriptedElement::make();
    auto knob = makeKnob (element);
    knob->getKnob().setEnabled (false);

    // Strip pixels are opaque and the target image starts transparent, so the alpha read back is
    // the opacity the knob was drawn with.
    EXPECT_NEAR (render (*knob).getPixelAt (1, 1).getFloatAlpha(), 0.3f, 0.01f);
}

TEST_F (KnobFixture, FrameIsHeldOnlyWhileShowing)
{
    // Hands out a token for a held frame and notes its index, so the test sees which frame was
    // requested.
    struct CountingPainter : FilmStripPainter::SharedInterface
    {
        void paintFrame (juce::Graphics&, juce::Rectangle<int>, int) override {}
        std::shared_ptr<void> holdFrame (int index) override
        {
            held.push_back (index);
            return std::make_shared<int> (index);
        }
        int getFrameWidth() override { return 4; }
        int getFrameHeight() override { return 4; }
        int getNumFrames() override { return 128; }
        std::vector<int> held;
    };

    auto painter = std::make_shared<CountingPainter>();
    assets.painters["knob"] = painter;
    auto element = ScriptedElement::make();
    element->value = 0.5;
    auto knob = makeKnob (element);
    // Drawing alone must not take hold of a frame; that follows `parentShowing`.
    render (*knob);

    EXPECT_FALSE (knob->getKnob().isHoldingFrame());
    knob->parentShowing.set (true);
    EXPECT_TRUE (knob->getKnob().isHoldingFrame());
    EXPECT_EQ (painter->held.back(), 64);

    knob->parentShowing.set (false);
    EXPECT_FALSE (knob->getKnob().isHoldingFrame());
}

TEST_F (KnobFixture, MissingStripLeavesAWorkingInvisibleKnob)
{
    ConnectableKnob::Data data;
    data.filmStrip = "absent";
    auto element = ScriptedElement::make();
    ConnectableKnob knob (absoluteBounds (4, 4), data, assets, elementsOf ({ { "Data", element } }));
    knob.setSize (4, 4);

    EXPECT_EQ (render (knob).getPixelAt (1, 1).getAlpha(), 0);
    knob.getKnob().setValue (0.3, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (element->writes.back(), 0.3);
}

TEST (TooltipComponent, HeightIsTheFontTimesOnePointThree)
{
    TooltipComponent tooltip;
    tooltip.setText ("12.5 dB");
    // The width is the text's own width plus 8 pixels in total.
    EXPECT_EQ (tooltip.neededSize().y, 17);
    EXPECT_EQ (tooltip.neededSize().x, tooltip.getFont().getStringWidth ("12.5 dB") + 8);
}

TEST (TooltipComponent, OpensAwayFromTheNearEdgesAndStaysInTheArea)
{
    const juce::Rectangle<int> area (0, 0, 1000, 800);
    const juce::Point<int> size (60, 17);

    // Near the top left the tooltip opens 24 right of and 6 below the point. At (900, 700) it
    // opens the other way: x = 900 - 60 - 12 = 828, y = 700 - 17 - 6 = 677. Opening right would
    // still have fitted there (900 + 24 + 60 = 984), so overflow is not what decides the side.
    EXPECT_EQ (TooltipComponent::placeFor (size, { 100, 100 }, area), juce::Rectangle<int> (124, 106, 60, 17));
    EXPECT_EQ (TooltipComponent::placeFor (size, { 900, 700 }, area), juce::Rectangle<int> (828, 677, 60, 17));
    EXPECT_EQ (TooltipComponent::placeFor (size, { 990, 795 }, area), juce::Rectangle<int> (918, 772, 60, 17));
    // A text wider than the area is cut to the area's width and starts at its left edge.
    EXPECT_EQ (TooltipComponent::placeFor ({ 2000, 17 }, { 10, 10 }, area), juce::Rectangle<int> (0, 16, 1000, 17));
}
