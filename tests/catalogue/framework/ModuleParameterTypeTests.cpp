/*
 * Pins the specialised parameter types to exact results, using one shared set of constant
 * instances. Tables of cases point at those instances and are run through the three conversions in
 * turn: position to text, position to plain value, and text back to position. A round trip then
 * feeds displayed text into the parser, and a last table checks the kind number each listed type
 * reports. Because the instances are shared, changing one's range or format shifts the expected
 * values in several tables at once.
 */
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/DisplayParameterTypes.h"
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/InterpolatedParameterTypes.h"
#include "catalogue/framework/StepSeqNoteParameterType.h"
#include "catalogue/framework/TimeParameterTypes.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace Halden::T4M;
using namespace parameterTypeTestSupport;

// Instances built the way the catalogue builds them.
const qdParameterTypeStyleMix styleMix ("A", "B");
// Takes no range. The centre means no fade, with a small dead zone that still covers 0.504; half
// way from the centre to an end gives 5 s, a quarter of the 20 s at the end.
const qdParameterTypeThermionLFOFade lfoFade;
const qdParameterTypeModSourceMix sourceMix ("%.2f", nullptr, 0.0f, 100.0f);
// No node and no stored value, so its text stays "On" even when it is asked to show 0.9.
const qdParameterTypeMacroKnobDisplay macroKnob (nullptr, nullptr, 0.0f, 1.0f);
const qdParameterTypeLoHiBal loHi (nullptr, nullptr, 0.0f, 100.0f);
const qdParameterTypeDelayRatio delayRatio ("%.2f", nullptr, 0.0f, 100.0f);
// Straight from 0.1 up to 1 Hz at the centre, so 0.25 gives 0.55, then bending upwards to reach 20
// Hz at the top.
const qdParameterTypeLfoRate lfoRate (0.1f, 20.0f, "Hz");
// The last two arguments shape the curve. The numbers fit a slope plus a cube of the distance
// above the centre: 0.01 + 1.98 x 0.5 = 1 at the middle, and 0.01 + 1.98 + 64.08 / 8 = 10 at the
// top.
const qdParameterTypeLfoRate lfoRateGiven ("%.2f", "Hz", 0.01f, 10.0f, 1.98f, 64.08f);
// The scale ends at 0.99, which puts 0 dB at 0.495 instead of 0.5. From there the limiter counts
// as off, with a plain value of 100, well outside the stated range.
const qdParameterTypeLimThresh limThresh ("%.1f", "dB", -12.0f, 12.0f);
const Gain::qdParameterTypeMixerFader fader ("%.2f", "dB", -100.0f, 24.0f);
// Three straight pieces going down: 16 to 9 bits over the first tenth, 9 to 3 up to 0.9, then 3 to
// 2. The middle of the long piece is therefore 6 bits.
const DigitalDistortion::qdParameterTypeBits bits ("%.2f", "bit", 16.0f, 2.0f);
// Positions are spaced by the reciprocal of the ratio: n = (1 - 1 / r) / (1 - 1 / 100). A ratio of
// 2 gives 0.5 / 0.99 = 0.50505, and 4 gives 0.75 / 0.99 = 0.75758.
const Compressor::qdParameterTypeCompressorRatio compRatio ("%.1f:1", nullptr, 1.0f, 100.0f);
const Dyn3Compressor::qdParameterTypeRatioDyn3 dyn3Ratio ("%.1f:1", nullptr, 1.0f, 100.0f);
const Expander::qdParameterTypeExpanderRatio expanderRatio ("1:%.1f", nullptr, 1.0f, 100.0f);
// Near the top, at 0.995 for one, the text becomes "+inf"; a typed time beyond 144 s is held at
// position 1.
const StereoReverb::qdParameterTypeW2RevT revTime ("%.1f", "s", 0.45f, 144.0f);
const SurroundReverb::qdParameterTypeW5RevT surroundRevTime ("%.1f", "s", 0.45f, 144.0f);
// Also spaced by reciprocals, now with a lower limit of 0.5: a Q of 1 sits at (2 - 1) / (2 - 0.1)
// = 0.526316.
const ThreeBandEQ::qdParameterTypeQ eqQ ("%.2f", nullptr, 0.5f, 10.0f);
const qdParameterTypeSMQ smQ ("%.2f", nullptr, 0.5f, 10.0f);
const TalkBox::qdParameterTypeVowel vowel ("%.3f", nullptr, 0.0f, 1.0f);
const AnimatedReverb::qdParameterTypeCompAttack compAttack ("%.2f", "ms", 0.0f, 0.8f, 0.00001f, 0.1f,
                                                            std::log (10000.0f));
