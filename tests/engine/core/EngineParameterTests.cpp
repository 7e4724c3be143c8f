/*
 * Drives a prepared engine through its parameter interface and checks what comes back: value
 * texts, defaults, stored values, controller mapping, part searches, tuning names, tempo and LFO
 * restarts. Each test builds its own EngineHarness, changes parameters or sends MIDI through it,
 * then reads the result from the engine's public calls or, for internal state, through
 * MorrowProbe. Part 0 addresses the global parameters and element n is part n + 1, so the two
 * numberings differ by one throughout. Choice parameters are read as int (scale x value), and
 * valueFor (choice, scale) supplies a value that lands on the wanted choice.
 */
#include "engine/MidiMessageNames.h"
#include "engine/ProgramType.h"
#include "engine/core/BendRangeMode.h"
#include "engine/core/GlobalLfoMode.h"
#include "engine/core/GlobalParameterTables.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine_test;
using vantor::harness::EngineHarness;

namespace
{
using G = GlobalParameterId;

// Field k of arpeggiator step j.
constexpr G stepField (int step, int field)
{
    // Steps lie one after another, five ids each. Step 5, field 3 is the first id + 28; step 15,
    // field 4 is the first id + 79, the highest one used here. Changing the number of fields per
    // step means changing the factor 5 as well.
    return static_cast<G> (toInt (G::arpeggiatorStepFirst) + 5 * step + field);
}
// An id outside the engine's global parameters.
constexpr G unusedId (int id)
{
    return static_cast<G> (id);
}

// Formats a value that is passed in, without storing it, so one const engine can serve a whole
// table of values. A value of -1 asks for the text of the stored value instead.
std::string globalText (const Morrow& engine, G id, float value)
{
    // Zero-filled, so a call that writes nothing yields an empty string rather than stray bytes.
    char text[64] = {};
    engine.getParameterText (0, toInt (id), text, sizeof (text), value);
    // The return copies up to the first null into a std::string. That also makes EXPECT_EQ against
    // a const char* compare characters, where two char pointers would be compared by address.
    return text;
}

// One expectation: the text that a given value of a given parameter must produce.
struct TextRow
{
    G id;
    float value;
    const char* text;
};
} // namespace

