// Texts, the rule for values from outside, curves, LFO shapes, the random generator and the modulation slot kinds shared by engine and effects.
#include "dsp/common/Curves.h"
#include "dsp/common/MorrowLfo.h"
#include "dsp/common/MorrowModulationSlot.h"
#include "dsp/common/NoteNames.h"
#include "dsp/common/Random.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/common/ValueFormat.h"
#include "dsp/common/VoiceLoudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Small tables of inputs and expected results pin the shared helpers: number and name formatting
// with its parsers, value curves, an LFO stepped by phase, a random generator and a modulation
// slot that reads and writes through pointers. The formatters go through textOf, which hands them
// a prefilled buffer and returns what they wrote as a string. The generator is state shared by
// whatever runs on a thread, so the tests that pin a sequence seed it first. The slot is reset or
// filled in, then processed tick by tick, and its output, state and destination are compared.
template <typename Format>
std::string textOf (Format format)
{
    char buffer[32];
    // With no zero bytes left in the buffer, the text can end only at a terminator that format
    // itself wrote.
    std::memset (buffer, 'x', sizeof (buffer));
    format (buffer);
    return buffer;
}
} // namespace

// The one rule for a value from outside: a NaN takes the neutral value named (itself held inside 0..1), the ends
// hold what lies beyond them, -0 and subnormals are +0, and every value inside 0..1 passes to the bit.
TEST (UnitValueRule, BadValuesTakeTheNeutralValueOrTheNearestEndAndGoodOnesPass)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float raw, neutral, cleaned;
    } cases[] = {
        { nan, 0.9f, 0.9f },
        { nan, nan, 0.0f },
        { nan, 7.0f, 1.0f },
        { inf, 0.5f, 1.0f },
        { -inf, 0.5f, 0.0f },
        { 1.5f, 0.5f, 1.0f },
        { std::numeric_limits<float>::max(), 0.5f, 1.0f },
        { -0.25f, 0.5f, 0.0f },
        { -0.0f, 0.5f, 0.0f },
        { 1.0e-40f, 0.5f, 0.0f },
        { -1.0e-40f, 0.5f, 0.0f },
        { std::numeric_limits<float>::min(), 0.5f, std::numeric_limits<float>::min() },
        { 0.0f, 0.5f, 0.0f },
        { 0.3f, 0.5f, 0.3f },
        { 1.0f, 0.5f, 1.0f },
        { std::nextafter (1.0f, 0.0f), 0.5f, std::nextafter (1.0f, 0.0f) },
    };
    for (const auto& c : cases)
    {
        const float cleaned = unitValueFromOutside (c.raw, c.neutral);
        // Compared as bits, because -0.0f == 0.0f is true and would let a negative zero through.
        EXPECT_EQ (std::memcmp (&cleaned, &c.cleaned, sizeof (float)), 0) << c.raw << " gave " << cleaned;
        EXPECT_TRUE (isUnitValue (cleaned));
    }
}

TEST (EngineTexts, NoteNames)
{
    struct Case
    {
        int note;
        bool namesOnly;
        const char* text;
    };
    // Note 60 is 5 * 12 + 0: name C, and octave 5 - 2 = 3. Note 128 reads OFF, but with names only
    // it is treated like the others: 128 % 12 = 8, which is G#.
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
    // A value times 20.9, cut to a whole number, gives the division's index: 0.93 * 20.9 = 19.4 is
    // entry 19, and 1.0 still lands on 20. The added 0.001 keeps a value from rounding down into
    // the step before. -0.01 cuts to 0 and so keeps the first name, while 1.1, -1 and NaN have no
    // name but still give a usable factor of 16. The factor is one over the length in quarter
    // notes: 4/4T lasts 8/3 quarters, hence 0.375.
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
        // The returned length leaves out the terminator, and is 0 for a value without a name.
        EXPECT_EQ (length, static_cast<int> (std::strlen (c.name)));
        EXPECT_FLOAT_EQ (syncDivisionFactor (c.value), c.factor) << c.value;
    }
}

