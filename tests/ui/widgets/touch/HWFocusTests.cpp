/*
 * Checks that one widget at a time holds the hardware focus, and that the container around it
 * draws a ring in the right place. Widgets write their focus and encoder callbacks into a shared
 * log, which shows the order in which both sides are told. The ring tests compare the computed
 * bounds, and one also paints into an image and reads single pixels.
 */
#include "ui/widgets/touch/HWFocus.h"

#include <gtest/gtest.h>

namespace
{
// The log may be null, for ring tests that don't look at the callbacks.
class Focusable : public juce::Component, public TouchHWFocusable
{
public:
    explicit Focusable (std::vector<std::string>* l = nullptr, std::string n = {}) : log (l), tag (std::move (n)) {}
    void hwFocusGained() override { add ("+" + tag); }
    void hwFocusLost() override { add ("-" + tag); }
    void hwEncoderTurned (juce::int8 steps, bool flag) override
    {
        add (tag + " turned " + std::to_string (steps) + (flag ? " fine" : ""));
    }

private:
    void add (std::string s)
    {
        if (log != nullptr)
            log->push_back (std::move (s));
    }
    std::vector<std::string>* log;
    std::string tag;
};

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}
} // namespace

TEST (HWFocus, GrabbingMovesTheFocusAndTellsBothSides)
{
    std::vector<std::string> log;
    Focusable a (&log, "a"), b (&log, "b");

    // The second grab by the holder is silent. When the focus moves on, the old holder hears of
    // its loss before the new one hears of its gain.
    a.grabHWFocus();
    a.grabHWFocus();
    b.grabHWFocus();
    EXPECT_EQ (log, (std::vector<std::string> { "+a", "-a", "+b" }));
    EXPECT_TRUE (b.hasHWFocus());
    EXPECT_EQ (HWFocusable::currentHWFocus(), &b);

    // A widget that does not accept the focus can't take it away from the current holder either.
    a.acceptsHWFocus = false;
    a.grabHWFocus();
    EXPECT_TRUE (b.hasHWFocus());

    // Single steps arrive through hwEncoderTurned() as +1 or -1 with the flag passed on, so
    // overriding that one method covers both.
    b.hwEncoderStepUp (true);
    b.hwEncoderStepDown (false);
    EXPECT_EQ (log.back(), "b turned -1");
    EXPECT_EQ (log[log.size() - 2], "b turned 1 fine");
}

TEST (HWFocus, DestroyingTheHolderLeavesNoHolderAndSendsNoLoss)
{
    std::vector<std::string> log;
    {
        // The inner scope ends the widget while it holds the focus; the log is declared outside so
        // that it can still be read afterwards.
        Focusable a (&log, "a");
        a.grabHWFocus();
    }
    EXPECT_EQ (HWFocusable::currentHWFocus(), nullptr);
    EXPECT_EQ (log, (std::vector<std::string> { "+a" }));
}

TEST (HWFocus, TheContainerDrawsTheRingWithItsColoursAndMargins)
{
    TouchHWFocusablesContainer container;
    container.setBounds (0, 0, 200, 200);
    Focusable widget;
    widget.setBounds (50, 50, 40, 40);
    container.addAndMakeVisible (widget);
    widget.grabHWFocus();

    // Default margins 15: the ring spans (35, 35, 70, 70).
    ASSERT_TRUE (container.focusRingBounds().has_value());
    EXPECT_EQ (*container.focusRingBounds(), juce::Rectangle<int> (35, 35, 70, 70));

    // The image starts fully transparent, so an alpha of 0 below means that nothing was painted
    // there.
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (image);
        container.paint (g);
    }
    const auto outline = pixel (image, 35, 70);
    EXPECT_EQ (outline.getRed(), 232);
    EXPECT_EQ (outline.getGreen(), 31);
    EXPECT_EQ (outline.getBlue(), 64);
    EXPECT_EQ (pixel (image, 70, 70).getAlpha(), 0x19); // the translucent white fill
    EXPECT_EQ (pixel (image, 70, 70).getRed(), 255);
    EXPECT_EQ (pixel (image, 36 + 2, 70).getAlpha(), 0); // between the outline and the inset fill
    EXPECT_EQ (pixel (image, 20, 70).getAlpha(), 0);

    // The second margin is the top one: the ring starts 15 higher, at 35, and its height grows
    // from 40 to 55, while the other sides lie on the widget's edges.
    widget.setFocusRingMargins (0, 15, 0, 0);
    EXPECT_EQ (*container.focusRingBounds(), juce::Rectangle<int> (50, 35, 40, 55));

    widget.focusRingHidden = true;
    EXPECT_FALSE (container.focusRingBounds().has_value());
}

TEST (HWFocus, TheRingIsCutAtTheContainerEdge)
{
    TouchHWFocusablesContainer container;
    container.setBounds (0, 0, 100, 100);
    Focusable widget;
    // Uncut, the ring would span -15 to 45 on both axes. Half of 3 is taken as the whole number 1,
    // so it runs from 1 to 45 and is 44 wide.
    widget.focusRingThickness = 3.0f;
    widget.setBounds (0, 0, 30, 30);
    container.addAndMakeVisible (widget);
    widget.grabHWFocus();

    // Half the line thickness (1) stays free at the edge.
    EXPECT_EQ (*container.focusRingBounds(), juce::Rectangle<int> (1, 1, 44, 44));
}

TEST (HWFocus, ANestedContainerDrawsTheRingInsteadOfTheOuterOne)
{
    TouchHWFocusablesContainer outer, inner;
    outer.setBounds (0, 0, 300, 300);
    inner.setBounds (100, 100, 150, 150);
    outer.addAndMakeVisible (inner);
    Focusable widget;
    widget.setBounds (40, 40, 20, 20);
    inner.addAndMakeVisible (widget);
    widget.grabHWFocus();

    // The outer container also holds the widget, indirectly, but leaves the ring to the nearest
    // one, or it would be drawn twice.
    EXPECT_FALSE (outer.focusRingBounds().has_value());
    EXPECT_TRUE (inner.focusRingBounds().has_value());

    // Hiding the widget is enough to drop the ring; nothing else has to grab the focus first.
    widget.setVisible (false);
    EXPECT_FALSE (inner.focusRingBounds().has_value());
}
