/*
 * Feeds short lists of raw MIDI messages to a HeldNotes and compares, byte for byte and in order,
 * what it sends back out. Each table row is played into a fresh tracker, which is then asked
 * twice: for the messages that silence one engine and for those that bring another to the same
 * state. A separate test plays a similar list, calls restart and checks what remains to be handed
 * on.
 */
#include "shell/HeldNotes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
using Message = std::vector<int>;

std::vector<Message> collect (const HeldNotes& held, bool handing)
{
    std::vector<Message> sent;
    // Copies the bytes during the callback, so the result does not depend on how long the pointer
    // stays valid.
    auto record = [&sent] (const std::uint8_t* bytes, int size) { sent.push_back (Message (bytes, bytes + size)); };
    if (handing)
        held.handTo (record);
    else
        held.releaseAll (record);
    return sent;
}

HeldNotes played (const std::vector<Message>& messages)
{
    HeldNotes held;
    for (const auto& m : messages)
    {
        // The size passed on is the length of the listed message, so { 0x90, 60 } arrives as a
        // two-byte note-on and exercises the truncated case.
        std::vector<std::uint8_t> bytes (m.begin(), m.end());
        held.take (bytes.data(), (int) bytes.size());
    }
    return held;
}

struct HandOverCase
{
    // Also becomes the test's name, so two texts must differ in more than spaces and punctuation.
    std::string what;
    std::vector<Message> played;
    std::vector<Message> released; // what the engine that stops sounding is sent
    std::vector<Message> handed; // what the engine that takes over is sent
};

class HeldNotesHandOver : public ::testing::TestWithParam<HandOverCase>
{
};

TEST_P (HeldNotesHandOver, TheOldEngineReleasesAndTheNewOneIsGivenWhatSounds)
{
    const auto& c = GetParam();
    const auto held = played (c.played);
    EXPECT_EQ (collect (held, false), c.released);
    EXPECT_EQ (collect (held, true), c.handed);
}

// Order is part of each expectation. With the pedal down, key 60 lifted and 67 held, the new
// engine gets the pedal first, then both note-ons, then the note-off for 60, which the pedal must
// already be down to sustain. Controllers come back by ascending number, not as played: 7, 2, 91
// returns as 2, 7, 91. Channels are dropped: 0x93 returns as 0x90.
const HandOverCase handOverCases[] {
    { "nothing played", {}, {}, {} },
    { "a chord held, on any channel",
      { { 0x90, 60, 100 }, { 0x93, 64, 90 } },
      { { 0x80, 60, 0 }, { 0x80, 64, 0 } },
      { { 0x90, 60, 100 }, { 0x90, 64, 90 } } },
    { "a key lifted, and one lifted by a note-on of velocity 0",
      { { 0x90, 60, 100 }, { 0x90, 62, 80 }, { 0x80, 60, 0 }, { 0x90, 62, 0 } },
      {},
      {} },
    { "a key the pedal holds starts sustained in the new engine",
      { { 0xB0, 64, 127 }, { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 67, 70 } },
      { { 0xB0, 64, 0 }, { 0x80, 60, 0 }, { 0x80, 67, 0 } },
      { { 0xB0, 64, 127 }, { 0x90, 60, 100 }, { 0x90, 67, 70 }, { 0x80, 60, 0 } } },
    { "the pedal lifted lets its keys go",
      { { 0xB0, 64, 127 }, { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0xB0, 64, 0 } },
      {},
      { { 0xB0, 64, 0 } } },
    { "controllers, bend and pressure as last heard",
      { { 0xB0, 1, 20 }, { 0xB0, 1, 90 }, { 0xE0, 0x11, 0x50 }, { 0xD0, 33 } },
      {},
      { { 0xB0, 1, 90 }, { 0xE0, 0x11, 0x50 }, { 0xD0, 33 } } },
    { "all notes off forgets the keys", { { 0x90, 60, 100 }, { 0xB0, 123, 0 } }, {}, {} },
    { "reset all controllers forgets the controllers it resets and the pedal",
      { { 0xB0, 1, 90 },
        { 0xB0, 64, 127 },
        { 0x90, 60, 100 },
        { 0x80, 60, 0 },
        { 0xB0, 11, 20 },
        { 0xB0, 65, 127 },
        { 0xB0, 67, 127 },
        { 0xE0, 0, 90 },
        { 0xD0, 40 },
        { 0xB0, 121, 0 } },
      {},
      {} },
    { "reset all controllers keeps what the engine keeps: the volume, breath, the mapped controllers",
      { { 0xB0, 7, 40 }, { 0xB0, 2, 50 }, { 0xB0, 91, 30 }, { 0xB0, 121, 0 } },
      {},
      { { 0xB0, 2, 50 }, { 0xB0, 7, 40 }, { 0xB0, 91, 30 } } },
    { "truncated messages are ignored", { { 0x90, 60 }, { 0xB0, 1 }, { 0x90 } }, {}, {} },
};

std::string handOverCaseName (const ::testing::TestParamInfo<HandOverCase>& testCase)
{
    std::string name;
    // The cast matters because isalnum is undefined for negative char values; GoogleTest accepts
    // only letters, digits and underscores here.
    for (const char ch : testCase.param.what)
        name += std::isalnum ((unsigned char) ch) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P (Cases, HeldNotesHandOver, ::testing::ValuesIn (handOverCases), handOverCaseName);

// The engine that goes on sounding after a preparation holds no key or pedal and has expression at full; the
// volume, the wheel, the bend and the pressure it keeps are handed over later.
TEST (HeldNotes, ARestartForgetsTheKeysThePedalAndExpressionAndKeepsTheRest)
{
    // Key 60 is still down and 62 sounds only through the pedal, so restart has both kinds to
    // forget.
    auto held = played ({ { 0xB0, 7, 40 },
                          { 0xB0, 11, 20 },
                          { 0xB0, 1, 90 },
                          { 0xB0, 64, 127 },
                          { 0x90, 60, 100 },
                          { 0x90, 62, 100 },
                          { 0x80, 62, 0 },
                          { 0xE0, 0, 90 },
                          { 0xD0, 33 } });
    held.restart();
    EXPECT_FALSE (held.anySounding());
    EXPECT_EQ (collect (held, false), std::vector<Message> {});
    EXPECT_EQ (collect (held, true),
               (std::vector<Message> { { 0xB0, 1, 90 }, { 0xB0, 7, 40 }, { 0xE0, 0, 90 }, { 0xD0, 33 } }));
}
} // namespace