TEST (EngineTexts, PanTimeAndLevel)
{
    struct Case
    {
        // The pointer type selects the form of each formatter that takes a buffer and its size;
        // formatLevel is also called with just an array further down.
        void (*format) (char*, std::size_t, float);
        float value;
        const char* text;
    };
    // The centre is not symmetric: 0.505 still shows <C>, but 0.495 is already L1. The level texts
    // fit a gain of twice the squared value: 2 * 0.01 * 0.01 = 0.0002, which is -73.98 dB and
    // shows as -74.0, while 0.7072 comes out at 0 dB.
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
    // Four bytes hold three characters and the terminator, so "+6.0 dB" ends after the point.
    char small[4];
    formatLevel (small, 1.0f);
    EXPECT_STREQ (small, "+6.");
    // Below zero the division truncates: -13 / 12 is -1, giving octave -3, and the remainder -1
    // has to wrap to 11, the name B, instead of indexing before the table.
    formatNoteName (small, sizeof (small), -13, false);
    EXPECT_STREQ (small, "B-3");
    // A null buffer of size 0 is a valid call that writes nothing.
    EXPECT_EQ (writeText (nullptr, 0, "%d", 5), 0);
    // Room for one character is room for the terminator alone, so nothing is copied and the old
    // text is gone.
    EXPECT_EQ (copyText (small, 1, "abc"), 0u);
    EXPECT_STREQ (small, "");

    // -1 comes back as -1, the index for no entry, while -0.5 is held at 0. The scale 10.9 lies
    // just under the 11 entries so that 1.0 gives index 10, not 11. Larger values are held at 10,
    // and NaN gives 0.
    EXPECT_EQ (clampedTableIndex (-1.0f, 10.9f, 11), -1);
    EXPECT_EQ (clampedTableIndex (1.0f, 10.9f, 11), 10);
    EXPECT_EQ (clampedTableIndex (5.0f, 10.9f, 11), 10);
    EXPECT_EQ (clampedTableIndex (-0.5f, 10.9f, 11), 0);
    EXPECT_EQ (clampedTableIndex (std::numeric_limits<float>::quiet_NaN(), 10.9f, 11), 0);
    EXPECT_EQ (clampedTableIndex (0.5f, 10.9f, 11), 5);
}

// Typed numbers: blanks before the number and a unit after it are allowed; no number, and NaN, read as none and
// leave the value as it was.
TEST (EngineTexts, TypedNumbersReadWithAPoint)
{
    struct Case
    {
        const char* text;
        bool read;
        float value;
    };
    constexpr Case cases[] = {
        { "-6.5", true, -6.5f },     { " 12.5 cent", true, 12.5f }, { "0.250 s", true, 0.25f },
        { "1e3 Hz", true, 1000.0f }, { "+3 dB", true, 3.0f },       { "cent", false, 7.0f },
        { "", false, 7.0f },         { "nan", false, 7.0f },        { nullptr, false, 7.0f },
    };
    for (const auto& c : cases)
    {
        // 7 marks an untouched value: after a failed read it must still be there.
        float value = 7.0f;
        EXPECT_EQ (readTextNumber (c.text, value), c.read) << (c.text != nullptr ? c.text : "null");
        EXPECT_FLOAT_EQ (value, c.value) << (c.text != nullptr ? c.text : "null");
    }
}

// Every division name reads back as a value that shows that name; other texts name no division.
TEST (EngineTexts, DivisionNamesReadBack)
{
    for (int i = 0; i < syncDivisionCount; ++i)
    {
        char name[16] = {};
        // The half puts the value in the middle of step i, well away from the edges where rounding
        // could pick a neighbour.
        formatSyncDivision (name, (static_cast<float> (i) + 0.5f) / 20.9f);
        const float value = parseSyncDivision (name);
        EXPECT_EQ (syncDivisionIndex (value), i) << name;
        // The reversed parser mirrors the order: the name of entry 0 reads back as the last index,
        // and the last name as index 0.
        EXPECT_EQ (syncDivisionIndex (parseReversedSyncDivision (name)), syncDivisionCount - 1 - i) << name;
    }
    // The match is exact: a trailing blank makes "1/4 " unknown, unlike typed numbers, where text
    // may follow.
    for (const char* text : { "", "1/5", "250", "1/4 ", static_cast<const char*> (nullptr) })
    {
        // The two parsers fail differently: -1 stands for no division, but the reversed one
        // returns 0, which is also a position with a division of its own.
        EXPECT_EQ (parseSyncDivision (text), -1.0f);
        EXPECT_EQ (parseReversedSyncDivision (text), 0.0f);
    }
}

