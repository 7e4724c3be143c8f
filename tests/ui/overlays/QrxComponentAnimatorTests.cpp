/*
 * Checks which completion function QrxComponentAnimator runs, and when, once a component stops
 * moving. Tests start animations through the fixture, end them on the shared
 * juce::ComponentAnimator, then call changeListenerCallback by hand, so nothing waits for a change
 * message. Counters captured by reference show which functions ran.
 */
#include "ui/overlays/QrxComponentAnimator.h"

#include <gtest/gtest.h>

namespace
{
class AnimatorTest : public ::testing::Test
{
protected:
    AnimatorTest() { component.setBounds (0, 0, 10, 10); }

    void start (juce::Component& c, std::function<void()> f)
    {
        // The long duration keeps the component in motion until a test cancels it, so no animation
        // ends by itself between two checks.
        qrx.animateComponent (&c, { 100, 0, 10, 10 }, 1.0f, 10000, false, 1.0, 1.0, std::move (f));
    }

    juce::ComponentAnimator animator;
    QrxComponentAnimator qrx { animator };
    juce::Component component;
};
} // namespace

TEST_F (AnimatorTest, OnlyTheLatestFunctionRunsOnceWhenTheComponentStops)
{
    std::vector<int> runs;
    start (component, [&] { runs.push_back (1); });
    start (component, [&] { runs.push_back (2); });

    qrx.changeListenerCallback (&animator);
    EXPECT_TRUE (runs.empty()); // still moving

    animator.cancelAnimation (&component, false);
    qrx.changeListenerCallback (&animator);
    qrx.changeListenerCallback (&animator);
    EXPECT_EQ (runs, std::vector<int> { 2 });
}

TEST_F (AnimatorTest, AnEmptyFunctionLeavesTheEarlierOneInPlace)
{
    int runs = 0;
    start (component, [&] { ++runs; });
    start (component, {});
    animator.cancelAllAnimations (false);
    qrx.changeListenerCallback (&animator);
    EXPECT_EQ (runs, 1);
}

TEST_F (AnimatorTest, AComponentDeletedMidAnimationIsDroppedWithItsFunction)
{
    int runs = 0;
    auto doomed = std::make_unique<juce::Component>();
    doomed->setBounds (0, 0, 10, 10);
    start (*doomed, [&] { ++runs; });
    start (component, [&] { runs += 10; });
    doomed.reset();

    animator.cancelAllAnimations (false);
    qrx.changeListenerCallback (&animator);
    // The survivor adds 10 and the deleted component's function would add 1, so 11 would mean both
    // ran.
    EXPECT_EQ (runs, 10);
    EXPECT_EQ (qrx.numPendingCallbacks(), 0);
}

TEST_F (AnimatorTest, AFunctionMayStartTheNextAnimation)
{
    int runs = 0;
    start (component,
           [&]
           {
               ++runs;
               start (component, [&] { runs += 100; });
           });
    animator.cancelAllAnimations (false);
    qrx.changeListenerCallback (&animator);
    // The function started from inside the callback waits for its own animation: running it in the
    // same pass would give 101.
    EXPECT_EQ (runs, 1);
    EXPECT_EQ (qrx.numPendingCallbacks(), 1);
}
