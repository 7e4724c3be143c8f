#include "engine/MidiMessageNames.h"
#include "engine/ProgramType.h"
#include "engine/core/EffectSwitchFades.h"
#include "engine/core/LevelGlide.h"
#include "engine/core/MasterMix.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace engine_test;
using vantor::harness::EngineHarness;

namespace
{
// An engine at 48 kHz whose master level is 0.5 (global 59 at its default 0.7071, global 67 at 0.5) and
// whose element 1 adds the probe `id` to the mix.
struct ProbeEngine
{
    explicit ProbeEngine (int id, int blockSize = 256) : harness ({ rate, blockSize })
    {
        harness.engine().setParameter (GlobalParameterId::volume, 0.5f);
        harness.prepare (rate, blockSize); // the master level starts at its target
        installProbe (harness.engine(), 1, id);
        processedCounts().clear();
        ProbeEffect::recordCalls = true;
    }
    ~ProbeEngine() { ProbeEffect::recordCalls = false; }

    Morrow& engine() { return harness.engine(); }
    MorrowProbe probe() const { return harness.probe(); }

    EngineHarness harness;
};

float masterLevelFor (float g59, float g67)
{
    return 4.0f * g59 * g59 * g67 * g67;
}
} // namespace

TEST (EngineRender, ABlockWithoutEventsIsOneSubBlock)
{
    ProbeEngine e (probeAddOne);
    e.harness.render (256);
    EXPECT_EQ (processedCounts(), (std::vector<int> { 256 }));
}

TEST (EngineRender, ATimedControllerSplitsTheBlockAndActsFromItsOffset)
{
    ProbeEngine e (probeAddOne);
    const auto steady = e.harness.render (256);
    processedCounts().clear();

    e.harness.midiAt (100, { midi_status::controlChange, 7, 127 }); // volume (global 67) to full
    const auto block = e.harness.render (256);

    EXPECT_EQ (processedCounts(), (std::vector<int> { 100, 156 }));
    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ (block.left[static_cast<std::size_t> (i)], steady.left[255]) << i;
    EXPECT_GT (block.left[100], block.left[99]);
    EXPECT_GT (block.left[255], block.left[100]);
}

TEST (EngineRender, EventsAtOneOffsetApplyInArrivalOrderWithoutASubBlockBetween)
{
    ProbeEngine e (probeAddOne);
    e.harness.midiAt (64, { midi_status::controlChange, 7, 127 });
    e.harness.midiAt (64, { midi_status::controlChange, 7, 0 });
    e.harness.render (256);
    EXPECT_EQ (processedCounts(), (std::vector<int> { 64, 192 }));
    EXPECT_FLOAT_EQ (e.engine().getParameter (GlobalParameterId::volume), 1e-8f);
}

TEST (EngineRender, AnEventBeyondTheBlockIsRebasedIntoTheNextBlock)
{
    ProbeEngine e (probeAddOne);
    e.harness.midiAt (300, { midi_status::controlChange, 7, 127 });
    e.harness.render (256);
    EXPECT_EQ (processedCounts(), (std::vector<int> { 256 }));
    EXPECT_FLOAT_EQ (e.engine().getParameter (GlobalParameterId::volume), 0.5f);

    processedCounts().clear();
    e.harness.render (256);
    EXPECT_EQ (processedCounts(), (std::vector<int> { 44, 212 }));
    EXPECT_FLOAT_EQ (e.engine().getParameter (GlobalParameterId::volume), 1.0f);
}

// More timed events than the ring holds (a host's dense automation in a long block): earlier values of the
// controller make room, and its first and last values still arrive at their own offsets.
TEST (EngineRender, ADenseControllerStreamKeepsItsEndsAtTheirOffsets)
{
    ProbeEngine e (probeAddOne);
    for (int offset = 1; offset <= 150; ++offset)
        e.harness.midiAt (offset, { midi_status::controlChange, 7, static_cast<std::uint8_t> (offset < 150 ? 1 : 127) });
    e.harness.render (256);

    ASSERT_EQ (processedCounts().size(), 101u); // the 100 events the ring holds cut the block
    EXPECT_EQ (processedCounts().front(), 1);
    EXPECT_EQ (processedCounts().back(), 256 - 150);
    EXPECT_FLOAT_EQ (e.engine().getParameter (GlobalParameterId::volume), 1.0f);
}

