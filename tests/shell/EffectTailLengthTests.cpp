// The tail the host is told of: the sum of the tails of the effect sections that are on, each as its effect
// works it out (the effect tests measure those), at the host's tempo; in steps of half a second, never less than
// the sections ring, and infinite for a tail that rings for ever or longer than the formats can count.

#include "shell/ChainedTail.h"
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

// Stages that fall exponentially: `onset` seconds, then `decibelsPerSecond` from `startDb` (relative to a full-scale
// input); the voices' release as a first stage falling from full scale.
namespace
{
struct Fall
{
    double onset, startDb, decibelsPerSecond;

    double secondsTo (double floorDb) const noexcept
    {
        return startDb <= floorDb ? 0.0 : onset + (startDb - floorDb) / decibelsPerSecond;
    }
};
} // namespace

TEST (ChainedTail, AStageRingsOnWhatReachesItFromWhenItArrives)
{
    struct Case
    {
        const char* what;
        double releaseDecibelsPerSecond; // 0: no release
        std::vector<Fall> stages;
        double least, most; // seconds to -90 dB
    };
    const Case cases[] = {
        { "a release alone", 30.0, {}, 3.0, 3.0 },
        { "one stage after no release: its own tail", 0.0, { { 0.5, -10.0, 20.0 } }, 4.5, 4.5 },
        // The release is below the stage's reach (-20 dB below its start) long before the stage has rung out.
        { "a slow stage after a fast release", 90.0, { { 0.5, -10.0, 10.0 } }, 8.5, 8.5 + 20.0 / 90.0 + 0.01 },
        // What the release leaves late rings on in a fast stage: the release's own tail, and the stage's onset.
        { "a fast stage after a slow release", 10.0, { { 0.2, -6.0, 60.0 } }, 9.0, 9.0 + 0.2 + 0.1 },
        // Two stages that fall alike take longer than either, and less than both one after the other.
        { "two alike", 0.0, { { 0.0, 0.0, 10.0 }, { 0.0, 0.0, 10.0 } }, 9.0, 18.0 },
        { "a stage that never reaches the floor adds nothing", 30.0, { { 0.5, -95.0, 20.0 } }, 3.0, 3.0 },
    };
    for (const auto& c : cases)
    {
        const auto tail = chained_tail::tailSeconds (
            (int) c.stages.size(), kTailFloorDb,
            [&c] (double levelDb)
            { return c.releaseDecibelsPerSecond > 0.0 ? -levelDb / c.releaseDecibelsPerSecond : 0.0; },
            [&c] (int stage, double floorDb) { return c.stages[(size_t) stage].secondsTo (floorDb); });
        EXPECT_GE (tail, c.least - 1.0e-9) << c.what;
        EXPECT_LE (tail, c.most + 1.0e-9) << c.what;
    }

    const auto forEver = chained_tail::tailSeconds (
        1, kTailFloorDb, [] (double levelDb) { return -levelDb / 30.0; }, [] (int, double) { return infinite; });
    EXPECT_EQ (forEver, infinite);
}

// A stage that plays a sound of its own (a noise at -20 dBFS, held 0.5 s once its input is below the gate, then
// falling 100 dB a second), after a release falling 30 dB a second from full scale: the noise goes on at its own
// level until the release has fallen below the gate, however quiet the release is by then, and is heard down to
// the chain's floor from there.
TEST (ChainedTail, AStagesOwnSoundRingsFromWhenItsInputFallsBelowItsGate)
{
    struct Case
    {
        const char* what;
        double gateDb, noiseDb;
        double seconds; // to -90 dB
    };
    const Case cases[] = {
        // The release is below -60 dB after 2 s: the noise then holds 0.5 s and falls 70 dB.
        { "a noise past the release", -60.0, -20.0, 2.0 + 0.5 + 0.7 },
        { "a gate lower down", -75.0, -20.0, 2.5 + 0.5 + 0.7 },
        // The release alone reaches -90 dB after 3 s.
        { "a noise below the floor adds nothing", -60.0, -95.0, 3.0 },
        { "a noise that ends before the release has", -30.0, -20.0, 3.0 },
        { "a gate the input never rises above never starts it", 6.0, -20.0, 3.0 },
    };
    for (const auto& c : cases)
    {
        const auto tail = chained_tail::tailSeconds (
            1, kTailFloorDb, [] (double levelDb) { return -levelDb / 30.0; }, [] (int, double) { return 0.0; },
            [&c] (int, double floorDb) {
                return OwnSoundTail { c.gateDb, c.noiseDb > floorDb ? 0.5 + (c.noiseDb - floorDb) / 100.0 : 0.0 };
            });
        EXPECT_NEAR (tail, c.seconds, 1.0e-9) << c.what;
    }
}

