/*
 * Pins the display texts that formatPartValueText and formatPartModSlotText write into a caller's
 * buffer. The test cases give a dispatch id, a setting value (mostly from 0 to 1) and, through
 * PartTextContext, the kind, the program type and part state such as a stored delay mode. textOf
 * carries one such case through the formatter and hands back a string to compare. The later tests
 * call the formatter directly, because they are about its return value, a short buffer and values
 * outside 0 to 1. Modulation slots have their own formatter, which takes the slot's modifier and
 * destination as plain arguments.
 */
#include "engine/PartDispatchId.h"
#include "engine/ProgramType.h"
#include "engine/parts/AnalogWave.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartParameterTexts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// One row of input and expected output. Rows are written as positional braces, so a changed field
// order would shift the numbers into the wrong fields, and int fields next to each other would
// still compile.
struct TextCase
{
    int kind;
    // The same dispatch id can read differently under another program type: glideTime at 0.5 is
    // "1.00 s" for type 0 and "250 ms" for legato.
    int programType;
    int dispatchId;
    // The stored setting, not the displayed quantity. A setting of 0.5 for octave, semitones or
    // pan stands at the middle of its range, not at one half of a unit.
    float value;
    // textOf does not read this field. The tests that depend on part state therefore fill it with
    // "" and compare the result with their own literal.
    const char* text;
};

// Takes the context by value, so the kind and program type written here do not leak back into the
// caller's context. The other state the caller set, such as ecoFlag or storedLfoMode, goes through
// to the formatter unchanged.
std::string textOf (const TextCase& c, PartTextContext context = {})
{
    context.kind = c.kind;
    context.programType = c.programType;
    // The buffer starts with a recognisable word, so a formatter that returns true without writing
    // shows up as "untouched" in the comparison, not as random stack bytes.
    char buffer[64] = "untouched";
    // A non-fatal check is needed here, because the ASSERT macros contain a plain return and
    // cannot be used in a function that returns a string.
    EXPECT_TRUE (formatPartValueText (c.dispatchId, c.value, context, buffer, sizeof (buffer)));
    // The conversion to std::string copies the characters before the local buffer goes out of
    // scope.
    return buffer;
}