// Every row is formatted against the defaults left by preparing the engine, since nothing is set
// in this test. That matters for texts that depend on other stored values, such as LFO 2's rate:
// its waveform defaults to 0.28, int (15.9 x 0.28) = 4, so the rate shows Hertz and not "-".
TEST (EngineParameters, GlobalValueTexts)
{
    EngineHarness harness ({ 48000.0f, 256 });
    const Morrow& engine = harness.engine();
    // Rows favour the ends of a range and the points where a text switches. Bend range 0.15 gives
    // int (15.9 x 0.15) = 2 and the text "2", yet the top choice, 15, reads "24", so choice and
    // text are not the same number. An empty text, a single space and "-" are three different
    // results and must stay distinct. Neutral points are not always at 0.5: dynamics reads "+0.00"
    // at 0.375.
    const TextRow rows[] = {
        { G::engineMute, 0.6f, "MUTE" },
        { G::engineMute, 0.4f, "-" },
        { G::qualityMode, 0.5f, "Default" },
        { G::storedSwitch, 0.7f, "ON" },
        { G::portamentoMode, 0.4f, "Default" },
        { G::portamentoMode, 1.0f, "On" },
        { G::arpeggiatorOn, 0.2f, "OFF" },
        { G::arpeggiatorMode, 0.0f, "Up" },
        { G::arpeggiatorMode, valueFor (8, 15.9f), "Elem Seq" },
        { G::arpeggiatorMode, valueFor (11, 15.9f), " " },
        { G::arpeggiatorOctaves, 1.0f, "4" },
        { G::arpeggiatorSteps, 0.0f, "Default" },
        { G::arpeggiatorSteps, 1.0f, "16" },
        { G::arpeggiatorStart, 0.2f, "Each Note" },
        { G::arpeggiatorStart, 0.9f, "" },
        { G::arpeggiatorRate, 0.0f, "8/4" },
        { G::arpeggiatorRate, 1.0f, "1/64" },
        { G::arpeggiatorSwing, 0.0f, "50.00 %" },
        { G::phraseBank, 0.3f, " " },
        { G::arpeggiatorTranspose, 0.5f, "+0" },
        { G::arpeggiatorTranspose, 0.0f, "-24" },
        { G::arpeggiatorSplitNote, valueFor (60, 128.9f), "C3" },
        { G::arpeggiatorSpare1, 0.25f, "25 %" },
        { G::arpeggiatorKey, 0.0f, "OFF" },
        { G::arpeggiatorKey, valueFor (7, 23.9f), "C" },
        { G::keyScalingLow, valueFor (60, 127.9f), "C3" },
        { G::keyScalingFade, 1.0f, "127" },
        { G::velocityScalingHigh, 1.0f, "127" },
        { G::transpose, 1.0f, "+36" },
        { G::transpose, 0.0f, "-36" },
        { G::fineTune, 0.5f, "+0.0" },
        { G::fineTune, 1.0f, "+100.0" },
        { G::globalMono, 0.6f, "Mono" },
        { G::globalMono, 0.4f, "Poly" },
        { G::polyphony, 0.0f, "1" },
        { G::polyphony, 1.0f, "96" },
        { G::masterLevel, 0.0f, "-oo" },
        { G::sendFeed, 0.5f, "-6.0 dB" },
        { G::effectOutputBus, 0.0f, "OFF" },
        { G::effectOutputBus, 0.05f, "1" },
        { G::insertsFirst, 1.0f, "Inserts First" },
        { G::insertsFirst, 0.0f, "Inserts Last" },
        { G::volume, 1.0f, "+6.0 dB" },
        { G::programType, 0.25f, "25 %" },
        { G::sustainCatch, 0.5f, "OFF" },
        { G::lfoRateBlend, 0.18f, "1 - -" },
        { G::lfoRateBlend, 1.0f, "1 2 3" },
        { G::dynamics, 0.375f, "+0.00" },
        { G::ensembleModel, 0.6f, "Model 2" },
        { G::ensembleModel, 0.2f, "Model 1" },
        { G::bendRangeUp, 0.15f, "2" },
        { G::bendRangeUp, 0.0f, "0" },
        { G::bendRangeUp, valueFor (toInt (BendRangeMode::semitoneSteps), 15.9f), "12 Q" },
        { G::bendRangeDown, valueFor (toInt (BendRangeMode::harmonic), 15.9f), "Harm" },
        { G::bendRangeDown, 1.0f, "24" },
        { G::ensembleHold, 0.5f, "Sustain" },
        { G::tuning2BaseKey, 0.5f, "C3" },
        { G::tuning1Depth, 0.75f, "+100.0 %" },
        { G::tuning1Depth, 0.5f, "+0.0 %" },
        { G::ensembleSize, 1.0f, "XXL" },
        { G::lfo1Waveform, 0.16f, "Sine" },
        { G::lfo1Waveform, 0.0f, "OFF" },
        { G::lfo1Waveform, valueFor (11, 15.9f), "OFF" },
        { G::lfo1Mode, 1.0f, "Tempo + Beat" },
        { G::lfo1Rate, 0.5f, "1.00 Hz" },
        { G::lfo1Phase, 0.95f, "Random" },
        { G::lfo1Phase, 0.5f, "200 deg" },
        { G::lfo2Rate, 1.0f, "30.00 Hz" },
        { G::assignable3, 0.5f, "50 %" },
        { G::storedNumber, 0.0f, "-" },
        { G::storedNumber, 1.0f, "64" },
        { G::storedOnOff, 0.7f, "ON" },
        { G::storedNote, 1.0f, "OFF" },
        { G::storedNote, valueFor (60, 128.9f), "C3" },
        { G::partVoiceMode, 0.5f, "50 %" },
        { stepField (0, 0), 0.5f, "+0" },
        { stepField (0, 1), 0.5f, "100 %" },
        { stepField (0, 2), 0.3f, "30 %" },
        { stepField (0, 3), 0.5f, "+0" },
        { stepField (0, 4), 1.0f, "+100" },
        { unusedId (252), 0.5f, "-" },
        { unusedId (-1), 0.5f, "-" },
    };
    // The id and value are added to the message because the loop reports the same source line for
    // every failing row.
    for (const auto& row : rows)
        EXPECT_EQ (globalText (engine, row.id, row.value), row.text) << "id " << toInt (row.id) << " value " << row.value;
}

