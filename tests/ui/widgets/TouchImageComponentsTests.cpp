/*
 * Tests small painting components, mostly by drawing them into an image and reading single pixels.
 * renderSized() gives a component its size and paints it with its children onto a transparent
 * image, so an untouched pixel keeps alpha 0. Text splitting, symbol sizes and colour setters are
 * checked through return values instead.
 */
#include "ui/widgets/TouchImageComponents.h"

#include <gtest/gtest.h>

namespace
{
juce::Image renderSized (juce::Component& component, int w, int h)
{
    component.setBounds (0, 0, w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    // The true leaves out the component's own alpha, so the pixels hold the colours as painted.
    component.paintEntireComponent (g, true);
    return image;
}

// Makes symbolSize() public for the test and takes over the base constructors.
struct ExposedHandle : TouchEnvelopeHandleImageComponent
{
    using TouchEnvelopeHandleImageComponent::symbolSize;
    using TouchEnvelopeHandleImageComponent::TouchEnvelopeHandleImageComponent;
};
} // namespace

TEST (TouchImageComponents, TextLinesSplitAtSlashN)
{
    // The separator is the two characters /n in either case; a real line feed stays inside its
    // line. Empty text still gives one line, a separator at the end adds none, and one at the
    // start gives an empty first line.
    const std::pair<const char*, juce::StringArray> cases[] {
        { "Hello/nWorld", { "Hello", "World" } },
        { "Hello/NWorld", { "Hello", "World" } },
        { "Hello\nWorld", { "Hello\nWorld" } },
        { "", { "" } },
        { "a/n", { "a" } },
        { "/nb", { "", "b" } },
    };

    for (const auto& [text, lines] : cases)
        EXPECT_EQ (TouchTextImageComponent::splitLines (text), lines) << text;
}

TEST (TouchImageComponents, ShapesPaintInTheirColours)
{
    TouchImageComponent none (juce::Colours::red, juce::Colours::blue, {}, 0, 7, 16.0f);
    const auto blank = renderSized (none, 20, 20);
    EXPECT_EQ (blank.getPixelAt (10, 10), juce::Colour());
    // Both start as true, so a false has to come from the call.
    bool clicks = true, childClicks = true;
    none.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    TouchImageComponent filled (juce::Colours::red, juce::Colours::blue, {}, 7, 7, 16.0f);
    EXPECT_EQ (renderSized (filled, 20, 20).getPixelAt (0, 19), juce::Colours::red);

    TouchImageComponent header (juce::Colours::red, juce::Colours::blue, {}, 12, 7, 16.0f);
    const auto headerImage = renderSized (header, 20, 20);
    EXPECT_EQ (headerImage.getPixelAt (10, 1), juce::Colours::blue);
    EXPECT_EQ (headerImage.getPixelAt (10, 10), juce::Colours::red);

    TouchImageComponent tab (juce::Colours::red, juce::Colours::blue, {}, 16, 7, 16.0f);
    const auto tabImage = renderSized (tab, 40, 20);
    EXPECT_EQ (tabImage.getPixelAt (20, 5), juce::Colours::red);
    EXPECT_EQ (tabImage.getPixelAt (20, 19), juce::Colours::black); // the 2-pixel shadow
}

TEST (TouchImageComponents, DownArrowGeometry)
{
    TouchDownArrowImageComponent even ({}, juce::Colours::white);
    const auto image = renderSized (even, 10, 30);
    const int row = 11; // just below the base at 0.33 x 30
    // The arrow is centred on x = 5: pixels 3 and 7 lie inside its base, 1 and 9 outside. The
    // alpha limits leave room for antialiased edges.
    EXPECT_LT (image.getPixelAt (1, row).getAlpha(), 64);
    EXPECT_GT (image.getPixelAt (3, row).getAlpha(), 128);
    EXPECT_GT (image.getPixelAt (7, row).getAlpha(), 128);
    EXPECT_LT (image.getPixelAt (9, row).getAlpha(), 64);
    EXPECT_GT (image.getPixelAt (5, 18).getAlpha(), 64); // near the tip at x = 5
    EXPECT_LT (image.getPixelAt (2, 18).getAlpha(), 16);
}

TEST (TouchImageComponents, HandleSymbolSizes)
{
    ExposedHandle square ("A", 10.0f);
    square.setSize (26, 26);
    // The square handle gets 13.52 / 0.9, about 15.02, well under its side of 26, while the 30 x
    // 20 one below gets 20, its full height.
    EXPECT_NEAR (square.symbolSize() * 0.9f, 13.52f, 0.01f);

    ExposedHandle wide ("A", 10.0f);
    wide.setSize (30, 20);
    EXPECT_NEAR (wide.symbolSize() * 0.9f, 18.0f, 1.0e-5f);

    // A fixed size replaces the one computed from the bounds.
    wide.fixedSize = 12.0f;
    EXPECT_EQ (wide.symbolSize(), 12.0f);
}

TEST (TouchImageComponents, SettingTheSameColourIsNoChange)
{
    TouchImageComponent face (juce::Colours::red, juce::Colours::blue, {}, 7, 7, 16.0f);
    face.setFillColour (juce::Colours::red);
    EXPECT_EQ (face.getFillColour(), juce::Colours::red);
    face.setLineColour (juce::Colours::green);
    EXPECT_EQ (face.getLineColour(), juce::Colours::green);
}

TEST (TouchImageComponents, DrawablesShowTheirPressedFaceWhileDown)
{
    auto* normal = new TouchImageComponent (juce::Colours::red, {}, {}, 7, 7, 16.0f);
    auto* pressed = new TouchImageComponent (juce::Colours::blue, {}, {}, 7, 7, 16.0f);
    TouchDrawable drawable ("d", normal, pressed);
    EXPECT_EQ (renderSized (drawable, 10, 10).getPixelAt (5, 5), juce::Colours::red);

    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &drawable, &drawable, juce::Time(), {}, juce::Time(), 1, false);
    drawable.mouseDown (event);
    EXPECT_TRUE (drawable.isHeldDown());
    renderSized (drawable, 10, 10); // the visible face is chosen while painting
    EXPECT_EQ (renderSized (drawable, 10, 10).getPixelAt (5, 5), juce::Colours::blue);
    drawable.mouseUp (event);
    // This render switches the face back; the next one is sampled.
    renderSized (drawable, 10, 10);
    EXPECT_EQ (renderSized (drawable, 10, 10).getPixelAt (5, 5), juce::Colours::red);
}