TEST (EngineRender, TheRingRefusesAnEventWhenFull)
{
    TimedEventRing ring;
    const std::uint8_t message[3] = { midi_status::controlChange, 7, 1 };
    for (int i = 0; i < TimedEventRing::capacity; ++i)
        ASSERT_TRUE (ring.push (i, message, 3));
    EXPECT_FALSE (ring.push (100, message, 3));
    EXPECT_EQ (ring.size(), TimedEventRing::capacity);
    ring.rebase (256);
    EXPECT_EQ (ring.nextOffset(), -256);
}

namespace
{
// A ring's test key: a controller change's number, -1 for every other message.
int controllerNumberKey (const TimedEventRing::Event& e)
{
    return e.bytes[0] == midi_status::controlChange ? e.bytes[1] : -1;
}

std::vector<std::int32_t> offsetsIn (TimedEventRing ring)
{
    std::vector<std::int32_t> offsets;
    for (; ! ring.isEmpty(); ring.pop())
        offsets.push_back (ring.nextOffset());
    return offsets;
}
} // namespace

// A full ring takes one more event in place of an entry that a later one of its key replaces: of those with
// an earlier and a later one of their key, the entry whose neighbours lie closest together, the oldest of
// equals; the first of a key only when no other can go; never an entry without a key.
TEST (EngineRender, AFullRingDropsTheEntryALaterOneReplacesWhereItsStreamIsDensest)
{
    struct Case
    {
        const char* what;
        int (*keyAt) (int index); // the controller number of the entry at `index`, -1 for a note
        int (*offsetAt) (int index);
        int incoming; // the incoming event's controller number, -1 for a note
        int dropped; // the index of the entry that goes, -1 when the event is refused
    };
    const auto evenly = [] (int i) { return 2 * i; };
    const Case cases[] = {
        { "one controller's stream, evenly spaced", [] (int) { return 1; }, evenly, 1, 1 },
        { "one controller's stream, densest at its end", [] (int) { return 1; },
          [] (int i) { return i < 90 ? 10 * i : 900 + i; }, 1, 91 },
        { "notes only", [] (int) { return -1; }, evenly, 1, -1 },
        { "notes only, and a note comes", [] (int) { return -1; }, evenly, -1, -1 },
        { "a hundred controllers, one each: the incoming one's earlier entry", [] (int i) { return i; }, evenly, 42, 42 },
        { "a hundred controllers, one each, and a new one", [] (int i) { return i; }, evenly, 100, -1 },
        { "a stream between notes: its middle entry, not its first or the notes",
          [] (int i) { return i == 10 || i == 50 || i == 90 ? 7 : -1; }, evenly, -1, 50 },
        { "the first of a key only when no other can go", [] (int i) { return i == 3 ? 9 : -1; }, evenly, 9, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TimedEventRing ring;
        for (int i = 0; i < TimedEventRing::capacity; ++i)
        {
            const int key = c.keyAt (i);
            const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (key < 0 ? midi_status::noteOn
                                                                               : midi_status::controlChange),
                                            static_cast<std::uint8_t> (key < 0 ? i : key), 64 };
            ASSERT_TRUE (ring.push (c.offsetAt (i), bytes, 3));
        }
        const std::uint8_t incoming[3] = { static_cast<std::uint8_t> (c.incoming < 0 ? midi_status::noteOn
                                                                                     : midi_status::controlChange),
                                           static_cast<std::uint8_t> (c.incoming < 0 ? 127 : c.incoming), 1 };
        const auto before = offsetsIn (ring);
        EXPECT_EQ (ring.pushReplacing (5000, incoming, 3, controllerNumberKey), c.dropped >= 0);
        auto expected = before;
        if (c.dropped >= 0)
        {
            expected.erase (expected.begin() + c.dropped);
            expected.push_back (5000);
        }
        EXPECT_EQ (offsetsIn (ring), expected);
        EXPECT_EQ (ring.size(), TimedEventRing::capacity);
    }
}