TEST (EngineParameters, TextsThatDependOnOtherValues)
{
    // The engine is not const here: each check first stores one parameter and then asks for a text
    // that depends on it.
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();

    // A tempo-synced LFO shows its division; LFO 2's rate shows "-" while its waveform is below 2.
    engine.setParameter (GlobalParameterId::lfo1Mode, valueFor (toInt (GlobalLfoMode::tempoAndNote), 4.9f));
    EXPECT_EQ (globalText (engine, G::lfo1Rate, 1.0f), "1/64");
    engine.setParameter (GlobalParameterId::lfo2Waveform, 0.0f);
    // The same request, LFO 2's rate at 1.0, gives "30.00 Hz" with the default waveform, so the
    // "-" can only come from the stored waveform.
    EXPECT_EQ (globalText (engine, G::lfo2Rate, 1.0f), "-");

    // The step text follows the arpeggiator mode.
    engine.setParameter (GlobalParameterId::arpeggiatorMode, valueFor (8, 15.9f));
    // Mode 8 is "Elem Seq". With the default mode the same field and value read "+0".
    EXPECT_EQ (globalText (engine, stepField (0, 0), 0.5f), "8");

    // Sustain catch shows a percent text once a catch is stored.
    engine.setParameter (GlobalParameterId::sustainCatch, 0.5f);
    // The passed value is 0.5 in both cases: it reads "OFF" until a catch is stored and "50 %"
    // afterwards, so the text looks at the stored value as well as the passed one.
    EXPECT_EQ (globalText (engine, G::sustainCatch, 0.5f), "50 %");

    // Value -1 shows the stored value.
    engine.setParameter (GlobalParameterId::transpose, 1.0f);
    EXPECT_EQ (globalText (engine, G::transpose, -1.0f), "+36");
}

// Checks the defaults twice over: as stored values read back by getParameter, and as the working
// state derived from them, read through the probe.
TEST (EngineParameters, DefaultsAreStoredAndAppliedByPrepare)
{
    EngineHarness harness ({ 48000.0f, 256 });
    const Morrow& engine = harness.engine();
    const std::pair<G, float> defaults[] = { { G::engineMute, 0.0f },
                                             { G::qualityMode, 0.5f },
                                             { G::portamentoMode, 0.4f },
                                             { G::arpeggiatorRate, 0.8f },
                                             { G::arpeggiatorSplitNote, 0.415f },
                                             { G::keyScalingHigh, 1.0f },
                                             { G::masterLevel, 0.7071f },
                                             { G::effectOutputBus, 0.05f },
                                             { G::sendLevel1, 0.70711f },
                                             { G::volume, 0.0f },
                                             { G::lfoRateBlend, 0.18f },
                                             { G::lfo1Waveform, 0.16f },
                                             { G::lfo2Waveform, 0.28f },
                                             { G::quickEditScale4, 0.55f },
                                             { G::controller5Value, 0.5f },
                                             { G::storedNote, 1.0f },
                                             { G::organSetting, 0.5f },
                                             { stepField (5, 3), 0.5f },
                                             { stepField (15, 4), 0.5f } };
    // Compared with a float tolerance, as the values are decimal fractions such as 0.7071 that a
    // float holds only approximately.
    for (const auto& [id, value] : defaults)
        EXPECT_FLOAT_EQ (engine.getParameter (id), value) << toInt (id);
    // An id without a parameter reads as 0 and not as an error.
    EXPECT_EQ (engine.getParameter (0, 252), 0.0f);
    EXPECT_EQ (MorrowProbe (engine).polyphony(), 48); // 1 + int(95.9 x 0.5)
    // masterLevel itself defaults to 0.7071, so the target of 0 shows that volume scales the
    // result: the engine is silent until volume is raised.
    EXPECT_EQ (MorrowProbe (engine).masterLevelTarget(), 0.0f); // volume (67) defaults to 0
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 52);
}