const AnimatedReverb::qdParameterTypeCompRelease compRelease ("%.0f", "ms", 0.4f, 0.8f, 0.01f, 10.0f, std::log (1000.0f));
const qdParameterTypeCompAttackSM compAttackSM ("%.2f", "ms", 0.0f, 0.8f, 0.00001f, 0.1f, std::log (10000.0f));
const qdParameterTypeCompReleaseSM compReleaseSM ("%.0f", "ms", 0.4f, 0.8f, 0.01f, 10.0f, std::log (1000.0f));
const VintageBassline::qdParameterTypeEQEnv eqEnv ("%.2f", nullptr, 0.0f, 1.0f);
const VintageBassline::qdParameterTypeAttck attck ("%.2f", nullptr, 0.0f, 1.0f);
const VintageBassline::qdParameterTypeWaveform bassWave ("%.2f", nullptr, 0.0f, 1.0f);
const ElectricPianoModel::qdParameterAttack pianoAttack ("", "", 0.0f, 100.0f);
const ElectricPianoModel::qdParameterPUMix pickupMix ("", "", 0.0f, 100.0f);
// The range of 300 holds three sections of 100, one per blend, so 0.1 is 30 and reads "30% Saw",
// while 0.5 is 150 and reads "50% Square". In the last section the pulse figure falls from 50 by
// half the distance: 270 gives 50 - 70 / 2 = 15.
const AnaloguePoly::qdParameterTypeThermionWave thermionWave ("Tri", "", 0.0f, 300.0f);

// A squared curve: 0.25 gives 1 + 3999 x 0.0625 = 250.9 ms. The text changes to seconds at 1000
// ms, which is why 0.499 reads "997 ms" and 0.5, at 1000.75 ms, reads "1.00 s".
const Delay::qdParameterTypeDelayTime delayTime ("%.0f", "ms", 1.0f, 4000.0f);
const DynamicDelay::qdParameterTypeDelayTime dynamicDelayTime ("%.0f", "ms", 1.0f, 4000.0f);
const ProDelay::ParameterInfo_PD_DelayTime proDelayTime ("%.1f", "ms", 1.0f, 4000.0f);
const ParameterInfo_SM_DelayTime smDelayTime ("%.1f", "ms", 1.0f, 4000.0f);
const ThermionDelay::ParameterInfoDelayTime thermionDelayTime ("%.0f", "ms", 1.0f, 12000.0f);
const FinalDelay::ParameterInfoDelayTime finalDelayTime ("%.0f", "ms", 1.0f, 4000.0f);
// Shows "OFF" at position 1.0 and the plain squared curve elsewhere: at 0.5 that is 10 + 4990 x
// 0.25 = 1257.5 ms.
const SpecialParameterDisplay<qdParameterTypeSquared> offAtTop ("%.2f", "ms", 10.0f, 5000.0f, 1.0f, "OFF");
// The range is in seconds and the two flags choose sync and a squared curve. With both off the
// curve is linear: 0.125 x 4 = 0.5 s, shown as 500 ms.
const MultiTapDelay::qdParameterTypeDelay tap (nullptr, nullptr, 0.0f, 4.0f, false, false);
// Squared: 0.25 gives 4 x 0.0625 = 0.25 s, a quarter of what the linear tap would give.
const MultiTapDelay::qdParameterTypeDelay squaredTap (nullptr, nullptr, 0.0f, 4.0f, false, true);
// Sync takes precedence over the squared flag: 0.5 still gives 2.00, counted in sixteenths rather
// than seconds.
const MultiTapDelay::qdParameterTypeDelay syncedTap (nullptr, nullptr, 0.0f, 4.0f, true, true);
const MultiTapSurround::qdParameterTypeDelay surroundTap (nullptr, nullptr, 0.0f, 4.0f, false, false);
// The lower half is a square that ends at 0.1 s, so 0.25 gives 0.1 x 0.25 = 25 ms. Half of the
// travel thus serves times up to 100 ms, and the rest climbs to 10 s.
const T4EnvelopeTime envelopeTime ("%.2f", "s", 0.0f, 10.0f);
// The same kind of lower half, ending at 8 sixteenths: typing 2, a quarter of 8, lands on position
// 0.25.
const T4EnvelopeTimeSync envelopeTimeSync ("%.2f", "s", 0.0f, 800.0f);

