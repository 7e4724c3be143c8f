// Texts, curves, LFO shapes, the random generator and the modulation slot kinds shared by engine and effects.
#include "dsp/common/Curves.h"
#include "dsp/common/MorrowLfo.h"
#include "dsp/common/MorrowModulationSlot.h"
#include "dsp/common/NoteNames.h"
#include "dsp/common/Random.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/ValueFormat.h"
#include "dsp/common/VoiceLoudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
template <typename Format>
std::string textOf (Format format)
{
    char buffer[32];
    std::memset (buffer, 'x', sizeof (buffer));
    format (buffer);
    return buffer;
}
} // namespace

TEST (EngineTexts, NoteNames)
{
    struct Case
    {
        int note;
        bool namesOnly;
        const char* text;
    };
    for (const auto& c :
         { Case { 60, false, "C3" }, Case { 0, false, "C-2" }, Case { 127, false, "G8" }, Case { 128, false, "OFF" },
           Case { 128, true, "G#" }, Case { 61, false, "C#3" }, Case { 23, false, "B-1" }, Case { 69, true, "A" } })
        EXPECT_EQ (textOf ([&] (char (&b)[32]) { formatNoteName (b, c.note, c.namesOnly); }), c.text) << c.note;
}

TEST (EngineTexts, SyncDivisionsAndFactors)
{
    struct Case
    {
        float value;
        const char* name;
        float factor;
    };
    const Case cases[] = {
        { 0.0f, "8/4", 0.125f },
        { 1.0f, "1/64", 16.0f },
        { 0.96f, "1/64", 16.0f },
        { 10.0f / 20.9f + 0.001f, "1/4", 1.0f },
        { 6.0f / 20.9f + 0.001f, "4/4T", 0.375f },
        { 14.0f / 20.9f + 0.001f, "1/16D", 2.6666667f },
        { 0.93f, "1/32", 8.0f },
        { -0.01f, "8/4", 0.125f },
        { 1.1f, "", 16.0f },
        { -1.0f, "", 16.0f },
        { std::numeric_limits<float>::quiet_NaN(), "", 16.0f },
    };
    for (const auto& c : cases)
    {
        char text[8];
        const int length = formatSyncDivision (text, c.value);
        EXPECT_STREQ (text, c.name) << c.value;
        EXPECT_EQ (length, static_cast<int> (std::strlen (c.name)));
        EXPECT_FLOAT_EQ (syncDivisionFactor (c.value), c.factor) << c.value;
    }
}