// Values come in cleaned (see UnitValue.h): the engine stores them as they are, the ends included.
TEST (EngineParameters, ValuesAreStoredAsTheyComeAndIdsOutsideTheModelChangeNothing)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // Each value differs from the one before it, so a write that was dropped would leave the
    // previous value and fail. The comparison is exact: 0 must come back as 0, unlike a controller
    // value of 0, which reaches its parameter as 1e-8.
    for (const float value : { 1.0f, 0.0f, 0.25f })
    {
        engine.setParameter (GlobalParameterId::sendFeed, value);
        EXPECT_EQ (engine.getParameter (GlobalParameterId::sendFeed), value);
        engine.setParameter (3, PartParameterId::outputLevel, value);
        EXPECT_EQ (engine.getParameter (3, PartParameterId::outputLevel), value);
    }
    // Ids and parts outside the model change nothing.
    engine.setParameter (0, 253, 0.3f);
    EXPECT_EQ (engine.getParameter (0, 253), 0.0f);
    engine.setParameter (65, PartParameterId::knob2Destination1, 0.3f);
    engine.setParameter (-1, 10, 0.3f);
    EXPECT_EQ (engine.getParameter (65, PartParameterId::knob2Destination1), 0.0f);
}

TEST (EngineParameters, TransposeAndPolyphony)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    engine.setParameter (GlobalParameterId::transpose, 1.0f);
    EXPECT_EQ (MorrowProbe (engine).transpose(), 36);
    engine.setParameter (GlobalParameterId::transpose, 0.0f);
    EXPECT_EQ (MorrowProbe (engine).transpose(), -36);
    // Polyphony is 1 + int (95.9 x value), so it runs from 1 to 96 and cannot reach 0.
    engine.setParameter (GlobalParameterId::polyphony, 0.0f);
    EXPECT_EQ (MorrowProbe (engine).polyphony(), 1);
    engine.setParameter (GlobalParameterId::polyphony, 1.0f);
    EXPECT_EQ (MorrowProbe (engine).polyphony(), 96);
}

TEST (EngineParameters, ProgramTypeFifteenBecomesTheOverrideType)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // The override is in place before the program type parameter selects it, so the type can be
    // resolved when the parameter is set.
    engine.setOverrideProgramType (102);
    engine.setParameter (GlobalParameterId::programType, valueFor (program_type::useOverride, 20.9f));
    EXPECT_EQ (MorrowProbe (engine).programType(), program_type::instrument);
    // The elements must receive the resolved type, not the useOverride choice; element 7 stands
    // for them here.
    EXPECT_EQ (engine.element (7).getProgramType(), program_type::instrument);
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 52);

    engine.setParameter (GlobalParameterId::programType, valueFor (program_type::layered, 20.9f));
    EXPECT_EQ (MorrowProbe (engine).programType(), 16);
    // The number of parts in use follows the program type: 52 before, 50 for the layered type.
    EXPECT_EQ (MorrowProbe (engine).partsInUse(), 50);
}

TEST (EngineParameters, ProgramTypeResetsTheControllerMapLayout)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // An entry packs its target as part x 256 + parameter, with -1 for an unmapped controller.
    // Controller 7 holds 67, which is part 0, parameter 67: the global volume.
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (7), 67);
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (20), -1);

    engine.setParameter (GlobalParameterId::programType, valueFor (1, 20.9f));
    // 1 x 256 + 21 = 277, that is part 1, parameter 21.
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (20), 1 * 256 + 21);
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (16), 14);

    engine.setParameter (GlobalParameterId::programType, valueFor (program_type::bendSwitch, 20.9f));
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (20), 1 * 256 + 33);
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (16), 1 * 256 + 29);
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (31), 2 * 256 + 25);

    engine.setParameter (GlobalParameterId::programType, valueFor (4, 20.9f));
    // Controller 20 was mapped by both earlier types and is unmapped again here, so a type change
    // replaces the layout instead of adding to what the previous type left.
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (20), -1);
    EXPECT_EQ (MorrowProbe (engine).controllerMapEntry (77), 1 * 256 + 176);
}