const ModMatrixRow::qdParameterTypeExpInf expInf (0.01f, 100.0f, "s", nullptr);
const Zividir::qdParameterTypeGlide glide (1.0f, 2000.0f, "ms", "%.0f");
const FilterTapDelay::qdParameterTypeFbkDel feedbackDelay (0.05f, 4.0f, "s", nullptr);
// At the top the display text is empty, which also suppresses the unit text.
const StereoWidth::qdParameterTypeWidthAllpass widthAllpass (63.0f, 16000.0f, "Hz", nullptr);
// Shows 0 Hz at the bottom, although the range itself starts at 1 Hz.
const HighpassFilter::qdParameterTypeHPCutoff hpCutoff (1.0f, 1000.0f, "Hz", "%.0f");
const HalfSpeed::qdParameterTypeFilterLP_withOff lpWithOff (20.0f, 20000.0f, "Hz", nullptr);
const HalfSpeed::qdParameterTypeFilterHP_withOff hpWithOff (20.0f, 20000.0f, "Hz", nullptr);
const VinylNoise::qdParameterTypeRelease vinylRelease (0.01f, 10.0f, "s", nullptr);
const TinctorMKII::qdParameterTypeHP tinctorHP (20.0f, 6000.0f, "Hz", "%.0f");
const TinctorMKII::qdParameterTypeLP tinctorLP (200.0f, 20000.0f, "Hz", "%.0f");
// Descends exponentially from 20 kHz to 1 kHz, so the centre is the geometric mean, 4472.14 Hz. Up
// to at least 0.005 the value is 50 kHz instead, outside the stated range.
const DigitalDistortion::qdParameterTypeRate crushRate (20000.0f, 1000.0f, "Hz", nullptr);
const ProDelay::qdParameterTypeLFORate proLfoRate (10.0f, 5000.0f, "mHz", "%.0f");
const qdParameterTypeSMLFORate smLfoRate (10.0f, 5000.0f, "mHz", "%.0f");
// The centre is the geometric mean, 0.316228, and the exponent grows with the square of the
// distance from it. At 0.75 that is 10^(2.5 x 0.25) x 0.316228 = 1.3335, where an unwarped
// exponential would already have reached 5.62.
const AnaloguePoly::qdParameterTypeWarpedExp warpedExp (0.001f, 100.0f, "s", nullptr);

const qdParameterInterpolated<qdParameterTypeExp> interpolatedExp (20.0f, 20000.0f, "Hz", nullptr);
const qdParameterInterpolated<qdParameterTypeVariableExp> interpolatedCurve (0.001f, 12.0f, 5.0f, "s", nullptr);
// The final argument is the power: 0.5 gives 10 x 0.5^2 = 2.5. That position falls on a table
// entry, so interpolation adds no error.
const qdParameterInterpolated<qdParameterTypePower> interpolatedPower ("%.1f", nullptr, 0.0f, 10.0f, 2.0f);
// Position and value pairs: 0.1 at 0, 1 at 0.5 and 10 at 1, joined by straight lines.
const qdParameterInterpolated<qdParameterTypeCustomMeasurements> measured (std::vector<float> { 0.0f, 0.1f, 0.5f, 1.0f,
                                                                                                1.0f, 10.0f },
                                                                           "s");
const ParameterTypeStringStepSeqNote stepNote;

// One expected text. The type is held by base pointer, so a single table can mix unrelated types
// and each call is resolved virtually.
struct DisplayCase
{
    const qdParameterType* type;
    float n;
    const char* textWithUnit; // the display text, one blank and the unit text
};

