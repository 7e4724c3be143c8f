/*
 * Builds patch images in memory, loads them into an engine and checks what the load leaves behind.
 * Bytes from PatchImageBuilder go in through the harness, or straight through the engine's
 * loadPatch where a test needs its return value or a null image. Results are read back as texts,
 * parameters, the last load status and, through MorrowProbe, the parts in use and the content
 * gate. Each test makes its own engine, so they can run in any order; within a test, state is
 * often planted before the load so that a stale or overwritten value shows.
 */
#include "engine/core/PatchLayouts.h"
#include "engine/ProgramType.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine_test;
using vantor::harness::EngineHarness;
using vantor::harness::PatchImageBuilder;

namespace
{
std::string patchText (Morrow& engine, int index)
{
    // Zeroed, so an index for which nothing is written reads as an empty string. At 160 bytes it
    // is longer than the texts stored in these tests, so a shortened result was not cut here.
    char text[160] = {};
    engine.patchTexts().get (index, text, sizeof (text));
    return text;
}

// A patch of three parts: part 1 a sample part, parts 2 and 3 effect parts; volume up.
PatchImageBuilder threePartPatch()
{
    PatchImageBuilder patch;
    patch.name ("Three").text (1, "first").text (2, "second").text (3, "third").text (4, "fourth").label (1, "Knob A");
    patch.global (GlobalParameterId::volume, 0.5f).userValue (77);
    const int a = patch.addPart ("Strings");
    patch.part (a, PartParameterId::elementType, valueFor (2, 15.9f))
        .part (a, PartParameterId::mute, 0.0f)
        .part (a, PartParameterId::outputLevel, 0.6f);
    // These two set nothing but mute, explicitly to 0, because a part counts as muted unless its
    // record says otherwise in the checks on parts 4 to 64 below.
    for (const char* name : { "Chorus", "Reverb" })
    {
        const int r = patch.addPart (name);
        patch.part (r, PartParameterId::mute, 0.0f);
    }
    return patch;
}
} // namespace

TEST (EnginePatch, AnImageSetsTextsGlobalsAndParts)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    ASSERT_TRUE (harness.loadPatch (threePartPatch().build()));

    EXPECT_EQ (engine.rebuildStatus().lastPatchStatus(), PatchImageStatus::ok);
    EXPECT_EQ (patchText (engine, 0), "Three");
    // The four numbered texts do not sit in numeric order: 1 and 2 are at -9 and -10, 3 and 4 at
    // -7 and -8. Labels follow at label number minus 7, so label 1 is at -6 and label 6 at -1.
    // Index 0 is the patch name and positive indexes are part names.
    EXPECT_EQ (patchText (engine, -9), "first");
    EXPECT_EQ (patchText (engine, -10), "second");
    EXPECT_EQ (patchText (engine, -7), "third");
    EXPECT_EQ (patchText (engine, -8), "fourth");
    EXPECT_EQ (patchText (engine, -6), "Knob A");
    EXPECT_EQ (patchText (engine, 1), "Strings");
    EXPECT_EQ (patchText (engine, 3), "Reverb");
    EXPECT_EQ (engine.patchTexts().userValue(), 77);
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::volume), 0.5f);
    // Elements count from 0 and parts from 1, so element 0 belongs to part 1, "Strings".
    EXPECT_EQ (engine.element (0).kind(), MorrowElement::sampleKind);
    EXPECT_FLOAT_EQ (engine.getParameter (1, PartParameterId::outputLevel), 0.6f);
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 3);
    // Loading sets 153 and 154 to 0.5.
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::fineTuneOffset), 0.5f);
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::organSetting), 0.5f);
}

TEST (EnginePatch, PartsBeyondTheRecordsAreMutedAndNameless)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // Part 10 gets a name and is unmuted first; on a fresh engine the loop below could pass
    // without the load having reset anything.
    engine.patchTexts().set (10, "Old");
    engine.setParameter (10, PartParameterId::mute, 0.0f);
    ASSERT_TRUE (harness.loadPatch (threePartPatch().build()));
    for (int p = 4; p <= 64; ++p)
    {
        EXPECT_EQ (engine.getParameter (p, PartParameterId::mute), 1.0f) << p;
        EXPECT_EQ (engine.getParameter (p, PartParameterId::kindItem), 1.0f) << p;
        EXPECT_EQ (patchText (engine, p), "") << p;
    }
    // A part that has a record keeps its own mute value, so the reset must start after the last
    // record rather than cover all parts.
    EXPECT_EQ (engine.getParameter (2, PartParameterId::mute), 0.0f);
}