TEST (EngineParameters, MappedControllersSetTheirParameters)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    harness.midi ({ midi_status::controlChange, 91, 127 }); // send level 1
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::sendLevel1), 1.0f);
    harness.midi ({ midi_status::controlChange, 5, 0 }); // global 148
    // A controller value of 0 arrives as 1e-8 and not as a true 0. EXPECT_FLOAT_EQ allows only a
    // few units in the last place, so an exact 0 would fail here.
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::controller5Value), 1e-8f);
}

TEST (EngineParameters, MidiDataBytesAreMaskedAndBrokenMessagesIgnored)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // 7 + 128 is 0x87, and keeping the low seven bits gives 7 again; 0xFF becomes 127, which maps
    // to 1.0. Volume defaults to 0, so the 1.0 must come from this message.
    harness.midi ({ midi_status::controlChange, 7 + 128, 0xFF }); // controller 7, value 127 after masking
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::volume), 1.0f);
    // Send level 1 is still at its default of 0.70711, so an unchanged value proves the message
    // was dropped.
    harness.midi ({ midi_status::controlChange, 91 }); // truncated: ignored
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::sendLevel1), 0.70711f);
    // Read as a continuation of the last control change, these bytes would set send level 1 to 0.
    harness.midi ({ 91, 0 }); // running status: ignored
    EXPECT_FLOAT_EQ (engine.getParameter (GlobalParameterId::sendLevel1), 0.70711f);
    // This message and the next have no expectation of their own: the engine only has to get
    // through them.
    harness.midi ({ 0x70, 0 }); // a prefix without a message
    harness.midi ({ 0xF8 }); // system messages are ignored
}

// Searches take a part type and an effect, answer with a part number or -1, and use the last
// argument to say whether muted parts count. Probes go in by element number, so element 3 is found
// as part 4.
TEST (EngineParameters, PartSearchFollowsTheWalk)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    installProbe (engine, 3, probeSine);
    installProbe (engine, 5, probeDouble);
    installProbe (engine, 9, probeSine);
    engine.setParameter (10, PartParameterId::mute, 1.0f); // element 9 muted

    EXPECT_EQ (engine.partFinder().findFirst (0, probeSine, false), 4);
    // Element 9 holds the same effect but is muted, so the last match is still part 4; counting
    // muted parts, as in the next check, moves it to part 10.
    EXPECT_EQ (engine.partFinder().findLast (0, probeSine, false), 4);
    EXPECT_EQ (engine.partFinder().findLast (0, probeSine, true), 10);
    EXPECT_EQ (engine.partFinder().findFirst (0, probeDouble, false), 6);
    EXPECT_EQ (engine.partFinder().findFirst (0, 81, false), -1);
    // No part is of type 2 yet, so even a search that counts muted parts finds nothing. The loop
    // below creates three.
    EXPECT_EQ (engine.partFinder().findFirst (2, 0, true), -1);

    // Elements 11, 12 and 13 become sample parts: from the end, n = 0 is the last.
    for (int p : { 12, 13, 14 })
    {
        // int (15.9 x value) = 2 selects the sample type. Unmuting as well is needed because the
        // searches that follow leave muted parts out.
        engine.setParameter (p, PartParameterId::elementType, valueFor (2, 15.9f));
        engine.setParameter (p, PartParameterId::mute, 0.0f);
    }
    EXPECT_EQ (engine.partFinder().findFromEnd (2, 0, false), 14);
    EXPECT_EQ (engine.partFinder().findFromEnd (2, 2, false), 12);
    // Three sample parts give n = 0, 1 and 2 for parts 14, 13 and 12; n = 3 runs past the first
    // one and gives -1 instead of wrapping or stopping at part 12.
    EXPECT_EQ (engine.partFinder().findFromEnd (2, 3, false), -1);
    EXPECT_EQ (engine.partFinder().findLast (2, 0, false), 14);

    // With the special layout of program type 7 elements 6-9 are not walked.
    engine.setParameter (GlobalParameterId::programType, valueFor (program_type::layeredWithSends, 20.9f));
    // Element 5 sits just before the skipped range and must still be found.
    EXPECT_EQ (engine.partFinder().findFirst (0, probeDouble, false), 6);
    engine.setParameter (8, PartParameterId::elementType, 0.0f);
    installProbe (engine, 7, probeAddOne);
    // Element 7 is part 8, inside the skipped range. Muted parts are counted here, so the -1 comes
    // from the layout and not from a mute.
    EXPECT_EQ (engine.partFinder().findFirst (0, probeAddOne, true), -1);
}