// The cases cluster around the places where a text changes form: the ends, the centres, and the
// points where a unit or a word takes over from a number. Where a type has no unit text the
// expected string still ends in the joining blank, as in "No Fade ".
TEST (SpecialisedParameterTypes, DisplayTexts)
{
    // The vowel type reads "OO" at both 0 and 1, as its sequence closes on itself. The multi-tap
    // texts have two blanks because the display text brings one of its own before the joining
    // blank; the surround variant does not.
    const DisplayCase cases[] {
        { &styleMix, 0.25f, "A:100% B:50% " },
        { &styleMix, 0.75f, "A:50% B:100% " },
        { &styleMix, 0.5f, "A:100% B:100% " },
        { &lfoFade, 1.0f, "20.00s fadein " },
        { &lfoFade, 0.25f, "5.00s fadeout " },
        { &lfoFade, 0.5f, "No Fade " },
        { &lfoFade, 0.504f, "No Fade " },
        { &sourceMix, 0.3f, "70:30 " },
        { &macroKnob, 0.9f, "On " },
        { &loHi, 0.25f, "75:25 " },
        { &delayRatio, 0.3f, "80:100 " },
        { &delayRatio, 0.7f, "100:80 " },
        { &delayRatio, 0.5f, "100:100 " },
        { &lfoRate, 0.0f, "0.10 Hz" },
        { &lfoRate, 0.5f, "1.00 Hz" },
        { &lfoRate, 1.0f, "20.0 Hz" },
        { &limThresh, 0.0f, "-12.0 dB" },
        { &limThresh, 0.495f, "0.0 dB" },
        { &limThresh, 0.99f, "Off " },
        { &fader, 0.0f, "-inf dB" },
        { &fader, 1.0f, "24.00 dB" },
        { &bits, 0.5f, "6.00 bit" },
        { &compRatio, 0.0f, "1.0:1 " },
        { &compRatio, 0.5f, "2.0:1 " },
        { &compRatio, 1.0f, "100:1 " },
        { &dyn3Ratio, 1.0f, "100.0:1 " },
        { &expanderRatio, 0.0f, "1:1.0 " },
        { &expanderRatio, 1.0f, "1:100 " },
        { &revTime, 0.995f, "+inf s" },
        { &revTime, 0.5f, "1.9 s" },
        { &surroundRevTime, 1.0f, "+inf s" },
        { &eqQ, 0.0f, "0.50 " },
        { &eqQ, 1.0f, "10.00 " },
        { &smQ, 1.0f, "10.00 " },
        { &vowel, 0.25f, "AH - 0.250 " },
        { &vowel, 1.0f, "OO - 1.000 " },
        { &vowel, 0.0f, "OO - 0.000 " },
        { &eqEnv, 0.75f, "Freq 50% " },
        { &eqEnv, 0.25f, "Gain 50% " },
        { &eqEnv, 0.5f, "Off " },
        { &attck, 0.75f, "50% Hard " },
        { &attck, 0.25f, "50% Soft " },
        { &attck, 0.5f, "Neutral " },
        { &bassWave, 0.0f, "Saw Oct " },
        { &bassWave, 0.2f, "39%Oct 61%Sw " },
        { &bassWave, 0.33f, "Saw " },
        { &bassWave, 0.5f, "52%Sw 48%Squ " },
        { &bassWave, 0.66f, "Square " },
        { &bassWave, 0.8f, "61%Sq 39%Sn " },
        { &bassWave, 1.0f, "Sine " },
        { &pianoAttack, 0.75f, "50% Soft " },
        { &pianoAttack, 0.25f, "50% Hard " },
        { &pickupMix, 0.01f, "El-Static " },
        { &pickupMix, 0.25f, "50% El-Sta. " },
        { &pickupMix, 0.75f, "50% El-Mag. " },
        { &pickupMix, 1.0f, "El-Magnetic " },
        { &thermionWave, 0.0f, "Tri " },
        { &thermionWave, 0.1f, "30% Saw " },
        { &thermionWave, 1.0f / 3.0f, "Saw " },
        { &thermionWave, 0.5f, "50% Square " },
        { &thermionWave, 2.0f / 3.0f, "Square " },
        { &thermionWave, 0.9f, "15% Pulse " },
        { &thermionWave, 1.0f, "1% Pulse " },

        { &delayTime, 0.25f, "251 ms" },
        { &delayTime, 0.499f, "997 ms" },
        { &delayTime, 0.5f, "1.00 s" },
        { &dynamicDelayTime, 1.0f, "4.00 s" },
        { &proDelayTime, 0.25f, "250.9 ms" },
        { &smDelayTime, 1.0f, "4.00 s" },
        { &thermionDelayTime, 0.0f, "1 ms" },
        { &thermionDelayTime, 0.25f, "375 ms" },
        { &thermionDelayTime, 0.5f, "1.50 s" },
        { &finalDelayTime, 0.0f, "1 ms" },
        { &offAtTop, 1.0f, "OFF" },
        { &offAtTop, 0.5f, "1257.50 ms" },
        { &tap, 0.125f, "500  ms" },
        { &tap, 0.5f, "2.00  s" },
        { &squaredTap, 0.25f, "250  ms" },
        { &syncedTap, 0.5f, "2.00 /16th" },
        { &surroundTap, 0.125f, "500 ms" },
        { &surroundTap, 1.0f, "4.00 s" },
        { &envelopeTime, 0.5f, "100 ms" },
        { &envelopeTime, 1.0f, "10.0 s" },
        { &envelopeTime, 0.25f, "25.0 ms" },
        { &envelopeTime, 0.75f, "460 ms" },
        { &envelopeTime, 0.0f, "0.0 ms" },
        { &envelopeTimeSync, 0.5f, "8.00 /16th" },
        { &envelopeTimeSync, 1.0f, "800.0 /16th" },

        { &expInf, 0.99f, "inf " },
        { &expInf, 0.0f, "10.0 ms" },
        { &glide, 0.0f, "Off " },
        { &glide, 1.0f, "2000 ms" },
        { &feedbackDelay, 1.0f, "Linked " },
        { &widthAllpass, 1.0f, "" }, // no number, so the unit "Off" is not appended
        { &widthAllpass, 0.0f, "63.0 Hz" },
        { &hpCutoff, 0.0f, "0 Hz" },
        { &hpCutoff, 1.0f, "1000 Hz" },
        { &lpWithOff, 1.0f, "Off " },
        { &lpWithOff, 0.999f, "19.9 kHz" },
        { &hpWithOff, 0.0f, "Off " },
        { &hpWithOff, 1.0f, "20.0 kHz" },
        { &vinylRelease, 1.0f, "Inf s" },
        { &tinctorHP, 0.005f, "Off " },
        { &tinctorHP, 1.0f, "6000 Hz" },
        { &tinctorLP, 1.0f, "Off " },
        { &tinctorLP, 0.0f, "200 Hz" },
        { &crushRate, 0.0f, "50.0 kHz" },
        { &crushRate, 1.0f, "1.00 kHz" },
        { &proLfoRate, 0.0f, "10 mHz" },
        { &proLfoRate, 1.0f, "5.00 Hz" },
        { &smLfoRate, 0.0f, "10 mHz" },
        { &warpedExp, 1.0f, "100 s" },

        { &interpolatedExp, 0.0f, "20.0 Hz" },
        { &measured, 0.75f, "5.50 s" },
        { &stepNote, 60.0f / 129.0f, "C5 " },
        { &stepNote, 128.0f / 129.0f, "Tie " },
        { &stepNote, 1.0f, "None " },
    };

    for (const auto& c : cases)
    {
        // The expected text names the failing row, since the table gives its cases no other label.
        SCOPED_TRACE (std::string (c.textWithUnit) + " at " + std::to_string (c.n));
        EXPECT_EQ (displayWithUnit (*c.type, c.n), c.textWithUnit);
    }

    // The special value shows its word alone; the display text itself is the word too.
    EXPECT_EQ (display (offAtTop, 1.0f), "OFF");
    EXPECT_EQ (display (widthAllpass, 1.0f), "");
}

