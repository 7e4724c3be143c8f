/*
 * Defines the drum synthesizer's 42 parameter types and its two tables: a single-row table, then a
 * compile-time list of 282 controls. The listed rows hold an id, the address of this group and a
 * one-based type number, plus a further number from KOn onwards. On first use tables() obtains the
 * types, builds the one-row table and then the listed one, and returns both in that order. The
 * type list, the numbers in the rows and the group object depend on each other, so they have to be
 * changed together.
 */
#include "catalogue/framework/ExpVariantParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/ParameterType.h"
#include "catalogue/framework/catalogue/CatalogueRows.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <iterator>

// Drum synthesizer: per-instrument kick, tom/conga, snare, clap, hi-hat, cymbal and percussion models.
namespace Halden::T4M::catalogue
{
namespace zividir
{
namespace
{
// Types are shared across the sound blocks, so a member named after one control often serves
// several. The list below points at members of this same object, so a copy would carry pointers
// into the original.
struct Types
{
    // Shared by the level rows of the K, MGn, MGn2, MSm1 to MSm3 and MK9 blocks. MKtLevel and
    // MKt2Level use the percentage type, number 2, instead, so those levels are not in dB.
    qdParameterTypedB kLevel { "%+.1f", "dB", -100.0f, 12.0f, "-Inf" };
    // Type number 2 is the general 0 to 100% amount, used by macros, decays, filters and reserved
    // rows alike. Changing its range or format touches far more than Volume.
    qdParameterTypePercent volume { "%.0f", "%", 0.0f, 100.0f };
    // Besides Velo2, the Tune rows of the MGn and MSm blocks use this two-sided type, so tuning is
    // given there in signed percent and not in semitones or Hz.
    qdParameterTypeBiPercent velo2 { "%+.0f", "%", -100.0f, 100.0f };
    // Every row whose id ends in On uses this switch, as do others such as Chromatic, KHarmTrack
    // and the FreqX10 rows.
    qdParameterTypeOnOff oneshot { "%d", nullptr, 0, 1 };
    // Serves both KFreq and MK9Freq, so the two kick blocks keep the same 30 to 80 Hz span.
    qdParameterTypeFloat kFreq { "%.0f", "Hz", 30.0f, 80.0f };
    // Used by MKtFreq and MKt2Freq. Each has a FreqX10 switch in the next row, a separate control
    // that this 1000 Hz limit does not take into account.
    qdParameterTypeFloat mKtFreq { "%.0f", "Hz", 30.0f, 1000.0f };
    qdParameterTypeFloat unused7 { "%.0f", "Hz", 300.0f, 10000.0f };
    // Every Hold row uses this type, from KHold to MK9Hold, so one edit changes the longest hold
    // in all those blocks. HoldDecay rows are percentages and are not affected.
    qdParameterTypeFloat kHold { "%.0f", "ms", 0.0f, 500.0f };
    // Two decimals suit the short 0 to 10 ms span, where whole milliseconds would leave only
    // eleven different readings. KAttack is not tied to it and uses the percentage type.
    qdParameterTypeFloat mKtAttack { "%.2f", "ms", 0.0f, 10.0f };
    qdParameterTypeFloat kRumbleFadeIn { "%.0f", "ms", 0.0f, 100.0f };
    qdParameterTypeFloat mGnStart { "%.0f", "ms", 0.0f, 200.0f };
    qdParameterTypeFloat kStartDec { "%.0f", "ms", 0.0f, 50.0f };
    // Shared by KStartFreq and MK9StartFreq. The lower limit, 80 Hz, equals the top of kFreq, so
    // within these ranges a start frequency is never below the main one.
    qdParameterTypeExp kStartFreq { 80.0f, 14000.0f, "Hz", "%.0f" };
    // The unit text marks the value as a multiple of a frequency and not as Hz. Three decimals are
    // needed to show the lower limit, 0.125, exactly.
    qdParameterTypeExp mKtFMModFreq { 0.125f, 100.0f, "*Freq", "%.3f" };
    qdParameterTypeString unused15 { "Mode 1|Mode 2|Mode 3|Mode 4|Mode 5|Mode 6", -1 };
    qdParameterTypeString mKtSpectrum { "Kettle|Conga", -1 };
    // Ten names, with Eighty at zero-based position 0 and Clipped at 9. The Model row picks this
    // type as number 17.
    qdParameterTypeString model { "Eighty|Ninety|Driven 8|Hybrid|Trance|Natural A|Natural B|Hard 1|Hard 2|Clipped", -1 };
    qdParameterTypeString unused18 { "Eighty|Ninety|Natural|Ring|Comp A|Comp B|Bandpass", -1 };
    qdParameterTypeString unused19 { "Eighty|Noise|Ninety A|Ninety B|Electric|Complex|Bandpass", -1 };
    qdParameterTypeString unused20 { "Noise|Clap|Click", -1 };
    qdParameterTypeString unused21 { "Eighty|Ninety|Noise|Complex|Bandpass", -1 };
    qdParameterTypeString unused22 { "Ninety|Eighty|Complex|Bandpass", -1 };
    qdParameterTypeString unused23 { "Ninety|Natural|Eighty|Pitch", -1 };
    qdParameterTypeString unused24 {
        "Rim 9|Stick 8|Rim|Cowbell|Clave 8|Conga 8|Conga|Bongo|Tambourine|Shaker|Darbuka|Timpani|Tabla|FM Synth", -1
    };
    qdParameterTypeString instrument { "Kick|Snare|Clap|Hi-Hat|Ride|Crash|Tom|Percussion", -1 };
    // Labels and positions differ: the entry called 8 follows five 808 names and two 909 names, so
    // it sits at zero-based position 7. All three Sample rows share the list.
    qdParameterTypeString mSm1Sample { "808-1|808-2|808-3|808-4|808-5|909-CL|909-CR|8|9|10|11|12|13|14|15|", -1 };
    // The last three labels are plain digits that count from one, so the entry called 4 is at
    // zero-based position 3.
    qdParameterTypeString mGnSpektrum { "Noise|OH909|RD909|4|5|6", -1 };
    // The entries are not in rising order: 24 comes first and 12 third. Sorting them would change
    // which entry each position selects for all three MSm blocks.
    qdParameterTypeString mSm1ClipLPMode { "24|18|12|24db LIN-DEC", -1 };
    qdParameterTypeString mGnGrainMode { "Count|Env-Rand|Env", -1 };
    qdParameterTypeExp unused30 { 500.0f, 20000.0f, "Hz", "%.0f" };
    qdParameterTypeExp unused31 { 50.0f, 10000.0f, "Hz", "%.0f" };
    // Shared by both grain speed rows. The related vari, depth and decay rows are percentages, so
    // this is the only grain speed control given in Hz.
    qdParameterTypeExp mGnGrainSpeed { 2.0f, 1000.0f, "Hz", "%.2f" };
    // One decimal keeps the shortest fade readable, since 0.1 ms would print as 0 with no
    // decimals.
    qdParameterTypeExp mSm1FadeIn { 0.1f, 500.0f, "ms", "%.1f" };
    // Only MRmFreq1 is given in Hz; the next two frequency rows use the unitless type below, so
    // the three values cannot be compared directly.
    qdParameterTypeFloat mRmFreq1 { "%.0f", "Hz", 100.0f, 4000.0f };
    // Used by MRmFreq2 and MRmFreq3. It has no unit and runs from 1 to 20, so it must not be read
    // as Hz despite the row names.
    qdParameterTypeFloat mRmFreq2 { "%.2f", "", 1.0f, 20.0f };
    // The unit is microseconds, unlike the millisecond times above: the 5000 limit is 5 ms.
    qdParameterTypeFloat mK9NoiseAtt { "%.0f", "us", 0.0f, 5000.0f };
    // Only the bar separates entries; the colons and spaces belong to the six labels.
    qdParameterTypeString mGnBandpass { "24LH R:L|24LH R:H|6L24H R:H|CLAP MD|2BP Mix|BP Mix", -1 };
    // None takes the first place, so each Param number equals its zero-based position: Param 3 is
    // at 3 and Param 8 at 8. Putting another entry in front would break that match.
    qdParameterTypeString velo2Target { "None|Param 1|Param 2|Param 3|Param 4|Param 5|Param 6|Param 7|Param 8", -1 };
    qdParameterTypeString mK9NineMode { "80old|808|909|90old", -1 };
    qdParameterTypeString mSm1Clip { "Normal|Clip|Swing", -1 };
    // This class comes from the Zividir namespace, which C++ keeps apart from the lower-case
    // zividir around this code. Its arguments follow the exponential order: limits, unit, format.
    Zividir::qdParameterTypeGlide glideTime { 1.0f, 2000.0f, "ms", "%.0f" };
    qdParameterTypeFloat x { "", nullptr, 0.0f, 0.0f };

