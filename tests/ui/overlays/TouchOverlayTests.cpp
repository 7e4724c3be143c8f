/*
 * Drives the overlay base class through a subclass that writes hook calls and signals into one
 * log, so the order across both can be compared. The fixture puts the overlay and a sibling into
 * one parent, connects the signals and then gives the overlay a known size. Tests call the
 * handlers directly and read back the log, the bounds or the tied titles. The last test builds an
 * overlay from an action list and needs no window.
 */
#include "ui/overlays/TouchOverlay.h"

#include <gtest/gtest.h>

namespace
{
class RecordingOverlay : public TouchOverlay
{
public:
    RecordingOverlay() : TouchOverlay ("Title") {}

    void layoutContent (int width, int height) override { laidOut.emplace_back (width, height); }
    bool hasOpenChildOverlay() override { return childOpen; }
    void handleCloseRequest() override { log.push_back ("handleCloseRequest"); }

    std::vector<std::pair<int, int>> laidOut;
    std::vector<std::string> log;
    bool childOpen = false;
};

// The receiving component and the original one are separate arguments, because a press that began
// on a child can reach the overlay's handler too.
juce::MouseEvent pressOn (juce::Component& eventComponent, juce::Component& original)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &eventComponent, &original, now, { 5.0f, 5.0f }, now, 1, false);
}

class OverlayTest : public ::testing::Test
{
protected:
    OverlayTest()
    {
        overlay.requestClose.connect ([this] { overlay.log.push_back ("requestClose"); });
        overlay.backgroundTapped.connect ([this] { overlay.log.push_back ("backgroundTapped"); });
        overlay.lostFocus.connect ([this] { overlay.log.push_back ("lostFocus"); });
        window.addAndMakeVisible (overlay);
        window.addAndMakeVisible (elsewhere);
        overlay.setBounds (0, 0, 1280, 800);
    }

    juce::Component window;
    RecordingOverlay overlay;
    juce::Component elsewhere;
};
} // namespace

TEST_F (OverlayTest, ABackgroundTapAsksToCloseThenReportsTheTap)
{
    overlay.mouseDown (pressOn (overlay, overlay));
    EXPECT_EQ (overlay.log, (std::vector<std::string> { "handleCloseRequest", "requestClose", "backgroundTapped" }));

    overlay.log.clear();
    juce::Component row;
    overlay.addContent (&row);
    // The overlay receives this as well, but the press began on the row, so neither the hook nor a
    // signal may fire.
    overlay.mouseDown (pressOn (overlay, row));
    EXPECT_TRUE (overlay.log.empty());
}

TEST_F (OverlayTest, TheTitleBandIs110PixelsAndTheContentGetsTheRest)
{
    auto* bar = overlay.getTitlebar();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (0, 0, 1280, 110));
    EXPECT_EQ (overlay.getContentBounds(), juce::Rectangle<int> (0, 110, 1280, 690));
    EXPECT_EQ (overlay.laidOut.back(), std::make_pair (1280, 690));

    // Shorter than the band: 80 - 110 would be -30, so the content height stops at 0, and the
    // layout hook still runs.
    overlay.setBounds (0, 0, 300, 80);
    EXPECT_EQ (overlay.getContentBounds().getHeight(), 0);
    EXPECT_EQ (overlay.laidOut.back(), std::make_pair (300, 0));
}

TEST_F (OverlayTest, TitlesAreTiedBothWaysToTheTitlebar)
{
    auto* bar = overlay.getTitlebar();
    EXPECT_EQ (bar->title.get(), "Title");

    overlay.title.set ("Chorus");
    overlay.subtitle.set ("Effects");
    EXPECT_EQ (bar->title.get(), "Chorus");
    EXPECT_EQ (bar->subtitle.get(), "Effects");

    bar->title.set ("Delay");
    EXPECT_EQ (overlay.title.get(), "Delay");
}

TEST_F (OverlayTest, FocusLeavingForAnotherComponentOfTheWindowIsReported)
{
    juce::Component otherWindow;
    juce::Component inside;
    overlay.addContent (&inside);

    // None of these counts as focus leaving: no component, one outside the window's tree, one in
    // the content, the overlay itself.
    overlay.checkFocusLeaving (nullptr, false);
    overlay.checkFocusLeaving (&otherWindow, false);
    overlay.checkFocusLeaving (&inside, true);
    overlay.checkFocusLeaving (&overlay, false);
    EXPECT_TRUE (overlay.log.empty());

    overlay.childOpen = true;
    overlay.checkFocusLeaving (&elsewhere, false);
    EXPECT_TRUE (overlay.log.empty());

    // The same call as before now reports, so the open child alone held it back.
    overlay.childOpen = false;
    overlay.checkFocusLeaving (&elsewhere, false);
    EXPECT_EQ (overlay.log, (std::vector<std::string> { "lostFocus" }));
}

TEST_F (OverlayTest, TheDefaultFocusableIsForgottenWhenItDies)
{
    {
        TouchHWFocusable focusable;
        overlay.setDefaultHWFocusable (&focusable);
        EXPECT_EQ (overlay.getDefaultHWFocusable(), &focusable);
    }
    EXPECT_EQ (overlay.getDefaultHWFocusable(), nullptr);
}

TEST (TouchConnectableOverlay, FocusLostActionsRunInOrderAndNotWhileRunning)
{
    std::vector<std::string> log;
    // The action list must exist before the overlay, so the action captures this pointer by
    // reference and it is filled in afterwards.
    TouchConnectableOverlay* self = nullptr;
    TouchOverlayActionList actions {
        { 1, [&] (const juce::Component* c) { log.push_back (c == nullptr ? "first" : "first?"); } },
        { 0, [&] (const juce::Component*) { log.push_back ("invalid"); } },
        { 1, {} },
        { 1,
          [&] (const juce::Component*)
          {
              log.push_back ("second");
              self->triggerFocusLost(); // e.g. an action that moves the focus
          } },
    };
    int owner = 0;
    TouchConnectableOverlay overlay (actions, &owner);
    self = &overlay;

    // The empty callable is counted here although it logs nothing; the entry numbered 0 lands in
    // the other count and does not run.
    EXPECT_EQ (overlay.numFocusLostActions(), 3u);
    EXPECT_EQ (overlay.numOtherActions(), 1u);
    EXPECT_EQ (overlay.getOwner(), &owner);

    overlay.triggerFocusLost();
    EXPECT_EQ (log, (std::vector<std::string> { "first", "second" }));
    // The nested trigger inside the second action was ignored, but the block ends with the run:
    // two more entries make four.
    overlay.triggerFocusLost();
    EXPECT_EQ (log.size(), 4u);
}