// Checks the number behind the text. The two can differ: the limiter threshold is 100 where it
// shows "Off", and the delay time is 1000.75 where it shows "1.00 s".
TEST (SpecialisedParameterTypes, NormalisedToPlain)
{
    expectPlainValues ({
        { &lfoRate, 0.0f, 0.1f },
        { &lfoRate, 0.5f, 1.0f },
        { &lfoRate, 1.0f, 20.0f },
        { &lfoRate, 0.25f, 0.55f },
        { &lfoRateGiven, 1.0f, 10.0f },
        { &limThresh, 0.0f, -12.0f },
        { &limThresh, 0.495f, 0.0f },
        { &limThresh, 0.99f, 100.0f },
        { &bits, 0.0f, 16.0f },
        { &bits, 0.1f, 9.0f },
        { &bits, 0.9f, 3.0f },
        { &bits, 1.0f, 2.0f },
        { &compAttack, 0.0f, 0.01f },
        { &compAttack, 1.0f, 19.9986f },
        { &compAttackSM, 1.0f, 19.9986f },
        { &compRelease, 0.0f, 100.115f },
        { &compRelease, 1.0f, 2499.77f },
        { &compReleaseSM, 0.0f, 100.115f },
        { &delayTime, 0.5f, 1000.75f },
        { &tap, 0.5f, 2.0f },
        { &squaredTap, 0.5f, 1.0f },
        { &envelopeTime, 0.5f, 0.1f },
        { &envelopeTime, 1.0f, 10.0f },
        { &envelopeTime, 0.75f, 0.460109f },
        { &envelopeTime, 0.0f, 0.0f },
        { &crushRate, 0.005f, 50000.0f },
        { &crushRate, 0.5f, 4472.14f },
        { &warpedExp, 0.0f, 0.001f },
        { &warpedExp, 0.5f, 0.316228f },
        { &warpedExp, 0.75f, 1.33352f },
        { &warpedExp, 1.0f, 100.0f },
        { &measured, 0.0f, 0.1f },
        { &measured, 0.25f, 0.55f },
        { &measured, 0.5f, 1.0f },
        { &measured, 1.0f, 10.0f },
        { &interpolatedPower, 0.5f, 2.5f },
        { &stepNote, 60.0f / 129.0f, 60.0f },
        { &styleMix, 0.25f, 25.0f },
    });
}