// The Tinctor's crackle through the instrument: a sound of its own at -30 dBFS, going on while the voices are above
// -57 dBFS, then heard for 1 s and a further second for every 60 dB it falls below its level.
TEST (EffectTailLength, ASectionsOwnSoundIsToldFromWhenTheVoicesFallBelowItsGateToTheFloorTheLevelLeaves)
{
    constexpr int tinctorSwitch = 42, tinctorPart = 6;
    struct Case
    {
        const char* what;
        bool tinctorOn;
        float level;
        double seconds;
    };
    // 2 s from full scale to -90 dB: the voices, from -12 dBFS, are below -57 dBFS after 1 s.
    const double release = 2.0 * (kLoudestVoiceDb - kTailFloorDb) / -kTailFloorDb;
    const Case cases[] = {
        { "the Tinctor off: the release alone", false, 1.0f, release },
        { "the crackle down to -90 dBFS", true, 1.0f, 1.0 + 1.0 + 60.0 / 60.0 },
        // The Level at 0.5 takes the output 12 dB down: the crackle is heard down to -78 dBFS.
        { "the Level at 0.5", true, 0.5f, 1.0 + 1.0 + 48.0 / 60.0 },
    };
    for (const auto& c : cases)
    {
        TailFixture f;
        f.engine.releaseTailSeconds = 2.0;
        f.engine.effectTailByPart[tinctorPart] = 0.0;
        f.engine.ownSoundByPart[tinctorPart] = [] (double floorDb) {
            return OwnSoundTail { -57.0, floorDb < -30.0 ? 1.0 + (-30.0 - floorDb) / 60.0 : 0.0 };
        };
        f.instrument.setParameterValue (tinctorSwitch, c.tinctorOn ? 1.0f : 0.0f);
        f.instrument.setParameterValue (InstrumentRow::level, c.level);
        EXPECT_NEAR (f.instrument.getTailSeconds (120.0), c.seconds, 0.03) << c.what;
    }
}

TEST (EffectTailLength, TheVoicesReleaseRingsThroughTheSections)
{
    TailFixture f;
    // 2 s from full scale to the floor: the voices start no louder than the loudest a voice plays.
    f.engine.releaseTailSeconds = 2.0;
    const double release = 2.0 * (kLoudestVoiceDb - kTailFloorDb) / -kTailFloorDb;
    EXPECT_NEAR (f.instrument.getTailSeconds (120.0), release, 1e-9) << "no section on: the release alone";
    // The Level at 0.5 takes the output 12 dB down (the square of its value): that much less to fall.
    f.instrument.setParameterValue (InstrumentRow::level, 0.5f);
    const double quieter = 2.0 * (kLoudestVoiceDb - kTailFloorDb + 40.0 * std::log10 (0.5)) / -kTailFloorDb;
    EXPECT_NEAR (f.instrument.getTailSeconds (120.0), quieter, 0.03) << "the Level at 0.5";
    f.instrument.setParameterValue (InstrumentRow::level, 1.0f);
    // A section whose tail is the same at every floor rings that long after the last of the release, down to the
    // levels below the floor that it may still lift above it.
    f.instrument.setParameterValue (InstrumentRow::reverbSwitch, 1.0f);
    const double tail = f.instrument.getTailSeconds (120.0);
    EXPECT_GE (tail, release + 7.25);
    EXPECT_LE (tail, release + 7.25 + 2.0 * chained_tail::headroomDb / -kTailFloorDb + 1e-9);
}
