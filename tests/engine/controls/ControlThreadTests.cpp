#include "FakeControlEngine.h"

#include "engine/controls/ControlTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>

using controls_test::FakeControlEngine;

namespace
{
// Host automation moves a control while the editor asks for its present text on another thread.
TEST (ControlThreads, TextOfThePresentPositionWhileTheControlMoves)
{
    FakeControlEngine engine;
    controls_test::makeInstrumentPatch (engine, { 1, 11, 21, 31, 41, 51 });
    ControlTable table;
    engine.build (table, 102);

    constexpr int steps = 20000;
    std::latch start (2);
    std::atomic<bool> done { false };
    int malformed = 0;

    std::thread reader (
        [&]
        {
            start.arrive_and_wait();
            while (! done.load())
            {
                char text[32];
                table.getControlText (280, text, sizeof (text), -1.0f, engine); // "Filter": "%.0f %%"
                int percent = -1;
                if (std::sscanf (text, "%d %%", &percent) != 1 || percent < 0 || percent > 100)
                    ++malformed;
            }
        });

    start.arrive_and_wait();
    for (int i = 0; i < steps; ++i)
        engine.setControl (table, 280, static_cast<float> (i % 101) / 100.0f);
    done.store (true);
    reader.join();

    EXPECT_EQ (malformed, 0);
    EXPECT_FLOAT_EQ (table.row (280)->getValue(), static_cast<float> ((steps - 1) % 101) / 100.0f);
}
} // namespace
