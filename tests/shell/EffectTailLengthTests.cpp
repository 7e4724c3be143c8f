// The tail the host is told of: the sum of the tails of the effect sections that are on, each as its effect
// works it out (the effect tests measure those), at the host's tempo; in steps of half a second, never less than
// the sections ring, and infinite for a tail that rings for ever or longer than the formats can count.

#include "shell/EffectTailLength.h"
#include "shell/MorrowVantor.h"
#include "shell/VantorParameterTable.h"
#include "tests/shell/RecordingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double infinite = std::numeric_limits<double>::infinity();

struct TailFixture
{
    vantor::test::RecordingEngine engine;
    MorrowVantor instrument { engine, nullptr };

    TailFixture()
    {
        // Spring reverb, delay, EQ, Tinctor, chorus (see RecordingEngine::effectPartById).
        engine.effectTailByPart = { { 3, 7.25 }, { 4, 12.0 }, { 5, 0.01 }, { 6, 0.02 }, { 7, 0.04 } };
    }
};
} // namespace

TEST (EffectTailLength, SumsTheSectionsThatAreOnAtTheHostsTempo)
{
    namespace Row = InstrumentRow;
    struct Case
    {
        const char* what;
        std::vector<int> switchedOn;
        double seconds;
    };
    const Case cases[] = {
        { "no section on", {}, 0.0 },
        { "the reverb alone", { Row::reverbSwitch }, 7.25 },
        { "the delay alone", { Row::delaySwitch }, 12.0 },
        { "delay and reverb", { Row::delaySwitch, Row::reverbSwitch }, 19.25 },
        { "all five", { Row::delaySwitch, Row::reverbSwitch, 37, 42, 49 }, 19.32 },
    };
    for (const auto& c : cases)
    {
        TailFixture f;
        for (const int row : c.switchedOn)
            f.instrument.setParameterValue (row, 1.0f);
        EXPECT_NEAR (f.instrument.getTailSeconds (96.0), c.seconds, 1e-9) << c.what;
        if (! c.switchedOn.empty())
        {
            EXPECT_EQ (f.engine.tailAskedBpm, 96.0) << c.what;
            EXPECT_LE (f.engine.tailAskedFloorDb, kTailFloorDb) << c.what;
        }
    }
}

TEST (EffectTailLength, AHostWithoutATempoTimesTheEchoesAtTheFallback)
{
    for (const double bpm : { 0.0, -5.0, std::nan (""), infinite })
    {
        TailFixture f;
        f.instrument.setParameterValue (InstrumentRow::delaySwitch, 1.0f);
        f.instrument.getTailSeconds (bpm);
        EXPECT_EQ (f.engine.tailAskedBpm, kTailFallbackBpm) << bpm;
    }
}

TEST (EffectTailLength, ASectionThatRingsForEverMakesTheTailInfinite)
{
    TailFixture f;
    f.engine.effectTailByPart[4] = infinite;
    f.instrument.setParameterValue (InstrumentRow::delaySwitch, 1.0f);
    f.instrument.setParameterValue (InstrumentRow::reverbSwitch, 1.0f);
    EXPECT_EQ (f.instrument.getTailSeconds (120.0), infinite);
    EXPECT_EQ (reportedTailSeconds (f.instrument.getTailSeconds (120.0)), infinite);
}

TEST (EffectTailLength, ReportedInHalfSecondStepsRoundedUp)
{
    struct Case
    {
        double seconds, reported;
    };
    const Case cases[] = {
        { 0.0, 0.0 },
        { -1.0, 0.0 },
        { std::nan (""), 0.0 },
        { 0.01, 0.5 },
        { 0.5, 0.5 },
        { 4.056, 4.5 },
        { 30.0, 30.0 },
        { kLongestFiniteTailSeconds, kLongestFiniteTailSeconds },
        { kLongestFiniteTailSeconds + 0.01, infinite },
        { infinite, infinite },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reportedTailSeconds (c.seconds), c.reported) << c.seconds;
}