// A stream half again as long as the ring thins out evenly: its first and last values stay, and no gap grows
// past twice the stream's own spacing.
TEST (EngineRender, AStreamLongerThanTheRingThinsOutEvenly)
{
    TimedEventRing ring;
    const std::uint8_t modWheel[3] = { midi_status::controlChange, 1, 0 };
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE (ring.pushReplacing (3 * i, modWheel, 3, controllerNumberKey)) << i;
    const auto offsets = offsetsIn (ring);
    ASSERT_EQ (offsets.size(), static_cast<std::size_t> (TimedEventRing::capacity));
    EXPECT_EQ (offsets.front(), 0);
    EXPECT_EQ (offsets.back(), 3 * 149);
    for (std::size_t i = 1; i < offsets.size(); ++i)
    {
        EXPECT_GT (offsets[i], offsets[i - 1]);
        EXPECT_LE (offsets[i] - offsets[i - 1], 6) << "at " << offsets[i];
    }
}

// Which timed messages a later one replaces in a full ring: the plain values of one channel's controller, key
// pressure, channel pressure and the bend, each under a key of its own.
TEST (EngineRender, TimedMessagesThatALaterOneReplaces)
{
    EngineHarness harness ({ 48000.0f, 256 });
    const auto key = [&] (std::initializer_list<std::uint8_t> bytes)
    {
        TimedEventRing::Event e;
        e.length = static_cast<std::uint8_t> (bytes.size());
        std::copy (bytes.begin(), bytes.end(), e.bytes);
        return MorrowProbe (harness.engine()).timedEventKey (e);
    };
    const int wheel = key ({ midi_status::controlChange, 1, 5 });
    EXPECT_GE (wheel, 0);
    EXPECT_EQ (key ({ midi_status::controlChange, 1, 99 }), wheel) << "the value is not part of the key";
    const int replaced[] = {
        wheel,
        key ({ midi_status::controlChange + 1, 1, 5 }), // the wheel of channel 2
        key ({ midi_status::controlChange, 11, 5 }),
        key ({ midi_status::controlChange, 119, 5 }),
        key ({ midi_status::polyPressure, 60, 5 }),
        key ({ midi_status::polyPressure, 61, 5 }),
        key ({ midi_status::channelPressure, 5 }),
        key ({ midi_status::pitchBend, 0, 64 }),
        key ({ midi_status::pitchBend + 15, 0, 64 }),
    };
    for (std::size_t i = 0; i < std::size (replaced); ++i)
    {
        EXPECT_GE (replaced[i], 0) << i;
        EXPECT_LT (replaced[i], TimedEventRing::keyCount) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE (replaced[i], replaced[j]) << i << " and " << j;
    }

    const struct
    {
        const char* what;
        std::initializer_list<std::uint8_t> bytes;
    } kept[] = {
        { "all sound off", { midi_status::controlChange, 120, 0 } },
        { "reset all controllers", { midi_status::controlChange, 121, 0 } },
        { "poly mode", { midi_status::controlChange, 127, 0 } },
        { "the portamento note", { midi_status::controlChange, 84, 60 } },
        { "a note", { midi_status::noteOn, 60, 100 } },
        { "a data byte of 128", { midi_status::controlChange, 1, 128 } },
        { "a controller number of 129", { midi_status::controlChange, 129, 5 } },
        { "a cut controller change", { midi_status::controlChange, 1 } },
    };
    for (const auto& k : kept)
        EXPECT_EQ (key (k.bytes), -1) << k.what;

    harness.engine().setParameter (GlobalParameterId::programType, valueFor (program_type::bendSwitch, 20.9f));
    EXPECT_EQ (key ({ midi_status::pitchBend, 0, 64 }), -1) << "the bend switching an effect part";
    EXPECT_EQ (key ({ midi_status::controlChange, 11, 5 }), replaced[2]);
}

