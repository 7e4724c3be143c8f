/*
 * Checks which keys a router counts as held, in which order it lists them, which key a mono mode
 * picks, and how raw MIDI bytes become a message. Two tables feed parameterised tests: one replays
 * strikes and lifts, the other passes bytes through the offset prefix step and then the decoder.
 * The tests on ages and on the pedal assert between calls, so there the order of the calls is part
 * of what is checked.
 */
#include "engine/MidiMessageNames.h"
#include "engine/core/NoteRouter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A sequence of keys (positive: struck, negative: lifted) and what the held keys are afterwards.
struct HeldKeysCase
{
    const char* name;
    // Key 0 has no sign, so the table cannot strike it: a step of 0 would lift key 0.
    std::vector<int> steps;
    std::vector<int> arrival; // held keys in arrival order
    int lowest, highest, first, last; // the mono picks of modes 1, 2, 3 and 4 (-1: none)
};

class HeldKeysTable : public ::testing::TestWithParam<HeldKeysCase>
{
};

TEST_P (HeldKeysTable, OrderAndMonoPicks)
{
    const HeldKeysCase& c = GetParam();
    NoteRouter router;
    for (const int step : c.steps)
    {
        if (step > 0)
            router.press (step, 0, 0, 100);
        else
            router.lift (-step);
    }
    std::vector<int> arrival;
    for (int i = 0; i < router.count(); ++i)
        arrival.push_back (router.keyAt (i));
    EXPECT_EQ (arrival, c.arrival);
    // ascendingAt counts from 1, whereas keyAt counts from 0. With fewer than two keys there is no
    // pair to compare, and the strict comparison also fails on a key listed twice.
    for (int i = 2; i <= router.count(); ++i)
        EXPECT_LT (router.ascendingAt (i - 1), router.ascendingAt (i));

    const auto all = [] (int) { return true; };
    EXPECT_EQ (router.pickMonoKey (1, all), c.lowest);
    EXPECT_EQ (router.pickMonoKey (2, all), c.highest);
    EXPECT_EQ (router.pickMonoKey (3, all), c.first);
    EXPECT_EQ (router.pickMonoKey (4, all), c.last);
}

// In Restruck, 64, 60, 64 leaves two keys, and 64 keeps its first place: mode 3 still picks 64 and
// mode 4 picks 60, though 64 was struck last. LiftedUnheld expects the lift of 62 to change
// nothing.
INSTANTIATE_TEST_SUITE_P (
    NoteRouter, HeldKeysTable,
    ::testing::Values (HeldKeysCase { "None", {}, {}, -1, -1, -1, -1 },
                       HeldKeysCase { "Three", { 64, 60, 67 }, { 64, 60, 67 }, 60, 67, 64, 67 },
                       HeldKeysCase { "Restruck", { 64, 60, 64 }, { 64, 60 }, 60, 64, 64, 60 },
                       HeldKeysCase { "LiftedMiddle", { 60, 64, 67, -64 }, { 60, 67 }, 60, 67, 60, 67 },
                       HeldKeysCase { "LiftedUnheld", { 60, -62 }, { 60 }, 60, 60, 60, 60 },
                       HeldKeysCase { "AllLifted", { 60, 64, -60, -64 }, {}, -1, -1, -1, -1 }),
    [] (const ::testing::TestParamInfo<HeldKeysCase>& param) { return std::string (param.param.name); });

TEST (NoteRouter, MonoPicksSkipKeysThatDoNotWeigh)
{
    NoteRouter router;
    for (const int key : { 64, 48, 72, 60 })
        router.press (key, 0, 0, 100);
    // 48 and 72 are the lowest and highest keys but fall outside 50 to 70, so modes 1 and 2 must
    // go on to 60 and 64. Modes 3 and 4 choose by arrival between 64 and 60 alone.
    const auto inRange = [] (int key) { return key >= 50 && key <= 70; };
    EXPECT_EQ (router.pickMonoKey (1, inRange), 60);
    EXPECT_EQ (router.pickMonoKey (2, inRange), 64);
    EXPECT_EQ (router.pickMonoKey (3, inRange), 64);
    EXPECT_EQ (router.pickMonoKey (4, inRange), 60);
    // With no key accepted the pick is -1, as with no key held, although four are down.
    EXPECT_EQ (router.pickMonoKey (2, [] (int) { return false; }), -1);
}