TEST (EnginePatch, MagicsAndTheFileHeader)
{
    for (const bool header : { false, true })
        for (const char* magic : { "StSS", "SStS" })
        {
            EngineHarness harness ({ 48000.0f, 256 });
            PatchImageBuilder patch = threePartPatch();
            char bytes[5] = {};
            // Five characters are copied: the four of the magic and its terminating zero.
            std::copy (magic, magic + 5, bytes);
            patch.magic (bytes);
            EXPECT_TRUE (harness.loadPatch (patch.build (header))) << magic << header;
            EXPECT_EQ (patchText (harness.engine(), 0), "Three") << magic << header;
        }
}

TEST (EnginePatch, VersionRulesAndFixUps)
{
    struct Case
    {
        std::int32_t version;
        float stored24, expected24, stored84, expected84;
        bool loads;
    };
    // Two separate rules are at work. Value 24 depends on the version: 0.9 becomes 0.5 at
    // 200050507 but stays at 200050508, and a negative version counts as old. Value 84 depends on
    // its size: 0.99 stays while 0.995 and 1.0 become 0.5, on both sides of that version.
    const Case cases[] = {
        { 200050507, 0.9f, 0.5f, 1.0f, 0.5f, true }, // below the fix version: 24 becomes 0.5
        { 200050508, 0.9f, 0.9f, 0.99f, 0.99f, true }, // from it on the stored value stays
        { -5, 0.2f, 0.5f, 0.0f, 0.0f, true },          { 219999999, 0.3f, 0.3f, 0.995f, 0.5f, true },
        { 220000000, 0.3f, 0.0f, 0.0f, 0.0f, false }, // refused
    };
    for (const Case& c : cases)
    {
        EngineHarness harness ({ 48000.0f, 256 });
        PatchImageBuilder patch;
        patch.version (c.version)
            .global (GlobalParameterId::arpeggiatorGate, c.stored24)
            .global (GlobalParameterId::ensembleSize, c.stored84)
            .name ("V");
        const bool loaded = harness.loadPatch (patch.build());
        EXPECT_EQ (loaded, c.loads) << c.version;
        if (! c.loads)
        {
            EXPECT_EQ (harness.engine().rebuildStatus().lastPatchStatus(), PatchImageStatus::unsupportedVersion);
            // A refused image has no values to compare, so the expected numbers in its row are
            // placeholders.
            continue;
        }
        EXPECT_FLOAT_EQ (harness.engine().getParameter (GlobalParameterId::arpeggiatorGate), c.expected24) << c.version;
        EXPECT_FLOAT_EQ (harness.engine().getParameter (GlobalParameterId::ensembleSize), c.expected84) << c.version;
    }
}

TEST (EnginePatch, OutOfRangeGlobalsAreSkipped)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // A value of its own for the skipped global to fall back to: the image's 1.5 must leave 0.25
    // standing.
    engine.setParameter (GlobalParameterId::sendFeed, 0.25f);
    PatchImageBuilder patch;
    patch.global (GlobalParameterId::sendFeed, 1.5f)
        .global (GlobalParameterId::effectOutputBus, std::nanf (""))
        .global (GlobalParameterId::insertsFirst, 1.0f);
    ASSERT_TRUE (harness.loadPatch (patch.build()));
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::sendFeed), 0.25f);
    // The test never sets this one; NaN is skipped and the value the engine already had remains.
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::effectOutputBus), 0.05f);
    // Exactly 1.0 is still in range, so the upper limit is inclusive.
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::insertsFirst), 1.0f);
}

