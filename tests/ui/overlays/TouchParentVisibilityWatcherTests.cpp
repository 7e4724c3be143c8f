/*
 * Checks that a component hears about its parent's visibility changes, follows a move to another
 * parent and survives the parent's deletion.
 */
#include "ui/overlays/TouchParentVisibilityWatcher.h"

#include <gtest/gtest.h>

namespace
{
struct Watched : juce::Component
{
    void visibilityChanged() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (TouchParentVisibilityWatcher, ParentVisibilityAndReparentingReachTheComponent)
{
    juce::Component first, second;
    first.setVisible (true);
    second.setVisible (true);
    Watched watched;
    first.addAndMakeVisible (watched);
    TouchParentVisibilityWatcher watcher (watched);
    // Adding the component already changed its own visibility, so the count restarts here.
    watched.calls = 0;

    first.setVisible (false);
    EXPECT_EQ (watched.calls, 1);

    second.addAndMakeVisible (watched);
    // The number of calls a move causes is left open; later checks count from this value.
    const int afterMove = watched.calls;
    EXPECT_GE (afterMove, 1);
    EXPECT_EQ (watcher.getWatchedParent(), &second);

    first.setVisible (true); // the old parent no longer counts
    EXPECT_EQ (watched.calls, afterMove);
    second.setVisible (false);
    EXPECT_EQ (watched.calls, afterMove + 1);
}

TEST (TouchParentVisibilityWatcher, ADeletedParentLeavesNoRegistration)
{
    Watched watched;
    auto parent = std::make_unique<juce::Component>();
    parent->addAndMakeVisible (watched);
    {
        TouchParentVisibilityWatcher watcher (watched);
        // The parent goes first, so the watcher's destructor must not reach for it.
        parent.reset();
        EXPECT_EQ (watcher.getWatchedParent(), nullptr);
    }
    SUCCEED();
}