// Events come out in arrival order with their offsets, lengths and bytes (those past a message's length 0, past
// four bytes dropped), however often the ring wraps and however full it runs.
TEST (EngineRender, TheRingHandsBackEveryEventAsItCameAcrossItsWrap)
{
    TimedEventRing ring;
    const std::uint8_t bytes[6] = { 0xB0, 1, 2, 3, 4, 5 };
    int pushed = 0, popped = 0;
    for (int round = 0; round < 7; ++round)
    {
        const int fill = round % 2 == 0 ? 37 : TimedEventRing::capacity - ring.size();
        for (int i = 0; i < fill; ++i, ++pushed)
            ASSERT_TRUE (ring.push (pushed, bytes, 1 + pushed % 6)) << pushed;
        const int take = round % 2 == 0 ? 23 : ring.size();
        for (int i = 0; i < take; ++i, ++popped)
        {
            ASSERT_EQ (ring.nextOffset(), popped);
            const TimedEventRing::Event& e = ring.front();
            const int length = std::min (1 + popped % 6, 4);
            ASSERT_EQ (e.length, length) << popped;
            for (int b = 0; b < 4; ++b)
                ASSERT_EQ (e.bytes[b], b < length ? bytes[b] : 0) << popped << " byte " << b;
            ring.pop();
        }
    }
    EXPECT_GT (pushed, 2 * TimedEventRing::capacity);
    EXPECT_EQ (ring.size(), pushed - popped);
}

TEST (EngineRender, ControllersWithoutOffsetAndSustainApplyAtOnce)
{
    ProbeEngine e (probeAddOne);
    e.harness.midiAt (200, { midi_status::controlChange, midi_controller::sustain, 127 }); // sustain is never deferred
    e.harness.midi ({ midi_status::controlChange, 7, 127 }); // no prefix: at once
    e.harness.render (256);
    EXPECT_EQ (processedCounts(), (std::vector<int> { 256 }));
}

TEST (EngineRender, PanLawGains)
{
    struct Case
    {
        float pan, left, right;
    };
    for (const Case c : { Case { 0.5f, 1.415f, 1.415f }, Case { 0.0f, 2.0f, 0.0f }, Case { 1.0f, 0.0f, 2.0f },
                          Case { 0.25f, 2.0f * (0.75f + 0.155625f), 2.0f * (0.155625f + 0.25f) } })
    {
        const PanLawGains g = masterPanLaw (c.pan, 2.0f);
        EXPECT_NEAR (g.left, c.left, 1e-6f) << c.pan;
        EXPECT_NEAR (g.right, c.right, 1e-6f) << c.pan;
    }
}

TEST (EngineRender, OutputIsTheMixThroughPanLawAndMasterLevel)
{
    ProbeEngine e (probeAddOne);
    const auto block = e.harness.render (256);
    const float expected = masterLevelFor (0.7071f, 0.5f) * 1.415f * (1.0f + 1e-8f);
    for (std::size_t i = 0; i < block.left.size(); ++i)
    {
        ASSERT_NEAR (block.left[i], expected, 1e-5f) << i;
        ASSERT_NEAR (block.right[i], expected, 1e-5f) << i;
    }
}