TEST (NoteRouter, AgesAndFinePitchesFollowTheStrike)
{
    NoteRouter router;
    router.press (60, 100, 250, 100); // struck 100 frames into the block, 2 semitones (whole hundreds) up
    router.age (256);
    EXPECT_EQ (router.ageOf (60), 156);
    EXPECT_EQ (router.fineCentsOf (60), 200);
    router.press (60, 0, 0, 100); // struck again: its age restarts
    EXPECT_EQ (router.ageOf (60), 0);
    router.forgetFinePitches();
    EXPECT_EQ (router.fineCentsOf (60), 0);
    EXPECT_TRUE (router.anyAtOrAbove (60));
    EXPECT_FALSE (router.anyAtOrAbove (61));
    EXPECT_EQ (router.countAtOrAbove (0), 1);
}

TEST (NoteRouter, KeepsVelocitiesAndTheKeysThePedalHolds)
{
    NoteRouter router;
    // Gathers the keys in the order the router visits them, so the comparisons check that order
    // too: keys marked as 127, 0, 64 must come back ascending.
    const auto pedalKeys = [&router]
    {
        std::vector<int> keys;
        router.forEachHeldByPedal ([&keys] (int key) { keys.push_back (key); });
        return keys;
    };
    router.press (60, 0, 0, 90);
    router.press (64, 0, 0, 30);
    EXPECT_EQ (router.velocityOf (60), 90);
    EXPECT_EQ (router.velocityOf (64), 30);

    // Lifted under the pedal: no longer held, held by the pedal, its velocity kept.
    router.lift (64);
    router.holdByPedal (64);
    EXPECT_EQ (router.count(), 1);
    EXPECT_TRUE (router.isHeldByPedal (64));
    EXPECT_FALSE (router.isHeldByPedal (60));
    EXPECT_EQ (router.velocityOf (64), 30);
    EXPECT_EQ (pedalKeys(), std::vector<int> { 64 });

    // Struck again: held, with its new velocity, and no longer the pedal's.
    router.press (64, 0, 0, 110);
    EXPECT_FALSE (router.isHeldByPedal (64));
    EXPECT_FALSE (router.anyHeldByPedal());
    EXPECT_EQ (router.velocityOf (64), 110);

    // Both ends of the keyboard; the pedal going up and clearing forget them all.
    for (const int key : { 127, 0, 64 })
        router.holdByPedal (key);
    EXPECT_EQ (pedalKeys(), (std::vector<int> { 0, 64, 127 }));
    // 128 is one past the highest MIDI key and must simply read as not held.
    EXPECT_FALSE (router.isHeldByPedal (128));
    router.releasePedal();
    EXPECT_FALSE (router.anyHeldByPedal());
    // releasePedal has just emptied the set, so a key is marked again to show that clear drops
    // pedal keys as well as the two still held, 60 and 64.
    router.holdByPedal (5);
    router.clear();
    EXPECT_FALSE (router.anyHeldByPedal());
    EXPECT_EQ (router.count(), 0);
}