// An assignable writes its value into the knob of each part whose source points to it. Part 3 is
// given that source before the assignable moves, and part 4 serves as the control.
TEST (EngineParameters, AssignablesDriveTheKnobsOfAssignedParts)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    // Element 2: assign-A slot 1 ("1.  Source" = int(7.9 v) = 1), knob 1 bends cutoff (106).
    engine.setParameter (3, PartParameterId::assignSourceA, valueFor (1, 7.9f));
    engine.setParameter (GlobalParameterId::assignable1, 0.25f);
    EXPECT_FLOAT_EQ (engine.getParameter (3, PartParameterId::knob1), 0.25f);
    EXPECT_FLOAT_EQ (engine.getParameter (4, PartParameterId::knob1), 0.5f); // not assigned

    char name[32];
    // No text is set for this index, and the answer is the word "error" rather than an empty name.
    engine.patchTexts().assignableName (13, name, sizeof (name));
    EXPECT_STREQ (name, "error");
    engine.patchTexts().set (-6, "Brightness");
    engine.patchTexts().assignableName (14, name, sizeof (name));
    EXPECT_STREQ (name, "Brightness");
}

TEST (EngineParameters, TuningTablesNameTheirItems)
{
    // The only harness built on an archive, which is where the bank and item names come from.
    EngineHarness harness (vantor::harness::makeEngineArchive ({}), { 48000.0f, 256 });
    Morrow& engine = harness.engine();
    engine.setParameter (GlobalParameterId::tuning1Bank, 0.0f);
    engine.setParameter (GlobalParameterId::tuning1Item, 0.0f);
    EXPECT_EQ (globalText (engine, G::tuning1Bank, 0.3f), "000Scales"); // a bank is named from its number on
    EXPECT_EQ (globalText (engine, G::tuning1Item, 0.3f), "Just");
    // Tuning 2 gets no bank or item in this test, and its item text is empty.
    EXPECT_EQ (globalText (engine, G::tuning2Item, 0.0f), "");
}

TEST (EngineParameters, TempoGuardKeepsThePreviousTempo)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    EXPECT_EQ (MorrowProbe (engine).tempo(), 120.0);
    // Covers both sides of the accepted range and the values that are not finite. NaN needs its
    // own case because every ordered comparison with it is false, so a guard that only rejects
    // "too low" or "too high" would let it through.
    for (const double bad : { 0.0, -10.0, 1000.0, std::nan (""), std::numeric_limits<double>::infinity() })
    {
        engine.setTempo (bad, 0.001, 4.0, 0.0, 0.0, 0);
        EXPECT_EQ (MorrowProbe (engine).tempo(), 120.0) << bad;
    }
    // 999 is accepted while 1000 above is not, which places the upper limit between them. The
    // second argument is beats per sample: tempo / (sample rate x 60).
    engine.setTempo (999.0, 999.0 / (48000.0 * 60.0), 4.0, 0.0, 0.0, 0);
    EXPECT_EQ (MorrowProbe (engine).tempo(), 999.0);
    EXPECT_FLOAT_EQ (MorrowProbe (engine).sharedState().bpm, 999.0f);
    // The ratio is 120 / tempo, so it falls as the tempo rises: about 0.12 at 999.
    EXPECT_FLOAT_EQ (MorrowProbe (engine).sharedState().beatRatio, 120.0f / 999.0f);
    // A bad beats-per-sample word is recomputed from the tempo.
    engine.setTempo (60.0, std::nan (""), 4.0, 0.0, 0.0, 0);
    // 60 / (48000 x 60) = 1 / 48000, one beat per second spread over the samples of that second.
    EXPECT_FLOAT_EQ (MorrowProbe (engine).sharedState().beatsPerSample, static_cast<float> (60.0 / (48000.0 * 60.0)));
}