TEST (PartValueTexts, ChoiceAndFormattedTextsPerKind)
{
    using K = MorrowElement;
    using P = PartParameterId;
    using D = PartDispatchId;
    // The rows probe ends, middles and steps. A value such as 60.5f / 127.9f is a list position:
    // times 127.9 it gives 60.5, half a step from either whole number, so float rounding cannot
    // tip it into a neighbouring note. lfo3Phase has a split range: 0.95 reads "Random", while 0.5
    // reads "200 deg", which fits 0.5 / 0.9 * 360. A lone space and an empty string are different
    // expected results, so neither may be tidied into the other.
    const TextCase cases[] = {
        { K::effectKind, 0, toInt (P::mute), 1.0f, "Off" },
        { K::effectKind, 0, toInt (P::mute), 0.5f, "On" },
        { K::effectKind, 0, toInt (P::elementType), 0.33f, "Analog" },
        { K::effectKind, 0, toInt (P::elementType), 1.0f, " " },
        { K::effectKind, 0, toInt (P::receiveControllers), 0.7f, "ON" },
        { K::effectKind, 0, toInt (P::knob1Mode), 0.7f, "Bipolar" },
        { K::effectKind, 0, toInt (P::knob1Depth1), 1.0f, "+100.0" },
        { K::effectKind, 0, toInt (P::keyrangeLow), 60.5f / 127.9f, "C3" },
        { K::effectKind, 0, toInt (P::keyrangeFade), 1.0f, "127" },
        { K::effectKind, 0, toInt (P::triggerCondition), 1.0f, " " },
        { K::effectKind, 0, toInt (P::muteCondition), 0.4f, "Mute Group 2" },
        { K::effectKind, 0, toInt (P::muteCondition), 0.2f, "Mute Whole Patch" },
        { K::effectKind, 0, toInt (P::maxVoices), 1.0f, "48" },
        { K::effectKind, 0, toInt (P::envelopeMode), 1.0f, "Analog" },
        { K::effectKind, program_type::legato, toInt (P::envelopeMode), 1.0f, "Analog" },
        { K::effectKind, 0, toInt (P::monoUnisonVoices), 0.0f, "OFF" },
        { K::effectKind, 0, toInt (P::monoUnisonVoices), 0.2f, "2 voices" },
        { K::effectKind, 0, toInt (P::unisonDetune), 1.0f, "100.0 c" },
        { K::effectKind, 0, toInt (P::unisonPan), 0.5f, "50 %" },
        { K::effectKind, 0, toInt (P::octave), 1.0f, "+4" },
        { K::effectKind, 0, toInt (P::semitones), 0.0f, "-12" },
        { K::effectKind, 0, toInt (P::cents), 0.51f, " 0.0" },
        { K::effectKind, 0, toInt (P::cents), 0.6f, "+2.0" },
        { K::effectKind, 0, toInt (P::pitchKeytrack), 0.0f, "-100.00" },
        { K::effectKind, 0, toInt (P::randomPitch), 1.0f, "12.000 cents" },
        { K::effectKind, 0, toInt (P::glide), 0.5f, "Legato" },
        { K::effectKind, program_type::legato, toInt (P::glide), 0.6f, "On" },
        { K::effectKind, program_type::legato, toInt (P::glideType), 60.5f / 127.9f, "C3" },
        { K::effectKind, 0, toInt (P::glideType), 0.2f, "Digital" },
        { K::effectKind, 0, toInt (P::glideTime), 0.5f, "1.00 s" },
        { K::effectKind, program_type::legato, toInt (P::glideTime), 0.5f, "250 ms" },
        { K::effectKind, program_type::legato, toInt (P::velocityToTime), 1.0f, "Always" },
        { K::effectKind, 0, toInt (P::velocityToTime), 1.0f, "+100 %" },
        { K::effectKind, program_type::legato, toInt (P::attackBend), 1.0f, "200 ms" },
        { K::effectKind, 0, toInt (P::attackBend), 1.0f, "+36.00" },
        { K::effectKind, program_type::legato, toInt (P::legatoRetrigger), 1.0f, "Old & New Voice" },
        { K::effectKind, 0, toInt (P::legatoRetrigger), 1.0f, "New Pitch Only" },
        { K::effectKind, 0, toInt (P::lfo3Wave), 0.2f, "Triangle" },
        { K::effectKind, 0, toInt (P::lfo3Phase), 0.95f, "Random" },
        { K::effectKind, 0, toInt (P::lfo3Phase), 0.5f, "200 deg" },
        { K::effectKind, 0, toInt (P::modEnvTime1), 0.25f, "250 ms" },
        { K::effectKind, 0, toInt (P::filterMode), 0.1f, "Low 24" },
        { K::effectKind, 0, toInt (P::filterMode), 0.15f, "Low 12" },
        { K::effectKind, 0, toInt (P::filterMode), 1.0f, "(15)" },
        { K::effectKind, program_type::legato, toInt (P::velocityToResonance), 1.0f, "127" },
        { K::effectKind, 0, toInt (P::filterKeytrack), 1.0f, "+300 %" },
        { K::effectKind, 0, toInt (P::voiceMuteFadeout), 0.5f, "250 ms" },
        { K::effectKind, 0, toInt (P::outputLevel), 0.005f, "-oo" },
        { K::effectKind, 0, toInt (P::outputLevel), 0.5f, "+0.0 dB" },
        { K::effectKind, 0, toInt (P::outputLevel), 1.0f, "+12.0 dB" },
        { K::effectKind, 0, toInt (P::outputPan), 0.5f, "<C>" },
        { K::effectKind, 0, toInt (P::outputPan), 1.0f, "R64" },
        { K::effectKind, 0, toInt (P::priority), 1.0f, "High" },
        { K::effectKind, 0, toInt (P::assignSourceA), 0.5f, "Knob 3" },
        { K::effectKind, 0, toInt (P::assignSourceA), 1.0f, "None" },
        { K::effectKind, 0, toInt (P::undampedAbove), 0.0f, "OFF" },
        { K::effectKind, 0, toInt (P::bendTime), 0.5f, "1.00 s" },
        { K::effectKind, program_type::legato, toInt (P::glitchMode), 1.0f, "Leg" },
        { K::effectKind, 0, toInt (P::glitchMode), 1.0f, "Spike" },
        { K::effectKind, 0, toInt (P::clipMode), 1.0f, "Pre Filter (OS)" },
        { K::effectKind, 0, toInt (P::eq1Frequency), 1.0f, "16000 Hz" },
        { K::effectKind, 0, toInt (P::eq1Gain), 1.0f, "48.0 dB" },
        { K::effectKind, 0, toInt (P::eq1Q), 0.0f, "0.2" },
        { K::effectKind, 0, toInt (P::eq2MasterGain), 0.0f, "-24.0 dB" },
        { K::effectKind, 0, 240, 0.5f, "50 %" }, // an id that is only stored,
        { K::effectKind, 0, toInt (D::effectOutput), 0.0f, "Off" },
        { K::effectKind, 0, toInt (D::effectOutput), 0.1f, "Split" },
        { K::effectKind, 0, toInt (D::effectOutput), 0.2f, "Out +1" },
        { K::effectKind, 0, toInt (D::effectSend1), 0.5f, "+0.0 dB" },
        { K::drawbarKind, 0, toInt (D::percussionTrigger), 1.0f, "Poly" },
        { K::drawbarKind, 0, toInt (D::percussionLevel), 1.0f, "Loud" },
        { K::drawbarKind, 0, toInt (D::percussionHarmonic), 0.0f, "2nd" },
        { K::drawbarKind, 0, toInt (D::drawbarFirst), 1.0f, "8" },
        { K::sampleKind, 0, toInt (D::sampleFormant), 1.0f, "Frmnt +12" },
        { K::sampleKind, 0, toInt (D::sampleVelocity), 0.0f, "-12.0" },
        { K::sampleKind, 0, toInt (D::sampleRandom), 0.5f, "+/- 6.0" },
        { K::sampleKind, 0, toInt (D::legatoMaxUp), 1.0f, "36" },
        { K::sampleKind, 0, toInt (D::velocityOffset), 0.5f, "+0" },
        { K::sampleKind, 0, toInt (D::velocityRandom), 1.0f, "+/- 64" },
        { K::sampleKind, 0, toInt (D::stereoWidth), 1.0f, "+100 %" },
        { K::wavetableKind, 0, toInt (D::wavetableSpare), 0.3f, " " },
        { K::wavetableKind, 0, toInt (D::wavetableSemi), 1.0f, "+24" },
        { K::wavetableKind, 0, toInt (D::wavetableCent), 1.0f, "+50.0" },
        { K::wavetableKind, 0, toInt (D::wavetableOsc2Wave), 1.0f, "" },
        { K::wavetableKind, 0, toInt (D::wavetableOsc2Wave), 0.5f, "Saw+Tri" },
        { K::wavetableKind, 0, toInt (D::oscillatorCount), 1.0f, "9" },
        { K::wavetableKind, 0, toInt (D::voicing), 1.0f, "-5" },
        { K::fmKind, 0, toInt (D::fmCoarse1), 0.5f, "6.0" },
        { K::fmKind, 0, toInt (D::fmFine1), 1.0f, "0.5000" },
        { K::fmKind, 0, toInt (D::fmLowScale1), 1.0f, "100 %" },
        { K::fmKind, 0, toInt (D::fmBreakpoint1), 0.0f, "C-2" },
        { K::fmKind, 0, toInt (D::fmEnvRate), 1.0f, "32.00 s" },
        { K::fmKind, 0, toInt (D::fmEnvLevel), 0.25f, "To 50 %" },
        { K::fmKind, 0, toInt (D::fmEnvLevel), 0.75f, "From 50 %" },
        { K::fmKind, 0, toInt (D::fmLowCarrier), 0.05f, "OFF" },
        { K::fmKind, 0, toInt (D::fmLowCarrier), 1.0f, "50.00 Hz" },
        { K::analogKind, 0, toInt (D::analogFilter), 1.0f, "Analog" },
        { K::analogKind, 0, toInt (D::osc1Phase), 1.0f, "Inverted" },
        { K::analogKind, 0, toInt (D::analogWave), 0.0f, "Saw Sync" },
        { K::analogKind, 0, toInt (D::analogWave), 1.0f, "" },
        { K::analogKind, 0, toInt (D::analogSemi), 0.0f, "-24" },
        { K::analogKind, 0, toInt (D::minimumPulseWidth), 1.0f, "10.0 %" },
        { K::analogKind, 0, toInt (D::osc3Wave), 0.5f, "" },
        { K::analogKind, 0, toInt (P::startPoint), 0.5f, "180 deg" },
        { K::sampleKind, 0, toInt (P::startPoint), 0.5f, "50 %" },
    };
    // The comparison is std::string against const char*, which compares characters and not
    // pointers. The trace prints id, value and program type but not the kind, so ids tested under
    // several kinds, such as startPoint, have to be told apart by their text.
    for (const auto& c : cases)
        EXPECT_EQ (textOf (c), c.text) << "dispatch " << c.dispatchId << " value " << c.value << " type "
                                       << c.programType;
}

