// The voice path (start, render, release) makes no allocation. This binary replaces the C library's
// allocation functions to count them (tests/support/AudioThreadCalls), so it runs apart from the other voice
// tests; a sanitizer build, whose own replacements come first, skips the counts.
#include "content/writer/BankWriter.h"
#include "engine/PartDispatchId.h"
#include "engine/ContentItemKey.h"
#include "tests/engine/voices/VoiceTestSupport.h"
#include "tests/support/AudioThreadCalls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voice_test;
using vantor::test::AllocationCounter;
using vantor::test::audioThreadCallsAreCounted;

// The counter the tests below rely on sees an allocation of the test's own code.
TEST (VoicePath, TheAllocationCounterSeesAnAllocation)
{
    if (! audioThreadCallsAreCounted())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";
    // Static and volatile, so that the compiler has to carry out the store and cannot drop the new
    // and delete as a pair without effect.
    static std::vector<int>* volatile kept = nullptr;
    std::int64_t seen = 0;
    {
        AllocationCounter counter;
        kept = new std::vector<int> (100);
        // Read at once into a plain variable, so that neither the delete nor the work of EXPECT_EQ
        // falls into the counted stretch.
        seen = counter.count();
    }
    delete kept;
    EXPECT_EQ (seen, 2); // the vector and its elements
}

// One rig plays two notes: first a looped stereo 16-bit item with clipper, EQ and a modulation
// slot through to its release, then a compressed item. Preparation stays outside the counters,
// since loading items and setting zones may allocate.
TEST (VoicePath, StartAndRenderAllocateNothing)
{
    if (! audioThreadCallsAreCounted())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";
    VoiceRig rig (44100.0f);
    const int a = rig.addSample (makeSampleInt16 (2, 44100, sineInt16 (5000, 0.01, 0.5, 2)));
    const int b = rig.addSample (compressedItem (3000));
    // The loop of 1000 frames keeps the note going: 50 blocks of 512 are 25600 frames, far more
    // than the 5000 in the item.
    rig.setZones ({ zone (a, 60, 5000, 1000) });
    rig.set (PartParameterId::clipOn, 1.0f); // clipper
    rig.set (PartParameterId::eq1On, 1.0f); // EQ 1
    rig.set (partModSlotId (0, PartModField::source), 25.5f / 71.9f); // a slot: LFO 3 ...
    rig.set (partModSlotId (0, PartModField::destination), 3.5f / 15.9f); // ... to the cutoff
    rig.set (partModSlotId (0, PartModField::modifier), 43.5f / 71.9f); // through S+H
    // Reused for each block and not cleared. The voices keep adding to it, which does no harm as
    // its content is not looked at.
    std::vector<float> bus (2 * 512, 0.0f);
    {
        AllocationCounter counter;
        ASSERT_TRUE (rig.play (60, 100));
        for (int i = 0; i < 50; ++i)
            rig.voice.render (bus.data(), 512);
        // The released key is noted before release is called, and one more block then runs so that
        // the release stage is counted too.
        rig.voice.bookkeeping.releasedKey = 60;
        rig.voice.release();
        rig.voice.render (bus.data(), 512);
        EXPECT_EQ (counter.count(), 0);
    }
    // Changed between the two counters, so that the new zone list is not charged to the voice.
    rig.setZones ({ zone (b, 60, 3000) });
    {
        AllocationCounter counter;
        ASSERT_TRUE (rig.play (64, 80));
        for (int i = 0; i < 20; ++i)
            rig.voice.render (bus.data(), 512);
        EXPECT_EQ (counter.count(), 0);
    }
}

TEST (VoicePath, SynthesisingKindsAllocateNothing)
{
    if (! audioThreadCallsAreCounted())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";
    // The content is as small as the kinds allow the test to be: one constant wave, and twelve
    // wheels of 64 equal samples. What they sound like does not matter here.
    BankWriter tables (contentKindWavetable);
    tables.addItem ("Table", "", makeWavetable ({ std::vector<float> (2048, 0.25f) }));
    BankWriter organs (contentKindDrawbar);
    organs.addItem (
        "Wheels", "",
        makeToneWheelTable (0.0f, std::vector<std::vector<std::int16_t>> (12, std::vector<std::int16_t> (64, 1000))));
    // The numbers 20 and 21 are the ones the cases below select through kindBank; bank 0 marks the
    // FM case, which loads no item.
    const VoiceRig::Entries entries = { { BankWriter::entryName ("Banks", 20, "Tables"), tables.build() },
                                        { BankWriter::entryName ("Banks", 21, "Organs"), organs.build() } };
    struct Case
    {
        int partKind;
        int bank;
    };
    for (const Case c : { Case { MorrowElement::fmKind, 0 }, Case { MorrowElement::wavetableKind, 20 },
                          Case { MorrowElement::drawbarKind, 21 } })
    {
        SCOPED_TRACE (c.partKind);
        VoiceRig rig (44100.0f, 0, entries);
        rig.set (PartParameterId::elementType, (static_cast<float> (c.partKind) + 0.5f) / 15.9f);
        rig.set (PartParameterId::clipOn, 1.0f); // clipper
        rig.set (PartParameterId::eq1On, 1.0f); // EQ 1
        if (c.bank != 0)
        {
            rig.set (PartParameterId::kindBank, (static_cast<float> (c.bank) + 0.5f) / 128.9f);
            rig.set (PartParameterId::kindItem, 0.5f / 128.9f);
            // The item is loaded before the counter exists, so this test covers playing it and not
            // loading it.
            ASSERT_TRUE (rig.loadWaveItem());
        }
        if (c.partKind == MorrowElement::wavetableKind)
            rig.set (storedIdOf (PartDispatchId::oscillatorCount), 5.5f / 5.9f); // nine oscillators
        std::vector<float> bus (2 * 512, 0.0f);
        // Created after the rig, its settings and the bus, and alive through start, render and
        // release.
        AllocationCounter counter;
        ASSERT_TRUE (rig.play (60, 100));
        for (int i = 0; i < 20; ++i)
            rig.voice.render (bus.data(), 512);
        rig.voice.bookkeeping.releasedKey = 60;
        rig.voice.release();
        rig.voice.render (bus.data(), 512);
        EXPECT_EQ (counter.count(), 0);
    }
}