TEST (EnginePatch, RefusedImagesLeaveThePreviousPatchPlaying)
{
    PatchImageBuilder lying = threePartPatch();
    lying.partCountWord (4); // four records promised, three present
    PatchImageBuilder tooMany;
    // No records are added, yet the expected status is badPartCount and not truncatedParts: the
    // count is judged before the records are looked for.
    tooMany.partCountWord (65);
    PatchImageBuilder negative;
    negative.partCountWord (-1);
    PatchImageBuilder special = threePartPatch();
    // 36 is below the general limit of 64 but too many for this program type, so the limit depends
    // on the type stored in the image.
    special.programType (program_type::layeredWithSends).partCountWord (36);
    const Bytes full = threePartPatch().build();

    struct Case
    {
        const char* what;
        Bytes bytes;
        PatchImageStatus status;
    };
    // Each image fails at a different stage. The 4000 bytes of 7 are long enough to get past the
    // length check and fail on the magic, while 600 bytes of a good image have the magic but end
    // too early.
    const Case cases[] = {
        { "empty buffer", {}, PatchImageStatus::tooShort },
        { "three bytes", { 'S', 't', 'S' }, PatchImageStatus::tooShort },
        { "no magic", Bytes (4000, 7), PatchImageStatus::unknownFormat },
        { "header only", Bytes (full.begin(), full.begin() + 600), PatchImageStatus::tooShort },
        { "cut in a record", Bytes (full.begin(), full.end() - 10), PatchImageStatus::truncatedParts },
        { "lying count", lying.build(), PatchImageStatus::truncatedParts },
        { "65 parts", tooMany.build(), PatchImageStatus::badPartCount },
        { "negative count", negative.build(), PatchImageStatus::badPartCount },
        { "36 parts for type 7", special.build(), PatchImageStatus::badPartCount },
    };

    for (const Case& c : cases)
    {
        EngineHarness harness ({ 48000.0f, 256 });
        Morrow& engine = harness.engine();
        ASSERT_TRUE (harness.loadPatch (threePartPatch().build()));
        engine.setParameter (GlobalParameterId::volume, 0.5f);
        // Preparing again after the volume is set starts the master level at its target. Otherwise
        // a glide could make the two renders differ with no fault in the load.
        harness.prepare (48000.0f, 256);
        installProbe (engine, 1, probeAddOne);
        const auto before = harness.render (64);

        const MorrowPatchImage image (c.bytes.data(), c.bytes.size());
        // The lowest bit of the result means success. Passing true asks for the content gate to be
        // closed, and the check for -1 below shows that a refused load leaves it open.
        EXPECT_EQ (engine.loadPatch (&image, true) & 1, 0) << c.what;
        EXPECT_EQ (engine.rebuildStatus().lastPatchStatus(), c.status) << c.what;
        EXPECT_EQ (patchText (engine, 0), "Three") << c.what;
        EXPECT_EQ (MorrowProbe (engine).contentGate(), -1) << c.what;
        const auto after = harness.render (64);
        EXPECT_FLOAT_EQ (after.left[63], before.left[63]) << c.what;
    }
}

TEST (EnginePatch, TheSpecialLayoutPlacesRecordsByItsTable)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    PatchImageBuilder patch;
    patch.programType (program_type::layeredWithSends);
    for (int r = 0; r < patch_layouts::type7Count; ++r)
    {
        const int record = patch.addPart ("R" + std::to_string (r));
        // Sixty-fourths are exact in a float and differ for each record, so two records placed in
        // each other's parts would be noticed.
        patch.part (record, PartParameterId::outputLevel, static_cast<float> (r) / 64.0f);
    }
    ASSERT_TRUE (harness.loadPatch (patch.build()));
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 52);
    for (int r = 0; r < patch_layouts::type7Count; ++r)
    {
        const int p = patch_layouts::type7Parts[r];
        EXPECT_EQ (patchText (engine, p), "R" + std::to_string (r)) << p;
        EXPECT_FLOAT_EQ (engine.getParameter (p, PartParameterId::outputLevel), static_cast<float> (r) / 64.0f) << p;
    }
    // Records count from 0. Record 23 lands on part 51 for type 16 but on 53 for type 7, and a
    // record past the end of the table gives 0, which is no part number.
    EXPECT_EQ (patch_layouts::partNumberOfRecord (16, 23), 51);
    EXPECT_EQ (patch_layouts::partNumberOfRecord (7, 23), 53);
    EXPECT_EQ (patch_layouts::partNumberOfRecord (7, 35), 0);
}