// A message as it arrives and how it decodes.
struct DecodeCase
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    // When true, the high bit of a controller number survives decoding: 0x80 arrives as stepValueA
    // instead of being masked to 0.
    bool fromArpeggiator;
    bool valid;
    int offset, kind, data1, data2, length;
    bool waits;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P (DecodeTable, Messages)
{
    const DecodeCase& c = GetParam();
    const std::uint8_t* bytes = c.bytes.data();
    int length = static_cast<int> (c.bytes.size());
    // Starts at a value no row expects, so a message without a prefix passes only if
    // takeOffsetPrefix itself sets the offset to 0.
    int offset = -1;
    NoteRouter::ChannelMessage message;
    // takeOffsetPrefix moves bytes and length past a prefix, so decode must come second and sees
    // only the message. If the first step refuses, the second does not run.
    const bool valid = NoteRouter::takeOffsetPrefix (bytes, length, offset)
                       && NoteRouter::decode (bytes, length, c.fromArpeggiator, message);
    ASSERT_EQ (valid, c.valid);
    if (! valid)
        return;
    EXPECT_EQ (offset, c.offset);
    EXPECT_EQ (message.kind, c.kind);
    EXPECT_EQ (message.data1, c.data1);
    EXPECT_EQ (message.data2, c.data2);
    EXPECT_EQ (message.length, c.length);
    EXPECT_EQ (NoteRouter::waitsForOffset (message), c.waits);
}

// The prefix 0x70, 1, 2 gives 1 * 128 + 2 = 130 frames. DataMasked keeps the low seven bits, so
// 0x81 becomes 1 and 0xFF becomes 127. Channel pressure has one data byte: the 7 after it is
// ignored, data2 is 0 and the length is 2. Data without a status byte, a note-on cut short and
// 0xF8 are refused. Notes, sustain and all-notes-off do not wait for their offset; the other
// controllers, pressure and bend here do.
INSTANTIATE_TEST_SUITE_P (
    NoteRouter, DecodeTable,
    ::testing::Values (
        DecodeCase { "NoteOn", { midi_status::noteOn, 60, 100 }, false, true, 0, midi_status::noteOn, 60, 100, 3, false },
        DecodeCase {
            "OffsetPrefix", { 0x70, 1, 2, midi_status::noteOff, 60, 0 }, false, true, 130, midi_status::noteOff, 60, 0, 3, false },
        DecodeCase { "PrefixAlone", { 0x70, 1, 2 }, false, false, 0, 0, 0, 0, 0, false },
        DecodeCase {
            "DataMasked", { midi_status::controlChange, 0x81, 0xFF }, false, true, 0, midi_status::controlChange, 1, 127, 3, true },
        DecodeCase { "ArpeggiatorKeepsHighBit",
                     { midi_status::controlChange, 0x80, 5 },
                     true,
                     true,
                     0,
                     midi_status::controlChange,
                     midi_controller::stepValueA,
                     5,
                     3,
                     true },
        DecodeCase { "SustainActsAtOnce",
                     { midi_status::controlChange, midi_controller::sustain, 127 },
                     false,
                     true,
                     0,
                     midi_status::controlChange,
                     midi_controller::sustain,
                     127,
                     3,
                     false },
        DecodeCase { "AllNotesOffActsAtOnce",
                     { midi_status::controlChange, midi_controller::allNotesOff, 0 },
                     false,
                     true,
                     0,
                     midi_status::controlChange,
                     midi_controller::allNotesOff,
                     0,
                     3,
                     false },
        DecodeCase { "PressureIsTwoBytes",
                     { midi_status::channelPressure, 90, 7 },
                     false,
                     true,
                     0,
                     midi_status::channelPressure,
                     90,
                     0,
                     2,
                     true },
        DecodeCase {
            "BendWaits", { midi_status::pitchBend, 0, 64 }, false, true, 0, midi_status::pitchBend, 0, 64, 3, true },
        DecodeCase { "Truncated", { midi_status::noteOn, 60 }, false, false, 0, 0, 0, 0, 0, false },
        DecodeCase { "RunningStatus", { 60, 100 }, false, false, 0, 0, 0, 0, 0, false },
        DecodeCase { "System", { 0xF8, 0, 0 }, false, false, 0, 0, 0, 0, 0, false }),
    [] (const ::testing::TestParamInfo<DecodeCase>& param) { return std::string (param.param.name); });
} // namespace