// One text to read, with the position it should produce; expected equals the current value where
// the text is meant to be refused.
struct ParseCase
{
    const qdParameterType* type;
    const char* text;
    float expected;
};

TEST (SpecialisedParameterTypes, ParseTexts)
{
    const float current = 0.3f; // kept where the text cannot be read

    // Readable numbers out of range are held at an end, while words and non-finite parts keep the
    // current value. The taps take a large number as milliseconds, so "500" is 0.5 s at position
    // 0.125, but "2" is 2 s at 0.5. The envelope time reads bare numbers as seconds. For the
    // exponential, "2k" gives log (2000 / 20) / log (20000 / 20).
    const ParseCase cases[] {
        { &delayRatio, "80:100", 0.3f },
        { &delayRatio, "100:80", 0.7f },
        { &delayRatio, "100", 0.5f },
        { &delayRatio, "0:0", 0.0f },
        { &delayRatio, "-5:100", 0.0f },
        { &delayRatio, "1000:1", 1.0f },
        { &delayRatio, "ratio", current },
        { &delayRatio, "nan:1", current },
        { &delayRatio, "inf:inf", current },
        { &lfoRate, "0.55", 0.25f },
        { &lfoRate, "25", 1.0f },
        { &lfoRate, "-5", 0.0f },
        { &lfoRate, "20", 1.0f },
        { &lfoRate, "fast", current },
        { &compRatio, "2", 0.505050f },
        { &compRatio, "100", 1.0f },
        { &compRatio, "0.5", 0.0f },
        { &compRatio, "500", 1.0f },
        { &compRatio, "hard", current },
        { &dyn3Ratio, "2:1", 0.505050f },
        { &expanderRatio, "1:2", 0.505050f },
        { &expanderRatio, "4", 0.757575f },
        { &expanderRatio, "1:", current },
        { &revTime, "1.9", 0.5f },
        { &revTime, "0.1", 0.0f },
        { &revTime, "200", 1.0f },
        { &revTime, "long", current },
        { &eqQ, "10", 1.0f },
        { &eqQ, "1", 0.526316f },
        { &eqQ, "0.5", 0.0f },
        { &eqQ, "0", 0.0f },
        { &smQ, "wide", current },
        { &tap, "500", 0.125f },
        { &tap, "2", 0.5f },
        { &tap, "-3", 0.0f },
        { &tap, "9999", 1.0f },
        { &tap, "soon", current },
        { &squaredTap, "1", 0.5f },
        { &squaredTap, "soon", current },
        { &syncedTap, "1", 0.25f },
        { &envelopeTime, "0.1", 0.5f },
        { &envelopeTime, "0.025", 0.25f },
        { &envelopeTime, "10", 1.0f },
        { &envelopeTime, "-1", 0.0f },
        { &envelopeTime, "slow", current },
        { &envelopeTimeSync, "2", 0.25f },
        { &warpedExp, "1.3335", 0.75f },
        { &warpedExp, "100", 1.0f },
        { &warpedExp, "1m", 0.0f },
        { &warpedExp, "?", current },
        { &measured, "5.5", 0.75f },
        { &measured, "0.55", 0.25f },
        { &measured, "100", 1.0f },
        { &measured, "0", 0.0f },
        { &measured, "many", current },
        { &interpolatedExp, "2k", std::log (100.0f) / std::log (1000.0f) },
        { &stepNote, "c5", 60.0f / 129.0f },
        { &stepNote, "tie", 128.0f / 129.0f },
        { &stepNote, "None", 1.0f },
        { &stepNote, "x", current },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The tolerance absorbs the six-digit rounding of the expected positions and the error of
        // the curves that are inverted numerically.
        EXPECT_NEAR (c.type->parseText (c.text, current), c.expected, 1.0e-4f);
    }
}