TEST (EnginePatch, TheEmptyPatchClearsTextsAndStillSucceeds)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    ASSERT_TRUE (harness.loadPatch (threePartPatch().build()));
    // A null image stands for the empty patch and reports success, unlike an empty buffer, which
    // is refused as too short. The earlier load gives it texts and parts to clear.
    EXPECT_EQ (engine.loadPatch (nullptr, false) & 1, 1);
    EXPECT_EQ (patchText (engine, 0), "");
    EXPECT_EQ (patchText (engine, -9), "");
    EXPECT_EQ (patchText (engine, -6), "");
    EXPECT_EQ (engine.patchTexts().userValue(), 0);
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 0);
}

TEST (EnginePatch, ClosingTheContentGateHoldsNotesUntilTicksOpenIt)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    ASSERT_TRUE (harness.loadPatch (threePartPatch().build(), true));
    EXPECT_EQ (MorrowProbe (engine).contentGate(), 3);
    harness.tick();
    EXPECT_EQ (MorrowProbe (engine).contentGate(), 2);
    harness.tick();
    harness.tick();
    // Three ticks open the gate: it goes from 3 to 2 on the first and rests at -1, not 0, after
    // the third.
    EXPECT_EQ (MorrowProbe (engine).contentGate(), -1);
}

TEST (EnginePatch, PatchesFromTheArchiveLoadAsTheProcessorLoadsThem)
{
    const Bytes image = threePartPatch().build (true);
    EngineHarness harness (vantor::harness::makeEngineArchive ({ image }), { 48000.0f, 256 });
    auto item = harness.content().extractItem (contentKindPatch, 0, 0);
    ASSERT_NE (item, nullptr);
    const MorrowPatchImage view (item->data(), item->size());
    EXPECT_EQ (harness.engine().loadPatch (&view, false) & 1, 1);
    EXPECT_EQ (patchText (harness.engine(), 0), "Three");
}

TEST (EnginePatch, TextsStayWithinTheirFields)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    const std::string longName (100, 'x');
    engine.patchTexts().set (0, longName.c_str());
    // Names keep 31 characters, whether set directly or loaded from an image; labels keep 15, as
    // the end of this test shows.
    EXPECT_EQ (patchText (engine, 0), std::string (31, 'x'));
    engine.patchTexts().set (64, "Last");
    EXPECT_EQ (patchText (engine, 64), "Last");
    // 64 is the last part name. A write to 65 is ignored and reading it gives an empty text.
    engine.patchTexts().set (65, "Nowhere");
    EXPECT_EQ (patchText (engine, 65), "");
    engine.patchTexts().set (-1, nullptr);
    EXPECT_EQ (patchText (engine, -1), "");

    PatchImageBuilder patch;
    patch.name (std::string (40, 'n')).label (6, std::string (20, 'l'));
    ASSERT_TRUE (harness.loadPatch (patch.build()));
    EXPECT_EQ (patchText (engine, 0), std::string (31, 'n'));
    EXPECT_EQ (patchText (engine, -1), std::string (15, 'l'));
}

TEST (EnginePatch, EffectsMadeBeforeTheEngineHasARateAreSizedOnceAtThatRate)
{
    // A plug-in loads its first patch before the host gives it a rate: its effects were sized for a stand-in
    // rate (their lines allocated and cleared) and then again for the host's.
    Morrow engine (nullptr, 1, 0, nullptr, nullptr);
    installProbe (engine, 1, probeAddOne);
    const auto* early = dynamic_cast<const ProbeEffect*> (engine.element (1).insertEffect());
    ASSERT_NE (early, nullptr);
    // Without a sample rate the effect exists but has not been sized at all.
    EXPECT_TRUE (early->sizedRates().empty());

    engine.setSampleRate (rate, block);
    // Comparing the whole list proves one sizing, not just a correct last one. The pointer taken
    // earlier is used again, so setSampleRate has to keep the effect object and not replace it.
    EXPECT_EQ (early->sizedRates(), std::vector<float> { rate });

    // Made once the rate is there: sized at once.
    installProbe (engine, 2, probeDouble);
    const auto* later = dynamic_cast<const ProbeEffect*> (engine.element (2).insertEffect());
    ASSERT_NE (later, nullptr);
    EXPECT_EQ (later->sizedRates(), std::vector<float> { rate });
}
