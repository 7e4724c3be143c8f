/*
 * Drives the parameter types with input at and beyond their limits. The first tests pin down
 * interpolated and measured curves, the macro knob's lookup through a node, and the step
 * sequencer's note list. AllTypes then gathers one instance per specialised type, plus some with
 * degenerate ranges, and hands them out as base pointers, so that two sweeps can feed the same
 * hostile numbers and texts to the whole set. The sweeps check bounds rather than exact results:
 * texts must fit their buffer, and parsed values must be normalised or the current one.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/DspNode.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/StepSeqNoteParameterType.h"
#include "catalogue/framework/TimeParameterTypes.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Halden::T4M;
using namespace parameterTypeTestSupport;

// The interpolated type samples its base type at 101 positions, 0.00 to 1.00, and joins the
// samples with straight lines.
TEST (InterpolatedParameterTypes, TableFollowsTheBaseTypeAndEndsExactly)
{
    const qdParameterTypeExp exact (20.0f, 20000.0f, "Hz", nullptr);
    const qdParameterInterpolated<qdParameterTypeExp> interpolated (20.0f, 20000.0f, "Hz", nullptr);

    // At the table's positions the values are the base type's (to the rounding of 100 x n).
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR (interpolated.toPlain ((float) i * 0.01f), exact.toPlain ((float) i * 0.01f),
                     exact.toPlain ((float) i * 0.01f) * 1.0e-5f)
            << i;

    // Compared without a tolerance: the last entry has to be the base type's maximum itself, not a
    // value that rounding left just beside it.
    EXPECT_EQ (interpolated.toPlain (1.0f), exact.toPlain (1.0f));

    // Between two entries the value lies on the straight line between them.
    const float a = exact.toPlain (0.5f);
    const float b = exact.toPlain (0.51f);
    // The tolerance is tight enough to tell the line from the curve: the ends are about 632.46 and
    // 677.69, so the line gives 655.07, while the exponential itself would give about 654.68.
    EXPECT_NEAR (interpolated.toPlain (0.505f), (a + b) / 2.0f, 0.01f);

    // Everything else is the base type's.
    EXPECT_EQ (displayWithUnit (interpolated, 0.0f), "20.0 Hz");
    EXPECT_EQ (interpolated.parseText ("2k", 0.0f), exact.parseText ("2k", 0.0f));
}

// A position outside 0 to 1 must be held at an end before it is turned into a table index. NaN
// counts as below the table and reads the first entry.
TEST (InterpolatedParameterTypes, ValuesOutsideTheTableReadItsEnds)
{
    const qdParameterInterpolated<qdParameterTypeVariableExp> curve (0.001f, 12.0f, 5.0f, "s", nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    EXPECT_EQ (curve.toPlain (nan), curve.toPlain (0.0f));
    EXPECT_EQ (curve.toPlain (-infinity), curve.toPlain (0.0f));
    EXPECT_EQ (curve.toPlain (-3.0f), curve.toPlain (0.0f));
    EXPECT_EQ (curve.toPlain (infinity), curve.toPlain (1.0f));
    EXPECT_EQ (curve.toPlain (7.0f), curve.toPlain (1.0f));
    // The checks above compare the curve with itself; this one ties its top end to the range that
    // was asked for.
    EXPECT_NEAR (curve.toPlain (1.0f), 12.0f, 1.0e-3f);
}

// One reading of a measured curve: the curve's points, the normalised position to read and the
// plain value expected there.
struct MeasuredCase
{
    // A flat list of position and value in turn, so { 0, 0.1, 0.5, 1 } means 0.1 at position 0 and
    // 1 at position 0.5.
    std::vector<float> points;
    float n;
    float plain;
};

TEST (InterpolatedParameterTypes, MeasuredCurves)
{
    // In the first case 0.25 lies half way from 0 to 0.5, so the result is 0.1 + 0.5 x 0.9 = 0.55.
    // The case with positions out of order shows that points are not sorted: 0.6 is read between
    // (0.2, 2) and (1, 3), giving 2 + 0.4 / 0.8 = 2.5, where sorted points would give 1.4.
    const MeasuredCase cases[] {
        { { 0.0f, 0.1f, 0.5f, 1.0f, 1.0f, 10.0f }, 0.25f, 0.55f },
        { { 0.0f, 0.1f, 0.5f, 1.0f, 1.0f, 10.0f }, 0.995f, 9.91f }, // between table entries 99 and 100
        { { 0.0f, 2.0f, 0.3f, 4.0f }, 0.6f, 4.0f }, // beyond the last position: its value
        { { 0.2f, 3.0f, 1.0f, 5.0f }, 0.1f, 3.0f }, // before the first position: its value
        { {}, 0.5f, 0.0f }, // no pairs: 0 throughout
        { { 0.0f, 1.0f, 0.7f }, 0.5f, 1.0f }, // a trailing odd entry is ignored
        { { 0.0f, 0.0f, 0.5f, 1.0f, 0.2f, 2.0f, 1.0f, 3.0f }, 0.6f, 2.5f }, // positions out of order
        { { 0.0f, 1.0f, std::nanf (""), 2.0f, 1.0f, 3.0f }, 0.5f, 2.0f },
    };

    for (const auto& c : cases)
    {
        const qdParameterInterpolated<qdParameterTypeCustomMeasurements> curve (c.points, "s");
        SCOPED_TRACE (std::to_string (c.points.size()) + " entries at " + std::to_string (c.n));
        EXPECT_NEAR (curve.toPlain (c.n), c.plain, 1.0e-4f);
        // Parsing has to search the curve backwards, which must yield a finite number even when
        // there are no points or a position is NaN.
        EXPECT_TRUE (std::isfinite (curve.parseText ("2", 0.3f)));
        EXPECT_EQ (curve.getKind(), 1);
    }
}

// A node with two rows, the second showing through a frequency type.
class KnobTargetNode : public qdDSP
{
public:
    // The table is handed over as a pointer, and its rows point to their display types in turn.
    // Keeping all three static means they outlive each node built here.
    KnobTargetNode() : qdDSP (0, nullptr) { setParameterTable (rows, 2, 2); }

    // A linear range, so a knob value of 0.5 reads 200 + 0.5 x 600 = 500 Hz and 1.0 reads 800 Hz.
    static inline const qdParameterTypeFloat hertz { "%.0f", "Hz", 200.0f, 800.0f };
    // Gives row 0 a macro display as its own type, the one arrangement in which a knob that asks
    // the row for its text could end up asking a macro display again.
    static inline const qdParameterTypeMacroKnobDisplay looped { nullptr, nullptr, 0.0f, 1.0f };
    static inline const T4ParameterInfo rows[2] {
        { 0, "Loop", 0, 0.0f, "Loop", &looped, nullptr, 0, nullptr },
        { 1, "Freq", 0, 0.5f, "Freq", &hertz, nullptr, 0, nullptr },
    };
};

// The knob shows its stored value through the type of the row its tag selects. Without a usable
// row it falls back to words: "On" for a low value, and for a high one "Mute" under the mute tag
// and "Solo" otherwise.
TEST (MacroKnobDisplay, ShowsItsOwnValue)
{
    KnobTargetNode node;
    const auto mute = qdParameterTypeMacroKnobDisplay::muteTag;
    const auto solo = qdParameterTypeMacroKnobDisplay::soloTag;

    struct Case
    {
        qdDSP* node;
        // Either a row index in the node's table or one of the two special tags.
        uint32_t tag;
        float value;
        const char* text;
    };

    // The last case has its top bit set. Were that bit dropped, the tag would select row 1 and the
    // text would read 200 + 0.2 x 600 = 320 Hz instead of "On".
    const Case cases[] {
        { nullptr, 0, 0.0f, "On" }, // as the catalogue builds it
        { nullptr, 0, 0.9f, "Solo" },       { nullptr, mute, 0.9f, "Mute" }, { nullptr, solo, 0.9f, "Solo" },
        { nullptr, mute, 0.1f, "On" },      { &node, 1, 0.5f, "500 Hz" }, // through the row's type
        { &node, mute, 0.9f, "Mute" },      { &node, 7, 0.9f, "Solo" }, // no such row
        { &node, 0, 0.9f, "Solo" }, // a row that shows through a macro display would loop
        { &node, 0x80000001u, 0.2f, "On" }, // not an index
    };

    for (const auto& c : cases)
    {
        qdParameterTypeMacroKnobDisplay knob (nullptr, nullptr, 0.0f, 1.0f, c.node, c.tag, c.value);
        char text[parameterTextCapacity];
        knob.getDisplayText (text, 0.25f); // the asked-for value is not what it shows
        EXPECT_STREQ (text, c.text);
    }

    // The same lookup, reached through the setters after construction rather than through the
    // constructor.
    qdParameterTypeMacroKnobDisplay knob (nullptr, nullptr, 0.0f, 1.0f);
    knob.setNode (&node);
    knob.setTag (1);
    knob.setValue (1.0f);
    char text[parameterTextCapacity];
    knob.getDisplayText (text, 0.0f);
    EXPECT_STREQ (text, "800 Hz");
}

TEST (StepSeqNoteParameterType, HoldsTheNoteList)
{
    const ParameterTypeStringStepSeqNote notes;
    int count = 0;
    const char* const* list = notes.getStringList (&count);

    // A fatal check, because the lines below index the list up to 129 and would read past a
    // shorter one.
    ASSERT_EQ (count, 130);
    EXPECT_STREQ (list[0], "C0");
    // Twelve names per octave: 60 is 5 x 12, hence C5, and 127 is 10 x 12 + 7, hence G10.
    EXPECT_STREQ (list[60], "C5");
    EXPECT_STREQ (list[127], "G10");
    EXPECT_STREQ (list[129], "None");
    // The range is the highest index, one less than the count, so index i sits at the normalised
    // value i / 129.
    EXPECT_EQ (notes.getIntRange(), 129);
}

//==============================================================================
// Every specialised type, for the sweeps over hostile values.
struct AllTypes
{
    // Null names and formats, here and below, check that a type copes when it is given no text of
    // its own.
    qdParameterTypeStyleMix styleMix { nullptr, nullptr };
    qdParameterTypeThermionLFOFade lfoFade;
    qdParameterTypeModSourceMix sourceMix { "%.2f", nullptr, 0.0f, 100.0f };
    qdParameterTypeMacroKnobDisplay macroKnob { nullptr, nullptr, 0.0f, 1.0f };
    qdParameterTypeLoHiBal loHi { nullptr, nullptr, 0.0f, 100.0f };
    qdParameterTypeDelayRatio delayRatio { "%.2f", nullptr, 0.0f, 100.0f };
    qdParameterTypeLfoRate lfoRate { 0.1f, 20.0f, "Hz" };
    qdParameterTypeLfoRate flatLfoRate { 1.0f, 2.0f, "Hz" }; // no slope below the centre
    qdParameterTypeLimThresh limThresh { "%.1f", "dB", -12.0f, 12.0f };
    Gain::qdParameterTypeMixerFader fader { "%.2f", "dB", -100.0f, 24.0f };
    // The range runs downwards, from 16 to 2, so code that assumes min is below max would show up
    // here.
    DigitalDistortion::qdParameterTypeBits bits { "%.2f", "bit", 16.0f, 2.0f };
    Compressor::qdParameterTypeCompressorRatio compRatio { "%.1f:1", nullptr, 1.0f, 100.0f };
    // Starts at 0 rather than 1, where the reciprocal of the lower limit does not exist.
    Compressor::qdParameterTypeCompressorRatio zeroRatio { "%.1f:1", nullptr, 0.0f, 100.0f };
    Dyn3Compressor::qdParameterTypeRatioDyn3 dyn3Ratio { nullptr, nullptr, 1.0f, 100.0f };
    Expander::qdParameterTypeExpanderRatio expanderRatio { "1:%.1f", nullptr, 1.0f, 100.0f };
    // A negative lower limit, which no reverberation time would have, to reach the curve's
    // arithmetic outside its normal domain.
    StereoReverb::qdParameterTypeW2RevT revTime { "%.1f", "s", -5.0f, 144.0f };
    // Limits of -1 and 10 put zero inside the range.
    ThreeBandEQ::qdParameterTypeQ eqQ { "%.2f", nullptr, -1.0f, 10.0f };
    TalkBox::qdParameterTypeVowel vowel { "%.3f", nullptr, 0.0f, 1.0f };
    AnimatedReverb::qdParameterTypeCompAttack compAttack { "%.2f", "ms", 0.0f, 0.8f, 0.00001f, 0.1f, 9.21f };
    AnimatedReverb::qdParameterTypeCompRelease compRelease { "%.0f", "ms", 0.4f, 0.8f, 0.01f, 10.0f, 6.91f };
    VintageBassline::qdParameterTypeEQEnv eqEnv { "%.2f", nullptr, 0.0f, 1.0f };
    VintageBassline::qdParameterTypeAttck attck { "%.2f", nullptr, 0.0f, 1.0f };
    VintageBassline::qdParameterTypeWaveform bassWave { "%.2f", nullptr, 0.0f, 1.0f };
    ElectricPianoModel::qdParameterAttack pianoAttack { "", "", 0.0f, 100.0f };
    ElectricPianoModel::qdParameterPUMix pickupMix { "", "", 0.0f, 100.0f };
    AnaloguePoly::qdParameterTypeThermionWave thermionWave { nullptr, nullptr, 0.0f, 300.0f };
    Delay::qdParameterTypeDelayTime delayTime { "%.0f", "ms", 1.0f, 4000.0f };
    ProDelay::ParameterInfo_PD_DelayTime proDelayTime { "%.1f", "ms", 1.0f, 4000.0f };
    ThermionDelay::ParameterInfoDelayTime thermionDelayTime { "%.0f", "ms", 1.0f, 12000.0f };
    // The special position is 1.0 but its word is null, so the top of the range has no text to
    // show.
    SpecialParameterDisplay<qdParameterTypeSquared> offAtTop { "%.2f", "ms", 10.0f, 5000.0f, 1.0f, nullptr };
    MultiTapDelay::qdParameterTypeDelay tap { nullptr, nullptr, 0.5f, 4.0f, false, true };
    // Both limits are equal, so mapping a plain value back to a position has a span of zero to
    // divide by.
    MultiTapSurround::qdParameterTypeDelay flatTap { nullptr, nullptr, 2.0f, 2.0f, false, true };
    // The upper limit lies below the lower one, and the two flags are the reverse of those above.
    MultiTapDelay::qdParameterTypeDelay negativeTap { nullptr, nullptr, 0.0f, -4.0f, true, false };
    T4EnvelopeTime envelopeTime { "%.2f", "s", 0.0f, 10.0f };
    // An empty range from 0 to 0: each position stands for the same time, and parsing has no span
    // to work with.
    T4EnvelopeTime emptyEnvelopeTime { "%.2f", "s", 0.0f, 0.0f };
    T4EnvelopeTimeSync envelopeTimeSync { "%.2f", "s", 0.0f, 800.0f };
    ModMatrixRow::qdParameterTypeExpInf expInf { 0.01f, 100.0f, "s", nullptr };
    StereoWidth::qdParameterTypeWidthAllpass widthAllpass { 63.0f, 16000.0f, "Hz", nullptr };
    HalfSpeed::qdParameterTypeFilterLP_withOff lpWithOff { 20.0f, 20000.0f, "Hz", nullptr };
    // Another descending range, this time on an exponential curve.
    DigitalDistortion::qdParameterTypeRate crushRate { 20000.0f, 1000.0f, "Hz", nullptr };
    ProDelay::qdParameterTypeLFORate proLfoRate { 10.0f, 5000.0f, "mHz", "%.0f" };
    AnaloguePoly::qdParameterTypeWarpedExp warpedExp { 0.001f, 100.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypeExp> interpolatedExp { 20.0f, 20000.0f, "Hz", nullptr };
    qdParameterInterpolated<qdParameterTypeVariableExp> interpolatedCurve { 0.001f, 12.0f, 5.0f, "s", nullptr };
    qdParameterInterpolated<qdParameterTypePower> interpolatedPower { "%.1f", nullptr, 0.0f, 10.0f, 2.0f };
    // Two points, the fewest that still make a line: 0.1 at position 0 and 10 at position 1.
    qdParameterInterpolated<qdParameterTypeCustomMeasurements> measured { std::vector<float> { 0.0f, 0.1f, 1.0f, 10.0f },
                                                                          "s" };
    ParameterTypeStringStepSeqNote stepNote;

    // The pointers refer to members of this object, so it must outlive the list. The list is kept
    // by hand: a member added above but not here compiles and is silently left out of both sweeps.
    std::vector<const qdParameterType*> all() const
    {
        return { &styleMix,
                 &lfoFade,
                 &sourceMix,
                 &macroKnob,
                 &loHi,
                 &delayRatio,
                 &lfoRate,
                 &flatLfoRate,
                 &limThresh,
                 &fader,
                 &bits,
                 &compRatio,
                 &zeroRatio,
                 &dyn3Ratio,
                 &expanderRatio,
                 &revTime,
                 &eqQ,
                 &vowel,
                 &compAttack,
                 &compRelease,
                 &eqEnv,
                 &attck,
                 &bassWave,
                 &pianoAttack,
                 &pickupMix,
                 &thermionWave,
                 &delayTime,
                 &proDelayTime,
                 &thermionDelayTime,
                 &offAtTop,
                 &tap,
                 &flatTap,
                 &negativeTap,
                 &envelopeTime,
                 &emptyEnvelopeTime,
                 &envelopeTimeSync,
                 &expInf,
                 &widthAllpass,
                 &lpWithOff,
                 &crushRate,
                 &proLfoRate,
                 &warpedExp,
                 &interpolatedExp,
                 &interpolatedCurve,
                 &interpolatedPower,
                 &measured,
                 &stepNote };
    }
};

// Runs the display, unit and conversion calls of each type on NaN, infinities, huge numbers and
// positions just outside 0 to 1, along with the two valid ends.
TEST (SpecialisedParameterTypes, HostileValuesGiveBoundedTexts)
{
    const AllTypes types;
    const float values[] { std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           -1.0f,
                           2.0f,
                           1.0e30f,
                           -1.0e30f,
                           0.0f,
                           1.0f };

    for (const auto* type : types.all())
    {
        for (float n : values)
        {
            char text[parameterTextCapacity];
            // Filling the buffer with a visible character removes stray zero bytes, so the
            // terminator found below must have been written by the call.
            std::memset (text, 'x', sizeof (text));
            type->getDisplayTextWithUnit (text, n);
            EXPECT_LT (std::strlen (text), parameterTextCapacity);
            type->getUnitText (text, n);
            EXPECT_LT (std::strlen (text), parameterTextCapacity);
            // The result is dropped, since plain ranges differ from type to type; what matters is
            // that the conversion copes with the value.
            type->toPlain (n);
        }
    }
}

// Parsing may answer with a position from 0 to 1 or with the current value, and nothing else.
TEST (SpecialisedParameterTypes, HostileTextGivesANormalisedValueOrKeepsTheCurrent)
{
    const AllTypes types;
    const float current = 0.3f;
    // A thousand digits overflow a float and also exceed a small fixed buffer, should a parser
    // copy the text.
    const std::string longNumber (1000, '9');
    // The list mixes missing and blank text, non-finite words, overflow, lone ratio separators,
    // and conversion specifiers that must be treated as plain characters.
    const char* texts[] { nullptr,           "",    "   ", "abc",    "nan",  "-nan", "inf", "-inf", "1e40",
                          "-1e40",           ":::", "1:",  "%s%n%d", "\t\n", "0",    "-0",  "-1",   "1:nan",
                          longNumber.c_str() };

    for (const auto* type : types.all())
    {
        for (const char* text : texts)
        {
            const float n = type->parseText (text, current);
            // A std::string must not be built from a null pointer, so the null case gets a
            // printable name.
            SCOPED_TRACE (std::string (text != nullptr ? text : "(null)") + " read by kind "
                          + std::to_string (type->getKind()));
            // Comparisons with NaN are false, so a NaN result fails both halves of the condition.
            EXPECT_TRUE (n == current || (n >= 0.0f && n <= 1.0f)) << n;
        }
    }
}

TEST (SpecialisedParameterTypes, LongSpecialTextsAreCut)
{
    // Must stay longer than the text capacity; otherwise nothing is cut and the sizes below do not
    // match.
    const std::string longName (400, 'n');
    const qdParameterTypeStyleMix styleMix (longName.c_str(), longName.c_str());
    const SpecialParameterDisplay<qdParameterTypeSquared> special ("%.2f", "ms", 10.0f, 5000.0f, 0.0f, longName.c_str());

    // Exactly one less than the capacity: the text fills the buffer and leaves room for its
    // terminator.
    EXPECT_EQ (displayWithUnit (styleMix, 0.2f).size(), parameterTextCapacity - 1);
    // Position 0.0 is the one that was given as special, so the long word is shown instead of a
    // number.
    EXPECT_EQ (displayWithUnit (special, 0.0f).size(), parameterTextCapacity - 1);
}
} // namespace
