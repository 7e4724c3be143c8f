/*
 * Plays both ends of a ProgramHandOff: a chooser calls handOver() with an index, a host mark and a
 * time limit, and gets an Outcome back. On the other end, BlockThread polls isWaiting() and
 * answers through the callback it gives take(). The cases without a BlockThread cover a choice
 * that times out and an index turned down at once.
 */
#include "shell/ProgramHandOff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// A stand-in for the host's audio thread: a block every `period` until stopped, each taking a waiting choice with
// `applies` as the answer, and recording what it was handed.
struct BlockThread
{
    ProgramHandOff& handOff;
    bool applies;
    std::atomic<bool> running { true };
    // -1 means nothing has been taken yet; after a take, appliedByHost is 0 or 1.
    std::atomic<int> appliedIndex { -1 }, appliedByHost { -1 }, takes { 0 };
    std::thread thread;

    BlockThread (ProgramHandOff& h, bool answer) : handOff (h), applies (answer)
    {
        thread = std::thread (
            [this]
            {
                while (running.load())
                {
                    if (handOff.isWaiting())
                        handOff.take (
                            [this] (int index, bool byHost)
                            {
                                appliedIndex.store (index);
                                appliedByHost.store (byHost ? 1 : 0);
                                // All three stores come before the return that answers the
                                // chooser, so a test can read them once handOver() is back, while
                                // this thread still runs.
                                takes.fetch_add (1);
                                return applies;
                            });
                    std::this_thread::sleep_for (1ms);
                }
            });
    }

    ~BlockThread()
    {
        // Cleared before the join, or the loop would never end.
        running.store (false);
        thread.join();
    }
};

struct Case
{
    const char* name;
    bool blocksRun;
    bool blockApplies;
    int index;
    bool byHost;
    ProgramHandOff::Outcome expected;
};

TEST (ProgramHandOff, TheChooserHearsWhatTheBlockDidOrGetsTheChoiceBack)
{
    using Outcome = ProgramHandOff::Outcome;
    const Case cases[] = {
        { "a block applies it", true, true, 7, false, Outcome::applied },
        { "the host's hand-over mark goes along", true, true, 19, true, Outcome::applied },
        { "a block cannot apply it", true, false, 3, false, Outcome::refused },
        { "no block comes", false, false, 5, true, Outcome::notTaken },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProgramHandOff handOff;
        // Declared after handOff so that it is destroyed first: its thread is joined before the
        // object it polls goes away. Left empty, it gives the case where no block comes.
        std::optional<BlockThread> blocks;
        if (c.blocksRun)
            blocks.emplace (handOff, c.blockApplies);

        // Blocks come within a few milliseconds: a generous patience costs nothing where they run.
        EXPECT_EQ (handOff.handOver (c.index, c.byHost, c.blocksRun ? 2000ms : 20ms), c.expected);
        EXPECT_FALSE (handOff.isWaiting()) << "a choice stays behind for a later block";
        if (blocks)
        {
            // A refused choice counts as a take too: index 3 is recorded once although the block
            // answers false.
            EXPECT_EQ (blocks->takes.load(), 1);
            EXPECT_EQ (blocks->appliedIndex.load(), c.index);
            EXPECT_EQ (blocks->appliedByHost.load(), c.byHost ? 1 : 0);
        }
    }
}

TEST (ProgramHandOff, AChoiceTakenBackIsNeverAppliedLater)
{
    ProgramHandOff handOff;
    EXPECT_EQ (handOff.handOver (4, false, 5ms), ProgramHandOff::Outcome::notTaken);
    bool applied = false;
    // The callback sets the flag if it is called at all, so a flag still false shows that the
    // withdrawn index 4 was not offered.
    handOff.take ([&] (int, bool) { return applied = true; });
    EXPECT_FALSE (applied);
}

TEST (ProgramHandOff, ChoosersOnTwoThreadsEachGetTheirOwnAnswer)
{
    ProgramHandOff handOff;
    BlockThread blocks (handOff, true);
    std::atomic<int> applied { 0 };
    // Each comparison adds 1 or 0, so the sum is 2 only if both choosers were told applied.
    std::thread other ([&] { applied += handOff.handOver (1, false, 2000ms) == ProgramHandOff::Outcome::applied; });
    applied += handOff.handOver (2, false, 2000ms) == ProgramHandOff::Outcome::applied;
    other.join();
    EXPECT_EQ (applied.load(), 2);
    EXPECT_EQ (blocks.takes.load(), 2);
}

TEST (ProgramHandOff, ANegativeIndexIsRefusedWithoutWaiting)
{
    ProgramHandOff handOff;
    // No block thread runs here, so an index that was really offered would end as notTaken;
    // refused shows it was turned down beforehand.
    EXPECT_EQ (handOff.handOver (-1, false, 2000ms), ProgramHandOff::Outcome::refused);
    EXPECT_FALSE (handOff.isWaiting());
}
} // namespace