TEST (EngineCurves, TimesRatiosAndCoefficients)
{
    EXPECT_FLOAT_EQ (timeFromValue (0.5f), 1.0f);
    EXPECT_FLOAT_EQ (timeFromValue (1.0f), 32.0f);
    EXPECT_FLOAT_EQ (timeFromValue (0.25f), 0.25f);
    // A time of 0 gives a coefficient of 1, the whole way in one step. When time and step are
    // equal, it is 1 - exp(-3.45), about 0.968.
    EXPECT_FLOAT_EQ (coefficientForTime (0.0f, 0.001f), 1.0f);
    EXPECT_NEAR (coefficientForTime (1.0f, 1.0f), 1.0f - std::exp (-3.45f), 1e-6f);
    // Up to the middle the tested points lie on a line, 12 * value, so 0.25 gives 3 and 0.5 gives
    // 6. The upper half climbs much faster, to 32.
    EXPECT_FLOAT_EQ (ratioFromValue (0.5f), 6.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (1.0f), 32.0f);
    EXPECT_FLOAT_EQ (ratioFromValue (0.25f), 3.0f);
}

TEST (EngineCurves, ZoneTables)
{
    std::uint16_t table[128];
    // 10000 is full gain. The arguments after the table are the low end, the high end and the
    // fade.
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
    // The small addition makes the ends cut to the intended keys: (32 / 127.9 + 0.0001) * 127.9 is
    // 32.01, where the bare quotient might round to just under 32.
    EXPECT_EQ (table[31], 0);
    EXPECT_EQ (table[32], 10000);
    EXPECT_EQ (table[95], 10000);
    EXPECT_EQ (table[96], 0);

    // Fades of 33 steps start one step outside the zone.
    buildZoneTable (table, 32.0f / 127.9f + 1e-4f, 95.0f / 127.9f + 1e-4f, 0.5f);
    // 10000 / 32 is 312.5, of which 312 is taken off, so the key next to the zone on either side
    // reads 9688 where it read 0 without a fade.
    EXPECT_EQ (table[31], 10000 - 312);
    EXPECT_EQ (table[96], 10000 - 312);
}

TEST (EngineLfo, StartPositionsAndShapes)
{
    MorrowLfo lfo;
    // Phase counts half cycles, so a start position of 0.25 in the whole cycle becomes phase 0.5
    // of the first half, the sine's peak.
    EXPECT_FLOAT_EQ (lfo.start (0.25f, 2), 1.0f); // the sine
    EXPECT_FLOAT_EQ (lfo.phase, 0.5f);
    EXPECT_EQ (lfo.shape, MorrowLfo::sine);

    // Position 0.5 is the start of the second half, where this shape is at -1.
    EXPECT_FLOAT_EQ (lfo.start (0.5f, 5), -1.0f);
    EXPECT_EQ (lfo.half, 1);

    EXPECT_FLOAT_EQ (lfo.start (0.0f, 3), 0.0f); // triangle: phase 0.5, rising
    EXPECT_FLOAT_EQ (lfo.phase, 0.5f);
    EXPECT_FLOAT_EQ (lfo.slope, 2.0f);
    // The slope of 2 per half cycle turns a step of 0.25 into a rise of 0.5. After the second step
    // the half is over, the slope changes sign, and a step of 0.5 brings the value from 1 back to
    // 0.
    EXPECT_NEAR (lfo.advance (0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.25f), 1.0f, 1e-6f); // end of the half: turns down
    EXPECT_EQ (lfo.half, 1);
    EXPECT_NEAR (lfo.advance (0.5f), 0.0f, 1e-6f);

    // Codes 0 and 1 are constants, 0 and 1, which no step moves.
    EXPECT_FLOAT_EQ (lfo.start (0.3f, 0), 0.0f);
    EXPECT_FLOAT_EQ (lfo.advance (0.7f), 0.0f);
    EXPECT_FLOAT_EQ (lfo.start (0.3f, 1), 1.0f);
    EXPECT_FLOAT_EQ (lfo.advance (0.9f), 1.0f);

    // The saw falls across both halves, 0.5 for each step of 0.5, so passing the half cycle must
    // not restart it.
    lfo.start (0.0f, 4); // falling saw
    EXPECT_NEAR (lfo.advance (0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR (lfo.advance (0.5f), -0.5f, 1e-6f);

    lfo.start (0.0f, 2); // sine: the value follows the phase, negated in the second half
    EXPECT_NEAR (lfo.advance (0.5f), 1.0f, 1e-6f);
    // A whole half cycle further the phase is 0.5 again, but in the second half, which flips the
    // sign.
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
        // 500 steps of 0.013 cover 6.5 half cycles, so the check also takes in the steps where a
        // shape turns or draws a new value.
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
            // A ramp from -1 to 1 moves by 2 per half cycle, or 0.02 in a step of 0.01. The
            // overshoot therefore stays under 1.02, and 1.03 leaves room for rounding.
            const float v = lfo.advance (0.01f);
            ASSERT_GE (v, -1.03f) << code;
            ASSERT_LE (v, 1.03f) << code;
        }
    }
}