TEST (SpecialisedParameterTypes, DisplayedTextParsesBackToTheSameText)
{
    // Types whose display and parsing use the same units: what a user copies back in shows the same text.
    const qdParameterType* types[] { &delayRatio, &compRatio,   &dyn3Ratio,  &expanderRatio, &revTime,   &eqQ,
                                     &tap,        &surroundTap, &squaredTap, &syncedTap,     &warpedExp, &measured };

    for (const auto* type : types)
    {
        // A step of 1/16 is exact in binary, so the sum does not drift. The last position is
        // 0.9375, short of the zone where the reverb time shows "+inf" and has no number to read
        // back.
        for (float n = 0.0f; n <= 0.95f; n += 0.0625f)
        {
            const std::string shown = displayWithUnit (*type, n);
            SCOPED_TRACE (shown + " at " + std::to_string (n));
            // Compares texts, not positions, because display rounding loses digits. The fallback
            // of 0 exposes unreadable text: the result would show the lowest value instead of the
            // one asked for.
            EXPECT_EQ (displayWithUnit (*type, type->parseText (shown.c_str(), 0.0f)), shown);
        }
    }

    // The LFO rate's four Newton steps and the interpolated table's straight segments come close to the
    // shown value, not always to its last digit.
    for (const qdParameterType* type : { (const qdParameterType*) &lfoRate, (const qdParameterType*) &interpolatedExp })
    {
        for (float n = 0.0f; n <= 0.95f; n += 0.0625f)
        {
            const std::string shown = displayWithUnit (*type, n);
            SCOPED_TRACE (shown + " at " + std::to_string (n));
            const float plain = type->toPlain (n);
            // The allowance is 1.5 percent plus a fixed part that keeps small values from
            // demanding more than the text holds: at 1 Hz it comes to 0.021 Hz.
            EXPECT_NEAR (type->toPlain (type->parseText (shown.c_str(), 0.0f)), plain,
                         plain * 0.015f + 0.006f); // and the display's two decimals
        }
    }
}

// The kind depends on the class a type is built on, not on its special texts. Wrappers pass on the
// kind of the type they wrap, so the interpolated power type reports 4 and the interpolated
// exponential ones 8.
TEST (SpecialisedParameterTypes, KindsFollowTheCoreClass)
{
    const std::pair<const qdParameterType*, int> kinds[] {
        { &styleMix, 1 },
        { &lfoFade, 1 },
        { &macroKnob, 1 },
        { &delayRatio, 1 },
        { &lfoRate, 1 },
        { &compRatio, 1 },
        { &revTime, 1 },
        { &eqQ, 1 },
        { &compAttack, 1 },
        { &thermionWave, 1 },
        { &tap, 1 },
        { &envelopeTime, 1 },
        { &envelopeTimeSync, 1 },
        { &measured, 1 },
        { &delayTime, 2 },
        { &thermionDelayTime, 2 },
        { &offAtTop, 2 },
        { &expInf, 8 },
        { &crushRate, 8 },
        { &proLfoRate, 8 },
        { &warpedExp, 8 },
        { &interpolatedExp, 8 },
        { &interpolatedCurve, 8 },
        { &interpolatedPower, 4 },
        { &stepNote, 17 },
    };

    for (const auto& [type, kind] : kinds)
        EXPECT_EQ (type->getKind(), kind);

    // Compared through std::string so that characters are matched, not addresses. This instance
    // was built without a format, yet it reports one.
    EXPECT_EQ (lfoRate.getFormat(), std::string ("%.2f"));
    // The style mix was given two names and no range, so 100 is the type's own upper limit.
    EXPECT_EQ (styleMix.getMax(), 100.0f);
    // The measured curve was given no limits either; they come from its points, 0.1 at the first
    // and 10 at the last.
    EXPECT_EQ (measured.getMin(), 0.1f);
    EXPECT_EQ (measured.getMax(), 10.0f);
}
} // namespace
