// The render gate lets one renderer in at a time: a thread the engine still takes for its audio thread
// (the host rendered a block on it earlier) cannot work on the engine while the host's new audio thread is
// inside, and a closed gate keeps every renderer out.

#include "engine/core/RenderGate.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace
{
TEST (RenderGate, ASecondRendererStaysOutWhileTheFirstIsInside)
{
    RenderGate gate;
    std::latch inside (1), tried (1), left (1);
    bool secondGotInWhileFirstInside = true;
    bool secondGotInAfterwards = false;

    std::thread first (
        [&]
        {
            EXPECT_TRUE (gate.tryEnter());
            inside.count_down();
            tried.wait();
            gate.leave();
            left.count_down();
        });
    std::thread second (
        [&]
        {
            inside.wait();
            secondGotInWhileFirstInside = gate.tryEnter();
            tried.count_down();
            left.wait();
            secondGotInAfterwards = gate.tryEnter();
            if (secondGotInAfterwards)
                gate.leave();
        });
    first.join();
    second.join();

    EXPECT_FALSE (secondGotInWhileFirstInside);
    EXPECT_TRUE (secondGotInAfterwards);
}

TEST (RenderGate, AClosedGateKeepsRenderersOutUntilItOpens)
{
    RenderGate gate;
    gate.close();
    EXPECT_FALSE (gate.tryEnter());
    EXPECT_FALSE (gate.tryEnter()) << "a refused try leaves nothing behind";
    gate.open();
    ASSERT_TRUE (gate.tryEnter());
    gate.leave();
    EXPECT_TRUE (gate.tryEnter());
    gate.leave();
}
} // namespace