// Covers settings whose text cannot be worked out from the value alone, because another setting or
// flag of the part decides the unit, the list or the label.
TEST (PartValueTexts, TextsThatReadPartState)
{
    using K = MorrowElement;
    using P = PartParameterId;
    // One context is reused down the whole test and each assignment stays in force until it is
    // overwritten. Moving a check up or down can therefore change the state it runs under.
    PartTextContext context;
    context.ecoFlag = 0;
    // Brackets appear when the chosen mode and the flag disagree. The value 0.3 chooses ECO: with
    // ecoFlag 0 it reads "(ECO)", with ecoFlag 1 plain "ECO". The value 0.8 chooses XXL, so with
    // ecoFlag still 1 it is bracketed again.
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::ecoMode), 0.3f, "" }, context), "(ECO)");
    context.ecoFlag = 1;
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::ecoMode), 0.3f, "" }, context), "ECO");
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::ecoMode), 0.8f, "" }, context), "(XXL)");

    context.storedDelayMode = 0.3f; // mode 2: tempo
    // In the tempo mode the delay time is a note length, and the top of the range is "8/4". Mode 0
    // below shows the same setting as seconds.
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::delayTime), 1.0f, "" }, context), "8/4");
    context.storedDelayMode = 0.0f;
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::delayTime), 0.5f, "" }, context), "1.00 s");

    // The rate follows the same pattern as the delay time: a synced mode turns it into a note
    // fraction, and mode 0 turns it into a frequency.
    context.storedLfoMode = 1.0f; // mode 4: synced
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::lfo3Rate), 1.0f, "" }, context), "1/64");
    context.storedLfoMode = 0.0f;
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::lfo3Rate), 0.5f, "" }, context), "1.00 Hz");

    // Relies on the default waveToFormant of a fresh context, since nothing above sets it. It has
    // to come before the assignment below, which switches the sample kind's label from start
    // position to formant.
    EXPECT_EQ (textOf ({ K::sampleKind, 0, toInt (P::wave), 0.5f, "" }, context), "Smp-Start: 50 %");
    context.waveToFormant = 1;
    EXPECT_EQ (textOf ({ K::sampleKind, 0, toInt (P::wave), 1.0f, "" }, context), "Formant: 100 %");
    // waveToFormant is still 1 here, yet the wavetable and FM kinds keep their own labels: the
    // flag matters to the sample kind and not to these two.
    EXPECT_EQ (textOf ({ K::wavetableKind, 0, toInt (P::wave), 0.5f, "" }, context), "Tab-Pos: 50 %");
    // The expected text ends in a space after the percent sign. It is part of the comparison, so
    // trimming it makes the test fail.
    EXPECT_EQ (textOf ({ K::fmKind, 0, toInt (P::wave), 0.5f, "" }, context), "FM Mod: 50 % ");
    context.analogWave = toInt (AnalogWave::squarePwm);
    EXPECT_EQ (textOf ({ K::analogKind, 0, toInt (P::wave), 0.5f, "" }, context), "PW: 50 %");
    // An unnamed wave has to give the text "-" and still return true, because textOf expects
    // success. The effect kind below gives the same text for this setting.
    context.analogWave = 7; // a wave without a name
    EXPECT_EQ (textOf ({ K::analogKind, 0, toInt (P::wave), 0.5f, "" }, context), "-");
    EXPECT_EQ (textOf ({ K::effectKind, 0, toInt (P::wave), 0.5f, "" }, context), "-");
}