TEST (EngineRender, MasterLevelGlidesInAStraightLineAndHoldsItsTarget)
{
    LevelGlide glide;
    glide.setSampleRate (rate);
    glide.jumpTo (0.0f);
    const int frames = glide.getLength();
    ASSERT_EQ (frames, (int) std::lround (rate * LevelGlide::glideSeconds));
    const float mix[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    float left[2], right[2];
    glide.moveTo (1.0f);
    for (int k = 1; k < frames; ++k)
    {
        writeMasterOutput (mix, 1, glide, left, right, 0);
        ASSERT_NEAR (glide.current(), (float) k / (float) frames, 1e-5f) << k;
        ASSERT_FLOAT_EQ (left[0], glide.current());
    }
    // The last frame of the glide stands exactly at the target, and so does every frame after it.
    writeMasterOutput (mix, 1, glide, left, right, 0);
    EXPECT_EQ (glide.current(), 1.0f);
    writeMasterOutput (mix, 1, glide, left, right, 0);
    EXPECT_EQ (left[0], 1.0f);
    // A target that moves part way glides on from where the level stands.
    glide.moveTo (0.0f);
    writeMasterOutput (mix, 1, glide, left, right, 0);
    glide.moveTo (0.5f);
    const float from = glide.current();
    writeMasterOutput (mix, 1, glide, left, right, 0);
    EXPECT_NEAR (glide.current(), from + (0.5f - from) / (float) frames, 1e-6f);

    // In the engine: a level change glides over the glide time, without a step, and then holds.
    ProbeEngine e (probeAddOne);
    const auto before = e.harness.render (256);
    e.engine().setParameter (GlobalParameterId::volume, 1.0f);
    const auto after = e.harness.render (2 * frames);
    const float start = masterLevelFor (0.7071f, 0.5f) * 1.415f;
    const float to = masterLevelFor (0.7071f, 1.0f) * 1.415f;
    EXPECT_NEAR (after.left[0], start + (to - start) / (float) frames, 1e-5f);
    EXPECT_NEAR (after.left[(size_t) frames / 2 - 1], start + (to - start) * 0.5f, 1e-4f);
    EXPECT_NEAR (after.left[(size_t) frames - 1], to, 1e-5f);
    EXPECT_NEAR (after.left.back(), to, 1e-5f);
    EXPECT_LT (largestStep (after.left, 0, 2 * frames), 1.5f * (to - start) / (float) frames);
}

TEST (EngineRender, AnEffectPartChangesTheOutput)
{
    EngineHarness harness ({ rate, 256 });
    harness.engine().setParameter (GlobalParameterId::volume, 0.5f);
    harness.prepare (rate, 256);
    const auto silent = harness.render (256);
    for (float x : silent.left)
        ASSERT_LT (std::fabs (x), 1e-5f); // the mix's denormal guard is far below hearing

    installProbe (harness.engine(), 1, probeSine);
    const auto block = harness.render (256);
    float peak = 0.0f;
    for (float x : block.left)
        peak = std::max (peak, std::fabs (x));
    EXPECT_GT (peak, 0.05f);
}

TEST (EngineRender, EffectsRunInPartOrder)
{
    // Element 1 adds 1, element 2 doubles: (0 + 1) x 2. The other way round: 0 x 2 + 1.
    for (const bool addFirst : { true, false })
    {
        EngineHarness harness ({ rate, 256 });
        harness.engine().setParameter (GlobalParameterId::volume, 0.5f);
        harness.prepare (rate, 256);
        installProbe (harness.engine(), addFirst ? 1 : 2, probeAddOne);
        installProbe (harness.engine(), addFirst ? 2 : 1, probeDouble);
        const auto block = harness.render (64);
        const float mix = addFirst ? 2.0f : 1.0f;
        EXPECT_NEAR (block.left[63], masterLevelFor (0.7071f, 0.5f) * 1.415f * mix, 1e-4f) << addFirst;
    }
}

TEST (EngineRender, AMutedEffectPartIsSkipped)
{
    ProbeEngine e (probeAddOne);
    e.engine().setParameter (2, PartParameterId::mute, 1.0f);
    const auto block = e.harness.render (64);
    for (float x : block.left)
        ASSERT_LT (std::fabs (x), 1e-5f);
}

TEST (EngineRender, ChangesToAnEffectPartBetweenBlocksHoldFromTheNextBlock)
{
    // The walk keeps its own copy of the Effect parts' settings: every change below must reach the very next
    // block, in turn, on one engine that keeps rendering. A part switched on or off crosses between its input and
    // its effect's output: the crossing starts at the next block's first frame and has ended once its time has
    // passed; any other change holds from that frame.
    ProbeEngine e (probeAddOne);
    const float one = masterLevelFor (0.7071f, 0.5f) * 1.415f;
    const int crossingFrames = static_cast<int> (std::ceil (EffectSwitchFades::fadeSeconds * rate));
    struct Step
    {
        const char* what;
        void (*change) (Morrow&);
        float expected; // the output's first and last frames, in units of the probe's added 1
        bool crosses; // a switch of the part, which the output crosses
    };
    const Step steps[] = {
        { "as installed", [] (Morrow&) {}, 1.0f, false },
        { "muted", [] (Morrow& m) { m.setParameter (2, PartParameterId::mute, 1.0f); }, 0.0f, true },
        { "unmuted", [] (Morrow& m) { m.setParameter (2, PartParameterId::mute, 0.0f); }, 1.0f, true },
        { "another effect (doubling silence)", [] (Morrow& m) { installProbe (m, 1, probeDouble); }, 0.0f, false },
        { "the first effect again", [] (Morrow& m) { installProbe (m, 1, probeAddOne); }, 1.0f, false },
        { "a Sample part without a sample", [] (Morrow& m) { m.setParameter (2, PartParameterId::elementType, 0.15f); },
          0.0f, false },
        { "an Effect part again", [] (Morrow& m) { installProbe (m, 1, probeAddOne); }, 1.0f, false },
    };
    float before = 1.0f;
    for (const Step& step : steps)
    {
        step.change (e.engine());
        auto block = e.harness.render (64);
        if (step.crosses)
        {
            const float moved = block.left[0] - before * one;
            EXPECT_GT (moved * (step.expected - before), 0.0f) << step.what << ": the crossing does not start at once";
            EXPECT_GT (std::fabs (block.left[0] - step.expected * one), 1e-4f) << step.what << ": no crossing";
            e.harness.render (crossingFrames);
            block = e.harness.render (64);
        }
        EXPECT_NEAR (block.left[0], step.expected * one, 1e-4f) << step.what;
        EXPECT_NEAR (block.left[63], step.expected * one, 1e-4f) << step.what;
        before = step.expected;
    }
}

TEST (EngineRender, AnIdleSpanIsClearedInTheHostsBuffer)
{
    EngineHarness harness ({ rate, 256 });
    harness.engine().setParameter (GlobalParameterId::volume, 0.5f);
    harness.render (256); // silent: the engine becomes idle
    ASSERT_TRUE (harness.engine().isIdle());

    const auto block = harness.render (256, 0.5f); // a reused host buffer
    for (std::size_t i = 0; i < block.left.size(); ++i)
    {
        ASSERT_EQ (block.left[i], 0.0f) << i;
        ASSERT_EQ (block.right[i], 0.0f) << i;
    }

    // A MIDI event wakes the engine.
    harness.midi ({ midi_status::controlChange, midi_controller::breath, 10 });
    EXPECT_FALSE (harness.engine().isIdle());
}

TEST (EngineRender, UnmutingAnEffectPartWakesTheEngine)
{
    EngineHarness harness ({ rate, 256 });
    harness.render (256);
    ASSERT_TRUE (harness.engine().isIdle());
    harness.engine().setParameter (5, PartParameterId::mute, 0.0f);
    EXPECT_FALSE (harness.engine().isIdle());
}

TEST (EngineRender, ABlockLargerThanThePreparedSizeRendersLikeTwoSmallerOnes)
{
    ProbeEngine whole (probeSine, 128);
    ProbeEngine pieces (probeSine, 128);
    whole.harness.midiAt (200, { midi_status::controlChange, 7, 90 });
    pieces.harness.midiAt (200, { midi_status::controlChange, 7, 90 });

    const auto big = whole.harness.render (256);
    const auto first = pieces.harness.render (128);
    const auto second = pieces.harness.render (128);
    for (std::size_t i = 0; i < 128; ++i)
    {
        ASSERT_EQ (big.left[i], first.left[i]) << i;
        ASSERT_EQ (big.left[128 + i], second.left[i]) << i;
        ASSERT_EQ (big.right[128 + i], second.right[i]) << i;
    }
}

namespace
{
// The sine patch's first part holding key 69, and element 1 an effect part whose probe says its frames sound
// alike however they are cut.
struct StillEffectEngine
{
    StillEffectEngine() : harness (vantor::harness::makeEngineArchive ({}), { rate, 256 })
    {
        harness.loadPatch (vantor::harness::sinePatch (2).build());
        harness.loadContent();
        harness.prepare (rate, 256);
        installProbe (harness.engine(), 1, probeSineHeld);
        harness.midi ({ midi_status::noteOn, 69, 100 });
        harness.render (256);
        processedCounts().clear();
        ProbeEffect::recordCalls = true;
    }
    ~StillEffectEngine() { ProbeEffect::recordCalls = false; }

    EngineHarness harness;
};

struct TimedEvent
{
    int offset;
    std::uint8_t status, data1, data2;
};

void send (EngineHarness& harness, const TimedEvent& e)
{
    if ((e.status & midi_status::kindMask) == midi_status::channelPressure)
        harness.midiAt (e.offset, { e.status, e.data1 });
    else
        harness.midiAt (e.offset, { e.status, e.data1, e.data2 });
}
} // namespace

// The controllers that reach only the voices (wheel, breath, expression, pressure, bend) cut the voices'
// sub-blocks, but an effect that sounds alike however cut runs once over the block; any other timed event cuts
// its block where it lies.
TEST (EngineRender, ControllersThatReachOnlyTheVoicesLeaveAStillEffectsBlockWhole)
{
    constexpr std::uint8_t cc = midi_status::controlChange;
    struct Case
    {
        const char* name;
        std::vector<TimedEvent> events;
        std::vector<int> processed;
    };
    const std::vector<Case> cases {
        { "wheel, expression and bend", { { 64, cc, 1, 90 }, { 128, cc, 11, 70 }, { 192, 0xE0, 0, 80 } }, { 256 } },
        { "breath and pressure", { { 50, cc, 2, 30 }, { 100, 0xD0, 40, 0 }, { 150, 0xA0, 69, 20 } }, { 256 } },
        { "the wheel, then the volume (a global parameter)", { { 64, cc, 1, 90 }, { 128, cc, 7, 90 } }, { 128, 128 } },
        { "the volume, then the wheel, expression and bend (the run after the volume's cut takes them)",
          { { 64, cc, 7, 90 }, { 128, cc, 1, 90 }, { 160, cc, 11, 70 }, { 192, 0xE0, 0, 80 } },
          { 64, 192 } },
        { "a controller that does nothing", { { 100, cc, 3, 5 } }, { 100, 156 } },
    };
    for (const auto& c : cases)
    {
        StillEffectEngine e;
        for (const auto& event : c.events)
            send (e.harness, event);
        e.harness.render (256);
        EXPECT_EQ (processedCounts(), c.processed) << c.name;
    }
}

// An effect run once over the voices' sub-blocks gives the same bits as the effect run over each of them: the
// same stream of controllers in every block, alone and with a controller that does nothing (and so cuts the
// block) at each of their offsets, through the note's release into silence.
TEST (EngineRender, AStillEffectOverAWholeBlockSoundsAsOverItsSubBlocks)
{
    StillEffectEngine whole, cut;
    std::size_t wholeCalls = 0, cutCalls = 0;
    for (int k = 0; k < 120; ++k)
    {
        const std::uint8_t step = static_cast<std::uint8_t> (k);
        const std::vector<TimedEvent> stream {
            { 40 + k, midi_status::controlChange, 1, step },
            { 128, midi_status::controlChange, 11, static_cast<std::uint8_t> (127 - step) },
            { 250 - k, midi_status::pitchBend, 0, static_cast<std::uint8_t> (32 + step / 2) }
        };
        std::vector<float> blocks[2];
        for (StillEffectEngine* e : { &whole, &cut })
        {
            if (k == 10)
                e->harness.midi ({ midi_status::noteOff, 69, 0 });
            for (const auto& event : stream)
            {
                if (e == &cut)
                    send (e->harness, { event.offset, midi_status::controlChange, 3, 0 });
                send (e->harness, event);
            }
            const std::size_t before = processedCounts().size();
            const auto block = e->harness.render (256);
            (e == &whole ? wholeCalls : cutCalls) += processedCounts().size() - before;
            blocks[e == &cut] = block.left;
            blocks[e == &cut].insert (blocks[e == &cut].end(), block.right.begin(), block.right.end());
        }
        ASSERT_EQ (blocks[0], blocks[1]) << "block " << k;
    }
    EXPECT_LT (wholeCalls, cutCalls);
}

TEST (EngineRender, NothingRendersBeforePrepareAndBlocksAreCleared)
{
    MorrowContent content;
    Morrow engine (&content, 1, 0, nullptr, nullptr);
    std::vector<float> left (64, 0.3f), right (64, 0.3f);
    float* channels[2] = { left.data(), right.data() };
    EXPECT_TRUE (engine.render (channels, 64, 0.0));
    for (float x : left)
        ASSERT_EQ (x, 0.0f);
}

// The global LFOs step once every 32 frames of engine time, whatever sub-blocks the host hands over: after
// the same frames they stand at the same phase at every block size from 1 to 4096 and with sizes that
// change from block to block, so the vibrato's rate and depth do not depend on the host's block size.
TEST (EngineRender, GlobalLfosRunAlikeAtEveryBlockSize)
{
    vantor::harness::PatchImageBuilder patch;
    patch.global (GlobalParameterId::volume, 0.5f).name ("Lfo");
    for (int r = 0; r < 3; ++r)
        patch.part (patch.addPart ("P"), PartParameterId::mute, 0.0f);
    const Bytes image = patch.build();

    constexpr int total = 48000 + 17;
    struct Lfo
    {
        float phase;
        int half;
    };
    const auto lfoAfter = [&] (int block)
    {
        EngineHarness h (vantor::harness::makeEngineArchive ({ image }), EngineHarness::Settings { 48000.0f, 4096 });
        EXPECT_TRUE (h.loadPatch (image));
        installProbe (h.engine(), 1, probeSine); // something sounds: the engine never idles
        std::vector<float> left (4096), right (4096);
        for (int done = 0, index = 0; done < total; ++index)
        {
            const int n = std::min (total - done,
                                    block > 0 ? block : 1 + (int) (((std::uint32_t) index * 2654435761u >> 8) % 4096));
            h.renderInto (left.data(), right.data(), n);
            done += n;
        }
        return Lfo { h.probe().globalLfo (0).phase, h.probe().globalLfo (0).half };
    };

    // One frame at a time steps exactly once every 32 frames; every other block size must do the same.
    const Lfo reference = lfoAfter (1);
    ASSERT_NE (reference.phase, 0.0f) << "the LFO runs";
    for (const int block : { 8, 15, 16, 24, 31, 32, 33, 100, 512, 4096, 0 })
    {
        const Lfo lfo = lfoAfter (block);
        EXPECT_FLOAT_EQ (lfo.phase, reference.phase) << (block > 0 ? std::to_string (block) : "changing") << " frames";
        EXPECT_EQ (lfo.half, reference.half) << (block > 0 ? std::to_string (block) : "changing") << " frames";
    }
}