TEST (EngineRandom, SeededSequenceAndRanges)
{
    seedRandom (1);
    // A draw multiplies the state by 48271 and keeps the low 23 bits, so seed 1 gives the
    // multiplier itself.
    EXPECT_FLOAT_EQ (nextRandom(), 48271.0f);
    // The square is 2330089441, too large for a signed 32-bit int, hence the ull. Its low 23 bits
    // are 6445025, which a float holds exactly.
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
    // The join comes before other is read, so the two threads never touch it at the same time.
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

// Draws with a source made current on the calling thread, with nesting, and back on the thread's own source.
TEST (EngineRandom, AScopedSourceIsDrawnFromOnAnyThread)
{
    // This source is drawn from directly and gives the order that the scoped draws must reproduce.
    RandomSource reference;
    reference.seed (42);
    std::vector<float> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back (reference.next());

    RandomSource shared;
    shared.seed (42);
    seedRandom (5); // the thread's own sequence, untouched by the scopes below
    RandomSource thread5;
    thread5.seed (5);

    std::vector<float> drawn;
    for (int i = 0; i < 3; ++i)
    {
        // Alternate threads, as a host's process threads do; each scope draws from the one shared source.
        std::thread (
            [&shared, &drawn]
            {
                RandomSourceScope scope (shared);
                drawn.push_back (nextRandom());
            })
            .join();
        // The scope opens after the other thread has been joined, so the shared source has one
        // user at a time. It closes at the end of each pass, which gives the thread its own source
        // back.
        RandomSourceScope scope (shared);
        drawn.push_back (nextRandom());
    }
    EXPECT_EQ (drawn, expected);

    // Nested scopes: the inner source, then the outer one again, then the thread's own.
    RandomSource outer, inner;
    outer.seed (11);
    inner.seed (12);
    // The copies carry the same state but advance on their own, so they predict each draw without
    // disturbing the sources under test.
    RandomSource outerCopy = outer, innerCopy = inner;
    {
        RandomSourceScope a (outer);
        {
            RandomSourceScope b (inner);
            EXPECT_EQ (nextRandom(), innerCopy.next());
            seedRandom (3); // seeds the current source only
            innerCopy.seed (3);
            EXPECT_EQ (nextRandom(), innerCopy.next());
        }
        // The outer source is still at its first draw: neither the inner draws nor the reseeding
        // inside the nested scope moved it.
        EXPECT_EQ (nextRandom(), outerCopy.next());
    }
    // The thread's own sequence also starts at its first draw after seed 5, although six draws on
    // this thread went to scoped sources since.
    EXPECT_EQ (nextRandom(), thread5.next());
}

TEST (EngineModulationSlot, ProcessingKinds)
{
    float source = 0.5f, second = 2.0f, destination = 1.0f;
    // The slots point at the three locals above, so process changes destination here, not a copy.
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
    // In the first row the output (2 * 0.5 + 0.25) * 0.5 = 0.625 is added to the destination as it
    // stands. In the other rows the destination gains output times depth: kind 1 outputs 0.5 +
    // 0.25 = 0.75 and adds 1.5. Kind 101 with depth 0 therefore outputs 1 and moves nothing, and
    // kind 55 outputs 0.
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
        // process adds to the destination, so without this line each case would start from the sum
        // left by the one before.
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
    // reset has to come first: it points the source at the cell and clears the amount, and would
    // undo the settings below.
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
        // The source is the call's own number, so the output equals it only on a call that took a
        // new sample.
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

// Every kind, pinned: twelve ticks of a moving source from two starting states and three amounts, the
// output, state and destination of each tick folded into one digest per kind. Reorganising the slot's code
// must leave every digest as it is; a change meant to alter a kind re-records its row.
TEST (EngineModulationSlot, EveryKindKeepsItsSequence)
{
    struct Row
    {
        std::int32_t kind;
        std::uint64_t digest;
    };
    const Row rows[] = {
        { 0, 0xc470eba03d202f1full },   { 1, 0x61a90eadbfdb28f3ull },   { 2, 0xa641c53913eca0bbull },
        { 3, 0xe0f220d6d2683f9full },   { 4, 0xd8c906c7fad75c27ull },   { 5, 0x4ba10f5dfac71c73ull },
        { 6, 0xcf09d58ecff94f37ull },   { 7, 0x5d3b7af8d947ec93ull },   { 8, 0xa80247d58f733b8bull },
        { 9, 0x3fb4ffe8c19d4023ull },   { 10, 0xa9903410fb3dde4bull },  { 11, 0x24e71459e547d89full },
        { 12, 0xd120b034e58b1617ull },  { 13, 0x3874dbef088ebd57ull },  { 14, 0xde23f84d1ca963a2ull },
        { 15, 0x7f739c837b009d39ull },  { 16, 0x67d34b9e5631a0b1ull },  { 17, 0xca806dcb334f2bd5ull },
        { 18, 0x766672a8f34bf447ull },  { 19, 0xfd31b56c79c32dccull },  { 20, 0xc5c965ca192bf64dull },
        { 21, 0x61c7e7d4c0e2a05eull },  { 22, 0x203ff9879e7013d5ull },  { 23, 0x6e36f13aba827893ull },
        { 24, 0x8e4eb0d185327503ull },  { 25, 0x5fc1020a917a2dafull },  { 26, 0xd0fb912c6ffafdd7ull },
        { 27, 0x4ce8874282a894d7ull },  { 28, 0xc00a8111af5027baull },  { 29, 0x00552dd6e347ce0bull },
        { 97, 0x444fecd03ba72563ull },  { 98, 0xeeb203154b9e19dfull },  { 99, 0x45851dcb457b49d7ull },
        { 100, 0xd877836536bf401full }, { 101, 0x8016a2568c361f13ull }, { 119, 0x398f63520757cbf7ull },
        { 120, 0xc31a36959c7bcc19ull }, { 121, 0x329b4ca16b42cb18ull }, { 122, 0x917a9f40121be8e0ull },
        { 123, 0x0d6d3bd5e62ef12bull }, { 124, 0x5f01de9ef0e4bfbbull }, { 30, 0x77a1ddde8e5f48ffull },
        { -1, 0x77a1ddde8e5f48ffull },
    };
    for (const auto& row : rows)
    {
        // The digest is a running hash: xor in 32 bits, then multiply, so the order of the values
        // counts as well as the values.
        std::uint64_t digest = 1469598103934665603ull;
        const auto fold = [&digest] (float x)
        {
            std::uint32_t bits = 0;
            // Folding the raw bits makes a difference in the last place, or in the sign of a zero,
            // change the digest.
            std::memcpy (&bits, &x, sizeof (bits));
            digest ^= bits;
            digest *= 1099511628211ull;
        };
        // Seeding for each row gives every kind the same random numbers, whatever the rows before
        // it drew.
        seedRandom (77);
        for (const float startState : { 0.2f, 0.9f })
            for (const float amount : { 0.3f, -0.2f, 1.7f })
            {
                float source = -1.2f, second = 0.6f, destination = 0.0f;
                MorrowModulationSlot slot;
                // The destination set here stays in use; the source and amount that reset also
                // sets are replaced below.
                slot.reset (&destination);
                slot.source = &source;
                slot.secondSource = &second;
                slot.kind = row.kind;
                slot.amount = amount;
                slot.depth = 0.8f;
                slot.state = startState;
                for (int tick = 0; tick < 12; ++tick)
                {
                    // Starting from 0.7 at every tick, the folded destination shows what that tick
                    // alone added.
                    destination = 0.7f;
                    slot.process();
                    fold (slot.output);
                    fold (slot.state);
                    fold (destination);
                    // Twelve ticks take the source from -1.2 to 1.33, and the second source
                    // changes sign each time while shrinking, so kinds that treat signs
                    // differently are exercised on both sides of zero.
                    source += 0.23f;
                    second = -second * 0.9f;
                }
            }
        char text[24];
        // The failure message prints the digest in the table's own notation, ready to be put into
        // the row. Its 21 characters and the terminator fit the 24 bytes.
        std::snprintf (text, sizeof (text), "0x%016llxull", static_cast<unsigned long long> (digest));
        EXPECT_EQ (digest, row.digest) << "kind " << row.kind << ": " << text;
    }
}

TEST (EngineLoudness, ContributionByVoiceState)
{
    // The same 0.5 counts for 0.05 in state 2 and 0.25 in state 1, and state 3 counts for nothing.
    // In state 0 the last argument decides: with 1 the third argument, 0.9, is the result, and
    // with 0 it is 0.25 again.
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (3, 1.0f, 1.0f, 1), 0.0f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (2, 0.5f, 1.0f, 1), 0.05f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (1, 0.5f, 1.0f, 1), 0.25f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (0, 0.5f, 0.9f, 1), 0.9f);
    EXPECT_FLOAT_EQ (voiceLoudnessContribution (0, 0.5f, 1.0f, 0), 0.25f);
    // The estimate is held at 1, however large the sum passed in here.
    EXPECT_FLOAT_EQ (voiceLoudnessEstimate (3.0f), 1.0f);
}