// For these ids the formatter returns false, which tells the caller to find the text elsewhere,
// and it must leave the buffer as it was. Both halves matter: a caller may already hold a text in
// that buffer.
TEST (PartValueTexts, CollaboratorTextsAreLeftToThePart)
{
    char buffer[16] = "untouched";
    using P = PartParameterId;
    using D = PartDispatchId;
    // Runs of ids, such as the modulation slots and the effect parameters, are tested at their
    // first and last id, where a wrong range comparison would show.
    for (int id : { toInt (P::knob1Destination1), toInt (P::knob1Destination2), toInt (P::knob2Destination1),
                    toInt (P::knob2Destination2), toInt (P::modSlotFirst), toInt (P::modSlotLast),
                    toInt (D::effectChoice), toInt (D::effectParameterFirst), toInt (D::effectParameterLast),
                    toInt (D::drawbarBank), toInt (D::drawbarItem), toInt (D::sampleBank), toInt (D::sampleWave),
                    toInt (D::wavetableBank), toInt (D::wavetableWave), toInt (D::analogWavetable) })
        EXPECT_FALSE (formatPartValueText (id, 0.5f, {}, buffer, sizeof (buffer))) << id;
    // Checked once after the loop. Since no call may write, a single stray write by one of the ids
    // is enough to fail here.
    EXPECT_STREQ (buffer, "untouched");
}