TEST (EngineTexts, PanTimeAndLevel)
{
    struct Case
    {
        void (*format) (char*, std::size_t, float);
        float value;
        const char* text;
    };
    const Case cases[] = {
        { formatPan, 0.5f, "<C>" },          { formatPan, 0.505f, "<C>" },       { formatPan, 0.495f, "L1" },
        { formatPan, 0.506f, "R1" },         { formatPan, 1.0f, "R64" },         { formatPan, 0.0f, "L64" },
        { formatTime, 0.0f, "0 ms" },        { formatTime, 0.25f, "250 ms" },    { formatTime, 0.5f, "1.00 s" },
        { formatTime, 1.0f, "32.00 s" },     { formatLevel, 0.0f, "-oo" },       { formatLevel, 1.0f, "+6.0 dB" },
        { formatLevel, 0.7072f, "+0.0 dB" }, { formatLevel, 0.01f, "-74.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textOf ([&] (char (&b)[32]) { c.format (b, sizeof (b), c.value); }), c.text) << c.value;
}

TEST (EngineTexts, TextsAreCutToTheBufferAndTableIndexesStayInside)
{
    char small[4];
    formatLevel (small, 1.0f);
    EXPECT_STREQ (small, "+6.");
    formatNoteName (small, sizeof (small), -13, false);
    EXPECT_STREQ (small, "B-3");
    EXPECT_EQ (writeText (nullptr, 0, "%d", 5), 0);
    EXPECT_EQ (copyText (small, 1, "abc"), 0u);
    EXPECT_STREQ (small, "");

    EXPECT_EQ (clampedTableIndex (-1.0f, 10.9f, 11), -1);
    EXPECT_EQ (clampedTableIndex (1.0f, 10.9f, 11), 10);
    EXPECT_EQ (clampedTableIndex (5.0f, 10.9f, 11), 10);
    EXPECT_EQ (clampedTableIndex (-0.5f, 10.9f, 11), 0);
    EXPECT_EQ (clampedTableIndex (std::numeric_limits<float>::quiet_NaN(), 10.9f, 11), 0);
    EXPECT_EQ (clampedTableIndex (0.5f, 10.9f, 11), 5);
}

TEST (EngineCurves, TimesRatiosAndCoefficients)
{
    EXPECT_FLOAT_EQ (timeFromValue (0.5f), 1.0f);
    EXPECT_FLOAT_EQ (timeFromValue (1.0f), 32.0f);
    EXPECT_FLOAT_EQ (timeFromValue (0.25f), 0.25f);
    EXPECT_FLOAT_EQ (coefficientForTime (0.0f, 0.001f), 1.0f);
    EXPECT_NEAR (coefficientForTime (1.0f, 1.0f), 1.0f - std::exp (-3.45f), 1e-6f);
    EXPECT_FLOAT_EQ (ratioFromValue (0.5f), 6.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (1.0f), 32.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (0.25f), 3.0f);
}

TEST (EngineCurves, ZoneTables)
{
    std::uint16_t table[128];
    buildZoneTable (table, 0.0f, 1.0f, 0.0f);
    for (const auto g : table)
        EXPECT_EQ (g, 10000);

    // A gap: full at both ends and a dip between.
    buildZoneTable (table, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ (table[0], 10000);
    EXPECT_EQ (table[127], 10000);
    EXPECT_LT (table[64], 10000);

    // A zone of keys 32..95 with one-step fades: nothing outside.
    buildZoneTable (table, 32.0f / 127.9f + 1e-4f, 95.0f / 127.9f + 1e-4f, 0.0f);
    EXPECT_EQ (table[31], 0);
    EXPECT_EQ (table[32], 10000);
    EXPECT_EQ (table[95], 10000);
    EXPECT_EQ (table[96], 0);

    // Fades of 33 steps start one step outside the zone.
    buildZoneTable (table, 32.0f / 127.9f + 1e-4f, 95.0f / 127.9f + 1e-4f, 0.5f);
    EXPECT_EQ (table[31], 10000 - 312);
    EXPECT_EQ (table[96], 10000 - 312);
}

TEST (EngineLfo, StartPositionsAndShapes)
{
    MorrowLfo lfo;
    EXPECT_FLOAT_EQ (lfo.start (0.25f, 2), 1.0f); // the sine
    EXPECT_FLOAT_EQ (lfo.phase, 0.5f);
    EXPECT_EQ (lfo.shape, MorrowLfo::sine);

    EXPECT_FLOAT_EQ (lfo.start (0.5f, 5), -1.0f);
    EXPECT_EQ (lfo.half, 1);

    EXPECT_FLOAT_EQ (lfo.start (0.0f, 3), 0.0f); // triangle: phase 0.5, rising
    EXPECT_FLOAT_EQ (lfo.phase, 0.5f);
    EXPECT_FLOAT_EQ (lfo.slope, 2.0f);
    EXPECT_NEAR (lfo.advance (0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.25f), 1.0f, 1e-6f); // end of the half: turns down
    EXPECT_EQ (lfo.half, 1);
    EXPECT_NEAR (lfo.advance (0.5f), 0.0f, 1e-6f);

    EXPECT_FLOAT_EQ (lfo.start (0.3f, 0), 0.0f);
    EXPECT_FLOAT_EQ (lfo.advance (0.7f), 0.0f);
    EXPECT_FLOAT_EQ (lfo.start (0.3f, 1), 1.0f);
    EXPECT_FLOAT_EQ (lfo.advance (0.9f), 1.0f);

    lfo.start (0.0f, 4); // falling saw
    EXPECT_NEAR (lfo.advance (0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.5f), -0.5f, 1e-6f);

    lfo.start (0.0f, 2); // sine: the value follows the phase, negated in the second half
    EXPECT_NEAR (lfo.advance (0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR (lfo.advance (1.0f), -1.0f, 1e-6f);
}

// What advance returns is also the LFO's value: the engine's global LFOs are read from `value` between steps.
TEST (EngineLfo, TheValueFollowsEveryStepOfEveryShape)
{
    seedRandom (777);
    for (int code = 0; code <= 9; ++code)
    {
        MorrowLfo lfo;
        lfo.start (0.1f, code);
        for (int i = 0; i < 500; ++i)
        {
            const float v = lfo.advance (0.013f);
            ASSERT_EQ (lfo.value, v) << "waveform " << code << ", step " << i;
        }
    }
}

TEST (EngineLfo, RandomShapesStayInRange)
{
    seedRandom (12345);
    for (const int code : { 6, 7, 8, 9 })
    {
        MorrowLfo lfo;
        lfo.start (0.0f, code);
        // Ramps may overshoot their target by the part of a step that passes the half cycle.
        for (int i = 0; i < 20000; ++i)
        {
            const float v = lfo.advance (0.01f);
            ASSERT_GE (v, -1.03f) << code;
            ASSERT_LE (v, 1.03f) << code;
        }
    }
}

TEST (EngineRandom, SeededSequenceAndRanges)
{
    seedRandom (1);
    EXPECT_FLOAT_EQ (nextRandom(), 48271.0f);
    EXPECT_FLOAT_EQ (nextRandom(), static_cast<float> ((48271ull * 48271ull) & 0x7FFFFF));

    // A seed whose low 23 bits are zero would stick at zero; it is made odd instead.
    seedRandom (0x800000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE (nextRandom(), 0.0f);

    seedRandom (99);
    for (int i = 0; i < 10000; ++i)
    {
        const float b = randomBipolar();
        const float u = randomUnipolar();
        ASSERT_GE (b, -1.0f);
        ASSERT_LT (b, 1.0f);
        ASSERT_GE (u, 0.0f);
        ASSERT_LT (u, 1.0f);
    }
}

TEST (EngineRandom, EachThreadHasItsOwnGenerator)
{
    seedRandom (7);
    const float mine = nextRandom();
    float other = 0.0f;
    std::thread (
        [&other]
        {
            seedRandom (7);
            other = nextRandom();
        })
        .join();
    EXPECT_FLOAT_EQ (mine, other);
    std::thread ([] { EXPECT_GT (nextRandom() + 1.0f, 0.0f); }).join(); // seeds itself from the device
}

TEST (EngineModulationSlot, ProcessingKinds)
{
    float source = 0.5f, second = 2.0f, destination = 1.0f;
    auto slotOf = [&] (int kind, float amount, float depth, float state = 0.0f)
    {
        MorrowModulationSlot slot;
        slot.source = &source;
        slot.secondSource = &second;
        slot.destination = &destination;
        slot.kind = kind;
        slot.amount = amount;
        slot.depth = depth;
        slot.state = state;
        return slot;
    };

    struct Case
    {
        int kind;
        float amount, depth, output, destination;
    };
    const Case cases[] = {
        { 0, 0.25f, 0.5f, (2.0f * 0.5f + 0.25f) * 0.5f, 1.0f + 0.625f },
        { 1, 0.25f, 2.0f, 0.75f, 1.0f + 1.5f },
        { 2, 4.0f, 1.0f, 2.0f, 3.0f },
        { 3, 4.0f, 1.0f, 1.0f, 2.0f },
        { 4, 0.25f, 1.0f, 0.25f, 1.25f },
        { 6, 0.25f, 1.0f, 0.0f, 1.0f },
        { 11, 0.0f, 1.0f, std::log (0.5f), 1.0f + std::log (0.5f) },
        { 12, 0.25f, 1.0f, 1.0f, 2.0f },
        { 29, 0.5f, 1.0f, 0.0f, 1.0f },
        { 97, 1.0f, 1.0f, -0.5f, 0.5f },
        { 99, 0.0f, 1.0f, 1.0f, 2.0f },
        { 100, 1.0f, 1.0f, 0.0f, 1.0f },
        { 101, 0.0f, 0.0f, 1.0f, 1.0f },
        { 55, 1.0f, 1.0f, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        destination = 1.0f;
        auto slot = slotOf (c.kind, c.amount, c.depth);
        slot.process();
        EXPECT_NEAR (slot.output, c.output, 1e-6f) << c.kind;
        EXPECT_NEAR (destination, c.destination, 1e-6f) << c.kind;
    }
}

TEST (EngineModulationSlot, OneShotAndSampleAndHoldKinds)
{
    float source = 0.8f, cell = 0.0f;

    // Kind 24 with amount 0.25 passes the source for four calls, then outputs 0.
    MorrowModulationSlot ramp;
    ramp.reset (&cell);
    ramp.source = &source;
    ramp.kind = 24;
    ramp.amount = 0.25f;
    ramp.depth = 1.0f;
    for (int call = 1; call <= 6; ++call)
    {
        ramp.process();
        EXPECT_FLOAT_EQ (ramp.output, call <= 4 ? 0.8f : 0.0f) << call;
    }

    // Kind 15 with amount 0.1 samples at calls 1, 10, 20, 30 (in float arithmetic).
    MorrowModulationSlot hold;
    hold.reset (&cell);
    hold.source = &source;
    hold.kind = 15;
    hold.amount = 0.1f;
    std::vector<int> sampled;
    for (int call = 1; call <= 30; ++call)
    {
        source = static_cast<float> (call);
        hold.process();
        if (hold.output == source)
            sampled.push_back (call);
    }
    EXPECT_EQ (sampled, (std::vector<int> { 1, 10, 20, 30 }));

    MorrowModulationSlot reset;
    reset.amount = 3.0f;
    reset.reset (&cell);
    EXPECT_EQ (reset.source, &cell);
    EXPECT_EQ (reset.destination, &cell);
    EXPECT_EQ (reset.amount, 0.0f);
}

TEST (EngineLoudness, ContributionByVoiceState)
{
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (3, 1.0f, 1.0f, 1), 0.0f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (2, 0.5f, 1.0f, 1), 0.05f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (1, 0.5f, 1.0f, 1), 0.25f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (0, 0.5f, 0.9f, 1), 0.9f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (0, 0.5f, 1.0f, 0), 0.25f);
    EXPECT_FLOAT_EQ (voiceLoudnessEstimate (3.0f, 0.5f), 0.5f);
}