TEST (EngineParameters, SampleRateReachesEveryPartsEffect)
{
    EngineHarness harness ({ 48000.0f, 256 });
    Morrow& engine = harness.engine();
    installProbe (engine, 4, probeSine);
    // A second prepare, after the effect is installed, with both rate and block size changed: the
    // new rate has to reach an effect that already exists, not just ones created later.
    harness.prepare (96000.0f, 512);
    EXPECT_EQ (engine.element (4).sampleRate(), 96000.0f);
    EXPECT_EQ (MorrowProbe (engine).preparedBlockSize(), 512);
    EXPECT_EQ (MorrowProbe (engine).activeVoiceCount(), 0);
}

// A new bar length, or the host's transport starting or jumping (playing, bit 3), restarts the beat-synced
// LFOs at the song position; a tempo change alone, playing or not, does not.
TEST (EngineParameters, ABarChangeRestartsTempoSyncedGlobalLfos)
{
    // Mode 4 is "Tempo + Beat", int (4.9 x 1.0) = 4, and is the one that can restart; mode 3 must
    // keep its phase for every flag value.
    for (const int mode : { 3, 4 })
        for (const int flags : { 0, 0x40, 0x01, 0x09, 0x08 })
        {
            // Built anew for each combination, so that neither the phase nor the tempo of 90
            // carries over from the previous one.
            EngineHarness harness ({ 48000.0f, 256 });
            Morrow& engine = harness.engine();
            engine.setParameter (GlobalParameterId::lfo1Waveform, valueFor (3, 15.9f)); // triangle
            engine.setParameter (GlobalParameterId::lfo1Mode, valueFor (mode, 4.9f));
            engine.setParameter (GlobalParameterId::lfo1Phase, 0.0f);
            installProbe (engine, 1, probeSine); // keeps the mix running
            harness.render (256);
            // With the block above this makes 21 x 256 = 5376 samples, about 0.11 s at 48 kHz,
            // enough to move the LFO away from its start.
            for (int b = 0; b < 20; ++b)
                harness.render (256);
            const float before = MorrowProbe (engine).globalLfo (0).phase;
            // 0.5 is the phase expected after a restart. If the LFO stood there already, a restart
            // could not be told from no restart, so the test stops here.
            ASSERT_NE (before, 0.5f); // the LFO has moved on

            // The tempo drops from 120 to 90 in every case, so only the flags differ. No block is
            // rendered before the phase is read, so the restart has to happen within this call.
            engine.setTempo (90.0, 90.0 / (48000.0 * 60.0), 4.0, 0.0, 0.0, flags);
            engine.audioThreadMark().forget();
            // Of the ten combinations just two restart: mode 4 with 0x40 and mode 4 with 0x09. The
            // other eight must leave the phase where it was.
            const bool restarted = mode > 3 && (flags == 0x40 || flags == 0x09);
            if (restarted)
                EXPECT_FLOAT_EQ (MorrowProbe (engine).globalLfo (0).phase, 0.5f)
                    << mode << " " << flags; // a triangle at 0
            else
                EXPECT_FLOAT_EQ (MorrowProbe (engine).globalLfo (0).phase, before) << mode << " " << flags;
        }
}