    // Seven entries to a line make the numbers easy to find: the fourth line starts at 22, so
    // instrument is 25 and mGnSpektrum 27. The listed rows store these numbers as plain integers,
    // so inserting or removing an entry silently gives later rows a different type; a new type is
    // best added at the end. The fixed size of 42 rejects extra entries, but a shortfall would
    // leave null pointers at the end.
    const qdParameterType* const list[42] {
        &kLevel,       &volume,      &velo2,         &oneshot,       &kFreq,      &mKtFreq,     &unused7,
        &kHold,        &mKtAttack,   &kRumbleFadeIn, &mGnStart,      &kStartDec,  &kStartFreq,  &mKtFMModFreq,
        &unused15,     &mKtSpectrum, &model,         &unused18,      &unused19,   &unused20,    &unused21,
        &unused22,     &unused23,    &unused24,      &instrument,    &mSm1Sample, &mGnSpektrum, &mSm1ClipLPMode,
        &mGnGrainMode, &unused30,    &unused31,      &mGnGrainSpeed, &mSm1FadeIn, &mRmFreq1,    &mRmFreq2,
        &mK9NoiseAtt,  &mGnBandpass, &velo2Target,   &mK9NineMode,   &mSm1Clip,   &glideTime,   &x
    };
};

TypeList types()
{
    return builtOnce<Types>().list;
}

// Row ids and types in index order.
constexpr ListedRow listedRows[] {
    { "Model", &zividirGroup, 17 },
    { "Volume", &zividirGroup, 2 },
    { "Velo", &zividirGroup, 2 },
    { "Velo2", &zividirGroup, 3 },
    { "Velo2Target", &zividirGroup, 38 },
    { "Oneshot", &zividirGroup, 4 },
    { "GlideTime", &zividirGroup, 41 },
    { "Chromatic", &zividirGroup, 4 },
    { "Macro1", &zividirGroup, 2 },
    { "Macro2", &zividirGroup, 2 },
    { "Macro3", &zividirGroup, 2 },
    { "Macro4", &zividirGroup, 2 },
    { "Macro5", &zividirGroup, 2 },
    { "Macro6", &zividirGroup, 2 },
    { "Macro7", &zividirGroup, 2 },
    { "Macro8", &zividirGroup, 2 },
    { "Instrument", &zividirGroup, 25 },
    { "KOn", &zividirGroup, 4, 1 },
    { "KLevel", &zividirGroup, 1, 1 },
    { "KHold", &zividirGroup, 8, 1 },
    { "KDecay", &zividirGroup, 2, 1 },
    { "KClick", &zividirGroup, 2, 1 },
    { "KFreq", &zividirGroup, 5, 1 },
    { "KStartFreq", &zividirGroup, 13, 1 },
    { "KPitchSpeed", &zividirGroup, 2, 1 },
    { "KPitchSpeedTweak", &zividirGroup, 2, 1 },
    { "KAttack", &zividirGroup, 2, 1 },
    { "KPunch", &zividirGroup, 2, 1 },
    { "KRumble", &zividirGroup, 2, 1 },
    { "KDist", &zividirGroup, 2, 1 },
    { "KDistType", &zividirGroup, 4, 1 },
    { "KHarm", &zividirGroup, 2, 1 },
    { "KHarmTrack", &zividirGroup, 4, 1 },
    { "KHarmDecay", &zividirGroup, 2, 1 },
    { "KClickNoizLev", &zividirGroup, 2, 1 },
    { "KClickNoizStyle", &zividirGroup, 2, 1 },
    { "KClickNoizFilt", &zividirGroup, 2, 1 },
    { "KClickNoizDec", &zividirGroup, 2, 1 },
    { "KClickNoizFiltDec", &zividirGroup, 2, 1 },
    { "KClickNoizPitch", &zividirGroup, 2, 1 },
    { "KHarm05", &zividirGroup, 2, 1 },
    { "KRumbleFadeIn", &zividirGroup, 10, 1 },
    { "KStartDec", &zividirGroup, 12, 1 },
    { "KReserved4", &zividirGroup, 2, 1 },
    { "KReserved5", &zividirGroup, 2, 1 },
    { "MKtOn", &zividirGroup, 4, 1 },
    { "MKtLevel", &zividirGroup, 2, 2 },
    { "MKtFreq", &zividirGroup, 6, 2 },
    { "MKtFreqX10", &zividirGroup, 4, 2 },
    { "MKtDecay", &zividirGroup, 2, 2 },
    { "MKtRelease", &zividirGroup, 2, 2 },
    { "MKtAttack", &zividirGroup, 9, 2 },
    { "MKtSpike", &zividirGroup, 2, 2 },
    { "MKtSpikeDecay", &zividirGroup, 2, 2 },
    { "MKtHarmLevel", &zividirGroup, 2, 2 },
    { "MKtHarmDamp", &zividirGroup, 2, 2 },
    { "MKtHarmHigh", &zividirGroup, 2, 2 },
    { "MKtHarmWidth", &zividirGroup, 2, 2 },
    { "MKtSpectrum", &zividirGroup, 16, 2 },
    { "MKtHarmonizeSpeed", &zividirGroup, 2, 2 },
    { "MKtPitch", &zividirGroup, 2, 2 },
    { "MKtPitchDecay", &zividirGroup, 2, 2 },
    { "MKtFM", &zividirGroup, 2, 2 },
    { "MKtFMModFreq", &zividirGroup, 14, 2 },
    { "MKtFMModShape", &zividirGroup, 2, 2 },
    { "MKtFMDecay", &zividirGroup, 2, 2 },
    { "MKtFMModPitchTrack", &zividirGroup, 4, 2 },
    { "MKtFM2", &zividirGroup, 2, 2 },
    { "MKtFM2ModFreq", &zividirGroup, 14, 2 },
    { "MKtFM2ModShape", &zividirGroup, 2, 2 },
    { "MKtFM2Decay", &zividirGroup, 2, 2 },
    { "MKtFM2ModPitchTrack", &zividirGroup, 4, 2 },
    { "MKtFM2ToFM1", &zividirGroup, 4, 2 },
    { "MKtDist", &zividirGroup, 2, 2 },
    { "MKtDistDecay", &zividirGroup, 2, 2 },
    { "MKtHold", &zividirGroup, 8, 2 },
    { "MKtReserved2", &zividirGroup, 2, 2 },
    { "MKtReserved3", &zividirGroup, 2, 2 },
    { "MKtReserved4", &zividirGroup, 2, 2 },
    { "MKtReserved5", &zividirGroup, 2, 2 },
    { "MGnOn", &zividirGroup, 4, 3 },
    { "MGnLevel", &zividirGroup, 1, 3 },
    { "MGnWidth", &zividirGroup, 2, 3 },
    { "MGnHold", &zividirGroup, 8, 3 },
    { "MGnDecay", &zividirGroup, 2, 3 },
    { "MGnRelease", &zividirGroup, 2, 3 },
    { "MGnMidFreq", &zividirGroup, 2, 3 },
    { "MGnBandWidth", &zividirGroup, 2, 3 },
    { "MGnFilterReso", &zividirGroup, 2, 3 },
    { "MGnFilterDecay", &zividirGroup, 2, 3 },
    { "MGnFilterEnvDepth", &zividirGroup, 2, 3 },
    { "MGnGrainSmooth", &zividirGroup, 2, 3 },
    { "MGnGrainDecay", &zividirGroup, 2, 3 },
    { "MGnGrainSpeed", &zividirGroup, 32, 3 },
    { "MGnGrainSpeedVari", &zividirGroup, 2, 3 },
    { "MGnGrainSpeedEnvDepth", &zividirGroup, 2, 3 },
    { "MGnGrainSpeedDecay", &zividirGroup, 2, 3 },
    { "MGnDensity", &zividirGroup, 2, 3 },
    { "MGnDensityEnvDepth", &zividirGroup, 2, 3 },
    { "MGnDensityDecay", &zividirGroup, 2, 3 },
    { "MGnTune", &zividirGroup, 3, 3 },
    { "MGnAntiBoost", &zividirGroup, 2, 3 },
    { "MGnUnused", &zividirGroup, 2, 3 },
    { "MGnSpike", &zividirGroup, 2, 3 },
    { "MGnSpikeLen", &zividirGroup, 2, 3 },
    { "MGnSpektrum", &zividirGroup, 27, 3 },
    { "MGnStart", &zividirGroup, 11, 3 },
    { "MGnBandpass", &zividirGroup, 37, 3 },
    { "MGnTweakVol", &zividirGroup, 2, 3 },
    { "MGnGrainMode", &zividirGroup, 29, 3 },
    { "MKt2On", &zividirGroup, 4, 4 },
    { "MKt2Level", &zividirGroup, 2, 4 },
    { "MKt2Freq", &zividirGroup, 6, 4 },
    { "MKt2FreqX10", &zividirGroup, 4, 4 },
    { "MKt2Decay", &zividirGroup, 2, 4 },
    { "MKt2Release", &zividirGroup, 2, 4 },
    { "MKt2Attack", &zividirGroup, 9, 4 },
    { "MKt2Spike", &zividirGroup, 2, 4 },
    { "MKt2SpikeDecay", &zividirGroup, 2, 4 },
    { "MKt2HarmLevel", &zividirGroup, 2, 4 },
    { "MKt2HarmDamp", &zividirGroup, 2, 4 },
    { "MKt2HarmHigh", &zividirGroup, 2, 4 },
    { "MKt2HarmWidth", &zividirGroup, 2, 4 },
    { "MKt2Spectrum", &zividirGroup, 16, 4 },
    { "MKt2HarmonizeSpeed", &zividirGroup, 2, 4 },
    { "MKt2Pitch", &zividirGroup, 2, 4 },
    { "MKt2PitchDecay", &zividirGroup, 2, 4 },
    { "MKt2FM", &zividirGroup, 2, 4 },
    { "MKt2FMModFreq", &zividirGroup, 14, 4 },
    { "MKt2FMModShape", &zividirGroup, 2, 4 },
    { "MKt2FMDecay", &zividirGroup, 2, 4 },
    { "MKt2FMModPitchTrack", &zividirGroup, 4, 4 },
    { "MKt2FM2", &zividirGroup, 2, 4 },
    { "MKt2FM2ModFreq", &zividirGroup, 14, 4 },
    { "MKt2FM2ModShape", &zividirGroup, 2, 4 },
    { "MKt2FM2Decay", &zividirGroup, 2, 4 },
    { "MKt2FM2ModPitchTrack", &zividirGroup, 4, 4 },
    { "MKt2FM2ToFM1", &zividirGroup, 4, 4 },
    { "MKt2Dist", &zividirGroup, 2, 4 },
    { "MKt2DistDecay", &zividirGroup, 2, 4 },
    { "MKt2Hold", &zividirGroup, 8, 4 },
    { "MKt2Reserved2", &zividirGroup, 2, 4 },
    { "MKt2Reserved3", &zividirGroup, 2, 4 },
    { "MKt2Reserved4", &zividirGroup, 2, 4 },
    { "MKt2Reserved5", &zividirGroup, 2, 4 },
    { "MGn2On", &zividirGroup, 4, 5 },
    { "MGn2Level", &zividirGroup, 1, 5 },
    { "MGn2Width", &zividirGroup, 2, 5 },
    { "MGn2Hold", &zividirGroup, 8, 5 },
    { "MGn2Decay", &zividirGroup, 2, 5 },
    { "MGn2Release", &zividirGroup, 2, 5 },
    { "MGn2MidFreq", &zividirGroup, 2, 5 },
    { "MGn2BandWidth", &zividirGroup, 2, 5 },
    { "MGn2FilterReso", &zividirGroup, 2, 5 },
    { "MGn2FilterDecay", &zividirGroup, 2, 5 },
    { "MGn2FilterEnvDepth", &zividirGroup, 2, 5 },
    { "MGn2GrainSmooth", &zividirGroup, 2, 5 },
    { "MGn2GrainDecay", &zividirGroup, 2, 5 },
    { "MGn2GrainSpeed", &zividirGroup, 32, 5 },
    { "MGn2GrainSpeedVari", &zividirGroup, 2, 5 },
    { "MGn2GrainSpeedEnvDepth", &zividirGroup, 2, 5 },
    { "MGn2GrainSpeedDecay", &zividirGroup, 2, 5 },
    { "MGn2Density", &zividirGroup, 2, 5 },
    { "MGn2DensityEnvDepth", &zividirGroup, 2, 5 },
    { "MGn2DensityDecay", &zividirGroup, 2, 5 },
    { "MGn2Tune", &zividirGroup, 3, 5 },
    { "MGn2AntiBoost", &zividirGroup, 2, 5 },
    { "MGn2Unused", &zividirGroup, 2, 5 },
    { "MGn2Spike", &zividirGroup, 2, 5 },
    { "MGn2SpikeLen", &zividirGroup, 2, 5 },
    { "MGn2Spektrum", &zividirGroup, 27, 5 },
    { "MGn2Start", &zividirGroup, 11, 5 },
    { "MGn2Bandpass", &zividirGroup, 37, 5 },
    { "MGn2TweakVol", &zividirGroup, 2, 5 },
    { "MGn2GrainMode", &zividirGroup, 29, 5 },
    { "MSm1On", &zividirGroup, 4, 6 },
    { "MSm1Sample", &zividirGroup, 26, 6 },
    { "MSm1Tune", &zividirGroup, 3, 6 },
    { "MSm1Level", &zividirGroup, 1, 6 },
    { "MSm1FadeIn", &zividirGroup, 33, 6 },
    { "MSm1Spike", &zividirGroup, 2, 6 },
    { "MSm1SpikeDec", &zividirGroup, 2, 6 },
    { "MSm1Hold", &zividirGroup, 8, 6 },
    { "MSm1Decay", &zividirGroup, 2, 6 },
    { "MSm1HoldDecay", &zividirGroup, 2, 6 },
    { "MSm1Release", &zividirGroup, 2, 6 },
    { "MSm1Width", &zividirGroup, 2, 6 },
    { "MSm1FilterFreq", &zividirGroup, 2, 6 },
    { "MSm1FilterReso", &zividirGroup, 2, 6 },
    { "MSm1LevelTweak", &zividirGroup, 2, 6 },
    { "MSm1Clip", &zividirGroup, 40, 6 },
    { "MSm1ClipLPFreq", &zividirGroup, 2, 6 },
    { "MSm1ClipLPMode", &zividirGroup, 28, 6 },
    { "MSm1ClipLPReso", &zividirGroup, 2, 6 },
    { "MSm2On", &zividirGroup, 4, 7 },
    { "MSm2Sample", &zividirGroup, 26, 7 },
    { "MSm2Tune", &zividirGroup, 3, 7 },
    { "MSm2Level", &zividirGroup, 1, 7 },
    { "MSm2FadeIn", &zividirGroup, 33, 7 },
    { "MSm2Spike", &zividirGroup, 2, 7 },
    { "MSm2SpikeDec", &zividirGroup, 2, 7 },
    { "MSm2Hold", &zividirGroup, 8, 7 },
    { "MSm2Decay", &zividirGroup, 2, 7 },
    { "MSm2HoldDecay", &zividirGroup, 2, 7 },
    { "MSm2Release", &zividirGroup, 2, 7 },
    { "MSm2Width", &zividirGroup, 2, 7 },
    { "MSm2FilterFreq", &zividirGroup, 2, 7 },
    { "MSm2FilterReso", &zividirGroup, 2, 7 },
    { "MSm2LevelTweak", &zividirGroup, 2, 7 },
    { "MSm2Clip", &zividirGroup, 40, 7 },
    { "MSm2ClipLPFreq", &zividirGroup, 2, 7 },
    { "MSm2ClipLPMode", &zividirGroup, 28, 7 },
    { "MSm2ClipLPReso", &zividirGroup, 2, 7 },
    { "MSm3On", &zividirGroup, 4, 8 },
    { "MSm3Sample", &zividirGroup, 26, 8 },
    { "MSm3Tune", &zividirGroup, 3, 8 },
    { "MSm3Level", &zividirGroup, 1, 8 },
    { "MSm3FadeIn", &zividirGroup, 33, 8 },
    { "MSm3Spike", &zividirGroup, 2, 8 },
    { "MSm3SpikeDec", &zividirGroup, 2, 8 },
    { "MSm3Hold", &zividirGroup, 8, 8 },
    { "MSm3Decay", &zividirGroup, 2, 8 },
    { "MSm3HoldDecay", &zividirGroup, 2, 8 },
    { "MSm3Release", &zividirGroup, 2, 8 },
    { "MSm3Width", &zividirGroup, 2, 8 },
    { "MSm3FilterFreq", &zividirGroup, 2, 8 },
    { "MSm3FilterReso", &zividirGroup, 2, 8 },
    { "MSm3LevelTweak", &zividirGroup, 2, 8 },
    { "MSm3Clip", &zividirGroup, 40, 8 },
    { "MSm3ClipLPFreq", &zividirGroup, 2, 8 },
    { "MSm3ClipLPMode", &zividirGroup, 28, 8 },
    { "MSm3ClipLPReso", &zividirGroup, 2, 8 },
    { "MRmOn", &zividirGroup, 4, 9 },
    { "MRmFreq1", &zividirGroup, 34, 9 },
    { "MRmFreq2", &zividirGroup, 35, 9 },
    { "MRmFreq3", &zividirGroup, 35, 9 },
    { "MRmAtt", &zividirGroup, 2, 9 },
    { "MRmLev1", &zividirGroup, 2, 9 },
    { "MRmLev2", &zividirGroup, 2, 9 },
    { "MRmLev3", &zividirGroup, 2, 9 },
    { "MRmDec1", &zividirGroup, 2, 9 },
    { "MRmDec2", &zividirGroup, 2, 9 },
    { "MRmDec3", &zividirGroup, 2, 9 },
    { "MRmClip", &zividirGroup, 2, 9 },
    { "MRmLP", &zividirGroup, 2, 9 },
    { "MRmLinDec", &zividirGroup, 2, 9 },
    { "MRmHP", &zividirGroup, 2, 9 },
    { "MRmNoise", &zividirGroup, 2, 9 },
    { "MRmFadeIn", &zividirGroup, 2, 9 },
    { "MRmFlam", &zividirGroup, 2, 9 },
    { "MRmFreq05", &zividirGroup, 4, 9 },
    { "MRmReserved5", &zividirGroup, 2, 9 },
    { "MRmReserved6", &zividirGroup, 2, 9 },
    { "MRmReserved7", &zividirGroup, 2, 9 },
    { "MK9On", &zividirGroup, 4, 10 },
    { "MK9Level", &zividirGroup, 1, 10 },
    { "MK9BodyLevel", &zividirGroup, 2, 10 },
    { "MK9Hold", &zividirGroup, 8, 10 },
    { "MK9Decay", &zividirGroup, 2, 10 },
    { "MK9Freq", &zividirGroup, 5, 10 },
    { "MK9PostSatSoft", &zividirGroup, 2, 10 },
    { "MK9StartFreq", &zividirGroup, 13, 10 },
    { "MK9PitchSpeed", &zividirGroup, 2, 10 },
    { "MK9PitchSpeedTweak", &zividirGroup, 2, 10 },
    { "MK9HiLev", &zividirGroup, 2, 10 },
    { "MK9MidLev", &zividirGroup, 2, 10 },
    { "MK9Sat", &zividirGroup, 2, 10 },
    { "MK9SatShape", &zividirGroup, 2, 10 },
    { "MK9NoiseLev", &zividirGroup, 2, 10 },
    { "MK9NoiseLP", &zividirGroup, 2, 10 },
    { "MK9NoiseReso", &zividirGroup, 2, 10 },
    { "MK9PostSat", &zividirGroup, 2, 10 },
    { "MK9NoiseDec", &zividirGroup, 2, 10 },
    { "MK9NoiseAtt", &zividirGroup, 36, 10 },
    { "MK9PulseLev", &zividirGroup, 2, 10 },
    { "MK9PulseDec", &zividirGroup, 2, 10 },
    { "MK9AttackFromStartFreq", &zividirGroup, 2, 10 },
    { "MK9StartPhase", &zividirGroup, 2, 10 },
    { "MK9Alpha", &zividirGroup, 2, 10 },
    { "MK9AlphaDec", &zividirGroup, 2, 10 },
    { "MK9NineMode", &zividirGroup, 39, 10 },
    { "MK9PostSatUnbalanced", &zividirGroup, 2, 10 },
};
// The count is 17 general rows, 28 for K, twice 35 for MKt, twice 30 for MGn, three times 19 for
// MSm, 22 for MRm and 28 for MK9. A control added to every MSm block therefore needs 285. The
// check catches a lost or extra row, but not a swapped order or a wrong type number.
static_assert (std::size (listedRows) == 282);

// Later calls return the same tables, because every array here is a function-local static that C++
// initialises once, even when threads race for the first call.
TableList tables()
{
    // Calling types() here also gets the types built before the listed table below, whose rows
    // refer to them by group and number only.
    const NumberedTypes own { types() };

    static const T4ParameterInfo rows1[] {
        // Number 42 is the last entry of the type list, and its range runs from 0 to 0. Adding a
        // type before it means updating this number too.
        withReserved ("", row (0, "", "", 0.0f, own (42), 3, "")),
    };
    // Static like the array that follows, and declared before it: locals of this kind are
    // destroyed in reverse order, so the listed table outlives the array made from it.
    static const ListedTable listed { listedRows };
    // Order counts for anyone who indexes the result: the one-row table is at 0 and the 282 listed
    // controls are at 1.
    static const ParameterTable list[] { tableOf (rows1), listed.table() };
    return list;
}
} // namespace
} // namespace zividir

// The listed rows above point to this object, and its tables function uses those rows. The circle
// works because the rows need only the address at compile time, so the group has to be declared
// before them but can be defined here.
constinit const SourceGroup zividirGroup { 14, "Zividir", &zividir::types, &zividir::tables };
} // namespace Halden::T4M::catalogue