// A short buffer is not an error: the call still returns true and the text is cut to fit.
TEST (PartValueTexts, TextsAreCutToTheBuffer)
{
    // Six bytes hold five characters and the terminator, so "Start" just fits. In the second check
    // the fifth character is the space after "Mute", and the cut falls right behind it.
    char buffer[6] = {};
    ASSERT_TRUE (formatPartValueText (toInt (PartParameterId::monoReleaseRetrigger), 0.0f, {}, buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "Start");
    ASSERT_TRUE (formatPartValueText (toInt (PartParameterId::muteCondition), 0.9f, {}, buffer, sizeof (buffer)));
    EXPECT_STREQ (buffer, "Mute ");
}

// Uses ids whose texts come from lists or counted steps, where an unclamped value would turn into
// an index outside the list.
TEST (PartValueTexts, OutOfRangeValuesStayInsideTheTables)
{
    char buffer[32] = {};
    // Converting a NaN to an integer is undefined in C++, and NaN fails both a "below 0" and an
    // "above 1" comparison. It therefore needs handling that the clamping of -3 and 7 does not
    // bring by itself.
    for (float v : { -3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() })
        for (int id : { toInt (PartParameterId::elementType), toInt (PartParameterId::triggerCondition),
                        toInt (PartParameterId::muteCondition), toInt (PartParameterId::filterMode),
                        toInt (PartParameterId::priority), toInt (PartDispatchId::effectOutput),
                        toInt (PartDispatchId::wavetableOsc2Wave), toInt (PartDispatchId::oscillatorCount),
                        toInt (PartDispatchId::voicing), toInt (PartDispatchId::osc3Wave) })
            EXPECT_TRUE (formatPartValueText (id, v, {}, buffer, sizeof (buffer))) << id;
}

// Checks the four fields of slot 0. The parameter text depends on the slot's modifier, the depth
// text on its destination and the destination names on the kind, which is why the formatter gets
// all three besides the value.
TEST (PartModSlotTexts, FieldTexts)
{
    char buffer[32] = {};
    // The lambda writes into the one shared buffer, so a call that wrote nothing would return the
    // text of the call before. The rows that expect "" follow rows with a text, and so prove that
    // the formatter really writes an empty string.
    const auto text = [&] (int id, float v, int modifier, int destination, int kind = 0)
    {
        formatPartModSlotText (id, v, modifier, destination, kind, buffer, sizeof (buffer));
        return std::string (buffer);
    };
    // The offset of one half again aims at the middle of a list step: 3.5 / 71.9 * 71.9 is 3.5,
    // which cuts down to entry 3. The sixteen rows take entries 29 to 44, so 44.5 reads "Row 16"
    // and 45.5 already lies past them.
    EXPECT_EQ (text (partModSlotId (0, PartModField::source), 3.5f / 71.9f, 0, 0), "Velocity");
    EXPECT_EQ (text (partModSlotId (0, PartModField::source), 29.5f / 71.9f, 0, 0), "Row 1");
    EXPECT_EQ (text (partModSlotId (0, PartModField::source), 44.5f / 71.9f, 0, 0), "Row 16");
    EXPECT_EQ (text (partModSlotId (0, PartModField::source), 45.5f / 71.9f, 0, 0), "");
    // The modifier list shares entry 3, "Velocity", with the source list, but entry 41 is a
    // function of its own. Its number comes back below as the modifier argument that selects the
    // parameter's unit.
    EXPECT_EQ (text (partModSlotId (0, PartModField::modifier), 41.5f / 71.9f, 0, 0), "Quant 1");
    EXPECT_EQ (text (partModSlotId (0, PartModField::modifier), 3.5f / 71.9f, 0, 0), "Velocity");
    EXPECT_EQ (text (partModSlotId (0, PartModField::modifier), 60.5f / 71.9f, 0, 0), "");
    EXPECT_EQ (text (partModSlotId (0, PartModField::destination), 9.5f / 15.9f, 0, 0, 3), "Osc1 Pitch");
    EXPECT_EQ (text (partModSlotId (0, PartModField::destination), 2.5f / 15.9f, 0, 0, 5), "Osc1 Wave");
    // From here on the third argument is the modifier's list number. It changes the unit
    // completely: at the full value, 41 gives "32", 37 gives cycles and 45 gives hertz.
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 1.0f, 41, 0), "32");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 0.25f, 47, 0), "-1.00 s");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 1.0f, 29, 0), "+10.000");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 1.0f, 37, 0), "4.00 cyc");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 1.0f, 45, 0), "10.00 Hz");
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 0.5f, 43, 0), "1.00 s");
    // With modifier 0 the parameter is a signed percentage around the middle: 0.75 * 2 - 1 = 0.5,
    // shown as "+50.0 %".
    EXPECT_EQ (text (partModSlotId (0, PartModField::parameter), 0.75f, 0, 0), "+50.0 %");
    // The fourth argument is the destination's list number. The same full depth reads "+12.00" for
    // destination 1 and "+100.0 %" for destination 3.
    EXPECT_EQ (text (partModSlotId (0, PartModField::depth), 1.0f, 0, 1), "+12.00");
    EXPECT_EQ (text (partModSlotId (0, PartModField::depth), 1.0f, 0, 3), "+100.0 %");
}
} // namespace
