/*
 * Holds the constant tables that describe the modules' parameters: what each is called, where it
 * starts and how far it may move. Nothing runs here. Rows are filled by position, and default,
 * minimum and maximum are neighbouring plain numbers, so a swapped pair still compiles. Row order
 * matters as much as content, because related modules share layouts and some rows exist just to
 * hold a place. The include of ModuleParameterRows.h must stay: a namespace-scope constexpr array
 * is local to its file unless an earlier extern declaration gives it external linkage.
 */
#include "catalogue/modules/ModuleEntryPoints.h"
#include "catalogue/modules/ModuleParameterRows.h"

// Fields: name, type, group, hint, default, minimum, maximum, scale.

const char* const noModuleGroups[1] = { "." };

// Rate is a free 0 to 100 setting here; the synced table below keeps the same three positions but
// changes its type and range.
constexpr EffectModuleParameter tremoloParameters[3] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
    { "Sin->Sqr", 2, 0, 2, 0, 0, 100, 1.0f },
};

// Rate 6 to 14 lies inside the 0..15 that tempoDivisionOf allows, and starts at 9, the division
// whose length driveTempo takes as its unit.
constexpr EffectModuleParameter tremoloSyncParameters[3] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 10, 0, 1, 9, 6, 14, 1.0f },
    { "Sin->Sqr", 2, 0, 3, 0, 0, 100, 1.0f },
};

// The first two rows match tremoloParameters; there is no third row, so index 2 is out of range
// for this table.
constexpr EffectModuleParameter autopanParameters[2] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
};

// Rate may reach both 1 and 15, wider than the 6 to 14 of the synced tremolo. It stops short of 0,
// the one entry driveTempo does not fill.
constexpr EffectModuleParameter autopanSyncParameters[2] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 10, 0, 1, 9, 1, 15, 1.0f },
};

// Two rows are written on each source line, read left to right: Res is row 1, Attack row 2 and
// Sens row 5.
constexpr EffectModuleParameter autoWahParameters[6] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "Res", 2, 0, 1, 75, 0, 100, 1.0f },
    { "Attack", 2, 0, 2, 30, 0, 100, 1.0f },  { "Rels", 2, 0, 3, 30, 0, 100, 1.0f },
    { "Center", 2, 0, 4, 50, 0, 100, 1.0f },  { "Sens", 2, 0, 4, 50, 0, 100, 1.0f },
};

// Rate comes last, at row 5, whereas the flanger tables have it at row 1, so an index cannot be
// carried over between them.
constexpr EffectModuleParameter chorusParameters[6] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },  { "Delay", 2, 0, 4, 20, 0, 100, 1.0f },
    { "Amount", 2, 0, 5, 80, 0, 100, 1.0f },   { "Width", 2, 0, 5, 80, 0, 100, 1.0f },
    { "Feedback", 2, 0, 5, 50, 0, 100, 1.0f }, { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
};

// Freq shares its default and maximum with the low-pass table but reaches lower, to 29272 instead
// of 32986. There is no DryWet row, so Freq is row 0.
constexpr EffectModuleParameter highPassFilterParameters[2] = {
    { "Freq", 11, 0, 1, 52874, 29272, 65075, 1.0f },
    { "Res", 2, 0, 2, 0, 0, 100, 1.0f },
};

// The same two rows open shelvingFilterParameters, with equal numbers.
constexpr EffectModuleParameter lowPassFilterParameters[2] = {
    { "Freq", 11, 0, 1, 52874, 32986, 65075, 1.0f },
    { "Res", 2, 0, 2, 0, 0, 100, 1.0f },
};

// Gain is held in whole steps with a scale of 0.1: the limits -180 and 180 stand for -18.0 and
// 18.0, and a value of 35 for 3.5.
constexpr EffectModuleParameter shelvingFilterParameters[3] = {
    { "Freq", 11, 0, 1, 52874, 32986, 65075, 1.0f },
    { "Res", 2, 0, 2, 0, 0, 100, 1.0f },
    { "Gain", 6, 0, 3, 0, -180, 180, 0.1f },
};

// LowFreq and HiFreq have the same 0 to 100 range, so the table itself does not stop LowFreq from
// being set above HiFreq. The defaults cover the upper half, 50 to 100.
constexpr EffectModuleParameter highPassSweepParameters[5] = {
    { "DryWet", 3, 0, 0, 80, 0, 100, 1.0f },  { "LowFreq", 2, 0, 1, 50, 0, 100, 1.0f },
    { "HiFreq", 2, 0, 1, 100, 0, 100, 1.0f }, { "Res", 2, 0, 2, 33, 0, 100, 1.0f },
    { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
};

// Differs from the high-pass sweep just in LowFreq, which starts at 0, so the default sweep covers
// the full 0 to 100.
constexpr EffectModuleParameter lowPassSweepParameters[5] = {
    { "DryWet", 3, 0, 0, 80, 0, 100, 1.0f },  { "LowFreq", 2, 0, 1, 0, 0, 100, 1.0f },
    { "HiFreq", 2, 0, 1, 100, 0, 100, 1.0f }, { "Res", 2, 0, 2, 33, 0, 100, 1.0f },
    { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
};

// Keeps the row order of the two sweeps, with Rate at row 4 as a division from 1 to 15 instead of
// a free rate.
constexpr EffectModuleParameter filterSyncParameters[5] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "LowFreq", 2, 0, 1, 0, 0, 100, 1.0f },
    { "HiFreq", 2, 0, 2, 100, 0, 100, 1.0f }, { "Res", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Rate", 10, 0, 4, 9, 1, 15, 1.0f },
};

// Laid out as three blocks of four: frequencies, Qs, gains. Band n has its frequency at row n - 1,
// its Q at n + 3 and its gain at n + 7, so band 3 uses rows 2, 6 and 10. The frequency ranges
// overlap: Freq1 at 50964 and Freq2 at 39183 are both allowed, so code using them cannot assume
// ascending bands.
constexpr EffectModuleParameter peqFourBandParameters[12] = {
    { "Freq1", 11, 0, 0, 43832, 32986, 50964, 1.0f },
    { "Freq2", 11, 0, 0, 50029, 39183, 57375, 1.0f },
    { "Freq3", 11, 0, 0, 54678, 43832, 61810, 1.0f },
    { "Freq4", 11, 0, 0, 59079, 48233, 65075, 1.0f },
    { "Q1", 2, 0, 2, 5, 0, 100, 1.0f },
    { "Q2", 2, 0, 5, 5, 0, 100, 1.0f },
    { "Q3", 2, 1, 2, 5, 0, 100, 1.0f },
    { "Q4", 2, 1, 5, 5, 0, 100, 1.0f },
    { "Gain1", 6, 0, 1, 0, -180, 180, 0.1f },
    { "Gain2", 6, 0, 4, 0, -180, 180, 0.1f },
    { "Gain3", 6, 1, 1, 0, -180, 180, 0.1f },
    { "Gain4", 6, 1, 4, 0, -180, 180, 0.1f },
};

// Keeps the three blocks of four from the four-band table. Rows 4 and 7, with type 0 and a 0 to 0
// range, fill the Q places of the two shelves; removing them would move Q1 from row 5 and each
// gain from its place in 8 to 11.
constexpr EffectModuleParameter peqShelfParameters[12] = {
    { "LowFreq", 11, 0, 0, 43832, 32986, 50964, 1.0f },
    { "Freq1", 11, 1, 1, 50029, 39183, 57375, 1.0f },
    { "Freq2", 11, 1, 2, 54678, 43832, 61810, 1.0f },
    { "HiFreq", 11, 0, 3, 59079, 48233, 65075, 1.0f },
    { "", 0, 0, 4, 0, 0, 0, 1.0f },
    { "Q1", 2, 1, 5, 0, 0, 100, 1.0f },
    { "Q2", 2, 1, 6, 0, 0, 100, 1.0f },
    { "", 0, 0, 7, 0, 0, 0, 1.0f },
    { "LowGain", 6, 0, 8, 0, -180, 180, 0.1f },
    { "Gain1", 6, 1, 9, 0, -180, 180, 0.1f },
    { "Gain2", 6, 1, 10, 0, -180, 180, 0.1f },
    { "HiGain", 6, 0, 11, 0, -180, 180, 0.1f },
};

// Names for the group column, counted from 0: Q3, with group 1, belongs to "Bands 3,4".
const char* const peqFourBandGroups[3] = { "Bands 1,2", "Bands 3,4", "." };
// Group 0 takes the low and high shelf rows, group 1 the two bands between them; the order must
// match the numbers in peqShelfParameters.
const char* const peqShelfGroups[3] = { "Shelves", "Bands", "." };

// Time is a plain number from 2 to 2000; the synced delays replace it with a division number, so a
// stored value cannot move from one to the other.
constexpr EffectModuleParameter delayAnalogParameters[3] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },
    { "Time", 4, 0, 0, 100, 2, 2000, 1.0f },
    { "Feedbk", 2, 0, 0, 25, 0, 100, 1.0f },
};

// Besides the division in Time, this differs from the unsynced table in a feedback default of 50
// instead of 25 and an added Ramp at row 3.
constexpr EffectModuleParameter delayAnalogSyncParameters[4] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },
    { "Time", 10, 0, 0, 9, 6, 14, 1.0f },
    { "Feedbk", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Ramp", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Damping starts at 100, the top of its range, in the delay tables that have it.
constexpr EffectModuleParameter delayPlainParameters[4] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },
    { "Time", 4, 0, 0, 100, 2, 2000, 1.0f },
    { "Feedbk", 2, 0, 0, 25, 0, 100, 1.0f },
    { "Damping", 2, 0, 0, 100, 0, 100, 1.0f },
};

// Row 3 is Damping here but Ramp in delayAnalogSyncParameters, although the first three rows are
// equal.
constexpr EffectModuleParameter delayPlainSyncParameters[4] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },
    { "Time", 10, 0, 0, 9, 6, 14, 1.0f },
    { "Feedbk", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Damping", 2, 0, 0, 100, 0, 100, 1.0f },
};

// The second time pushes Feedbk to row 3 and Damping to row 4, one place later than in
// delayPlainParameters.
constexpr EffectModuleParameter delayPingPongParameters[5] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },   { "Time L", 4, 0, 0, 100, 2, 2000, 1.0f },
    { "Time R", 4, 0, 0, 100, 2, 2000, 1.0f }, { "Feedbk", 2, 0, 0, 25, 0, 100, 1.0f },
    { "Damping", 2, 0, 0, 100, 0, 100, 1.0f },
};

// Each tap's rows lie four apart: tap t has its time at row t, its pan at t + 4 and its gain at t
// + 8, so tap 2 uses rows 2, 6 and 10. Feedbk at row 4 and Damping at row 8 fill the places
// between those blocks.
constexpr EffectModuleParameter delayMultiTapParameters[12] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },   { "Time 1", 4, 0, 0, 100, 2, 2000, 1.0f },
    { "Time 2", 4, 0, 0, 100, 2, 2000, 1.0f }, { "Time 3", 4, 0, 0, 100, 2, 2000, 1.0f },
    { "Feedbk", 2, 0, 0, 25, 0, 100, 1.0f },   { "Pan 1", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Pan 2", 2, 0, 0, 50, 0, 100, 1.0f },    { "Pan 3", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Damping", 2, 0, 0, 100, 0, 100, 1.0f }, { "Gain 1", 2, 0, 0, 25, 0, 100, 1.0f },
    { "Gain 2", 2, 0, 0, 25, 0, 100, 1.0f },   { "Gain 3", 2, 0, 0, 25, 0, 100, 1.0f },
};

// Shares its layout and ranges with the low-pass delay below; just the defaults of Time, Cutoff
// and Res differ.
constexpr EffectModuleParameter delayHighPassParameters[5] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "Time", 4, 0, 1, 100, 2, 2000, 1.0f },
    { "Feedbk", 2, 0, 2, 50, 0, 100, 1.0f }, { "Cutoff", 2, 0, 3, 33, 0, 100, 1.0f },
    { "Res", 2, 0, 4, 33, 0, 100, 1.0f },
};

// Time starts at 500 rather than 100, Cutoff at 50 rather than 33 and Res at 20 rather than 33.
constexpr EffectModuleParameter delayLowPassParameters[5] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "Time", 4, 0, 1, 500, 2, 2000, 1.0f },
    { "Feedbk", 2, 0, 2, 50, 0, 100, 1.0f }, { "Cutoff", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Res", 2, 0, 4, 20, 0, 100, 1.0f },
};

// Head n sits at row n + 3, so Head4 is row 7. Only Head1 starts above 0. The hint column jumps
// from 9 to 11 in the last row, so it is not a copy of the row number.
constexpr EffectModuleParameter delayTapeSyncParameters[11] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f },   { "Time", 10, 0, 1, 9, 6, 14, 1.0f },
    { "Feedbk", 2, 0, 2, 50, 0, 100, 1.0f },   { "Ramp", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Head1", 2, 0, 4, 100, 0, 100, 1.0f },   { "Head2", 2, 0, 5, 0, 0, 100, 1.0f },
    { "Head3", 2, 0, 6, 0, 0, 100, 1.0f },     { "Head4", 2, 0, 7, 0, 0, 100, 1.0f },
    { "Tone", 2, 0, 8, 50, 0, 100, 1.0f },     { "Spread", 2, 0, 9, 50, 0, 100, 1.0f },
    { "WowFlut", 2, 0, 11, 50, 0, 100, 1.0f },
};

// Thresh starts at its maximum, 0, and Ratio at its minimum, 1. Ratio and Knee both begin at 1, so
// neither range offers a zero.
constexpr EffectModuleParameter compressorParameters[8] = {
    { "DryWet", 3, 0, 1, 100, 0, 100, 1.0f }, { "Input", 13, 0, 2, 0, -6, 18, 1.0f },
    { "Attack", 2, 0, 3, 50, 0, 100, 1.0f },  { "Rels", 2, 0, 4, 50, 0, 100, 1.0f },
    { "Thresh", 2, 0, 5, 0, -50, 0, 1.0f },   { "Ratio", 2, 0, 6, 1, 1, 20, 1.0f },
    { "Knee", 2, 0, 7, 1, 1, 100, 1.0f },     { "Output", 13, 0, 8, 0, -6, 24, 1.0f },
};

// Without an Input row, Attack to Ratio each move up one place from the compressor: Thresh is row
// 3 here and row 4 there. Oldskool takes just 0 or 1.
constexpr EffectModuleParameter busCompressorParameters[7] = {
    { "DryWet", 3, 0, 1, 100, 0, 100, 1.0f }, { "Attack", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Rels", 2, 0, 4, 50, 0, 100, 1.0f },    { "Thresh", 2, 0, 5, 0, -50, 0, 1.0f },
    { "Ratio", 2, 0, 6, 1, 1, 20, 1.0f },     { "Oldskool", 7, 0, 6, 0, 0, 1, 1.0f },
    { "Output", 13, 0, 8, 0, -6, 24, 1.0f },
};

// Attack, Release and Output start at 50, the middle of their ranges.
constexpr EffectModuleParameter transientShaperParameters[4] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Attack", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Release", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Output", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Output stands at row 2 with hint 9, ahead of rows with lower hints, so rows are not sorted by
// that column. Row 3 has type 0 and keeps Low to High at rows 4 to 7.
constexpr EffectModuleParameter distortionFuzzParameters[8] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },  { "Drive", 2, 0, 1, 50, 0, 100, 1.0f },
    { "Output", 2, 0, 9, 50, 0, 100, 1.0f },   { "", 0, 1, 8, 0, 0, 1, 1.0f },
    { "Low", 2, 1, 4, 50, 0, 100, 1.0f },      { "Lo-Mid", 2, 1, 5, 50, 0, 100, 1.0f },
    { "High-Mid", 2, 1, 6, 50, 0, 100, 1.0f }, { "High", 2, 1, 7, 50, 0, 100, 1.0f },
};

// Dynamics at row 3 puts Output at row 4, one later than in the overdrive table.
constexpr EffectModuleParameter distortionAmpParameters[5] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "Drive", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Tone", 2, 0, 0, 50, 0, 100, 1.0f },    { "Dynamics", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Output", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Ends at row 3 with Output; the first three rows equal those of the amp table.
constexpr EffectModuleParameter distortionOverdriveParameters[4] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Drive", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Tone", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Output", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Rows 2 and 3 have a 0 to 0 range and hold their places, so the four Soft and Clip rows begin at
// row 4. Low, Mid and High are in tenths, -18.0 to 18.0, and are the rows of group 1.
constexpr EffectModuleParameter distortionCustomParameters[12] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "Drive", 2, 0, 0, 50, 0, 100, 1.0f },
    { "", 0, 0, 7, 0, 0, 0, 1.0f },           { "", 0, 0, 7, 0, 0, 0, 1.0f },
    { "+Soft", 2, 0, 0, 2, 5, 75, 1.0f },     { "+Clip", 2, 0, 0, 25, 5, 50, 1.0f },
    { "-Soft", 2, 0, 0, 2, 5, 75, 1.0f },     { "-Clip", 2, 0, 0, 25, 5, 50, 1.0f },
    { "Low", 6, 1, 1, 0, -180, 180, 0.1f },   { "Mid", 6, 1, 1, 0, -180, 180, 0.1f },
    { "High", 6, 1, 1, 0, -180, 180, 0.1f },  { "Output", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Grime runs from 1 to 99, leaving out both 0 and 100, unlike its neighbours.
constexpr EffectModuleParameter distortionGrimeyParameters[7] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "Drive", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Grime", 2, 0, 0, 50, 1, 99, 1.0f },    { "Center", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Width", 2, 0, 0, 50, 0, 100, 1.0f },   { "Res", 2, 0, 0, 50, 0, 100, 1.0f },
    { "Output", 2, 0, 0, 50, 0, 100, 1.0f },
};

// Feedbk is signed and starts at 0, the middle of -100 to 100; the feedback rows of the delays
// start their range at 0.
constexpr EffectModuleParameter flangerParameters[5] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },  { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
    { "Feedbk", 2, 0, 2, 0, -100, 100, 1.0f }, { "Delay", 2, 0, 4, 20, 0, 100, 1.0f },
    { "Width", 2, 0, 5, 80, 0, 100, 1.0f },
};

// Only the Rate row differs from the free-running flanger; its divisions stop at 14, not at 15 as
// in the synced autopan.
constexpr EffectModuleParameter flangerSyncParameters[5] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },  { "Rate", 10, 0, 4, 9, 1, 14, 1.0f },
    { "Feedbk", 2, 0, 2, 0, -100, 100, 1.0f }, { "Delay", 2, 0, 4, 20, 0, 100, 1.0f },
    { "Width", 2, 0, 5, 80, 0, 100, 1.0f },
};

// Same two rows and numbers as autopanParameters.
constexpr EffectModuleParameter phaserParameters[2] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 2, 0, 6, 10, 0, 100, 1.0f },
};

// Rate has the narrower 6 to 14 range of the synced tremolo, not the flanger's 1 to 14.
constexpr EffectModuleParameter phaserSyncParameters[2] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f },
    { "Rate", 10, 0, 4, 9, 6, 14, 1.0f },
};

// Rows 3, 4, 7, 8 and 11 have a 0 to 0 range and hold places. They keep pan and gain four rows
// apart: A uses rows 5 and 9, B rows 6 and 10. The pans start at opposite ends, 0 and 100.
constexpr EffectModuleParameter frequencyShifterParameters[12] = {
    { "DryWet", 3, 0, 0, 100, 0, 100, 1.0f }, { "Frequency", 2, 0, 3, 0, -1000, 1000, 1.0f },
    { "Async", 2, 0, 3, 0, 0, 1000, 1.0f },   { "", 0, 0, 7, 0, 0, 0, 1.0f },
    { "", 0, 0, 7, 0, 0, 0, 1.0f },           { "A Pan", 2, 0, 2, 0, 0, 100, 1.0f },
    { "B Pan", 2, 0, 2, 100, 0, 100, 1.0f },  { "", 0, 0, 7, 0, 0, 0, 1.0f },
    { "", 0, 0, 7, 0, 0, 0, 1.0f },           { "A Gain", 2, 0, 2, 75, 0, 100, 1.0f },
    { "B Gain", 2, 0, 2, 75, 0, 100, 1.0f },  { "", 0, 0, 7, 0, 0, 0, 1.0f },
};

// Lo-fi and sampler emulations.

constexpr EffectModuleParameter decimatorParameters[3] = {
    { "DryWet", 3, 0, 1, 100, 0, 100, 1.0f },
    { "Decim", 2, 0, 2, 0, 0, 100, 1.0f },
    { "BitReduc", 2, 0, 2, 32, 4, 32, 1.0f },
};

// Same rows and ranges as the decimator, with other starting points: 92, 6 and 8 instead of 100, 0
// and 32.
constexpr EffectModuleParameter sp1200RingParameters[3] = {
    { "DryWet", 3, 0, 1, 92, 0, 100, 1.0f },
    { "Decim", 2, 0, 2, 6, 0, 100, 1.0f },
    { "BitReduc", 2, 0, 2, 8, 4, 32, 1.0f },
};

// Decim is row 2 here but row 1 in the two tables above.
constexpr EffectModuleParameter resamplerParameters[3] = {
    { "DryWet", 3, 0, 1, 100, 0, 100, 1.0f },
    { "Rate", 2, 0, 2, 0, 0, 100, 1.0f },
    { "Decim", 2, 0, 3, 0, 0, 100, 1.0f },
};

// ---- Reverbs ----

constexpr EffectModuleParameter reverbSpacyParameters[8] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "PreDel", 2, 0, 2, 50, 0, 100, 1.0f },
    { "Early", 2, 0, 2, 50, 0, 100, 1.0f },  { "Dnsity", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Diffus", 2, 0, 4, 50, 0, 100, 1.0f }, { "Decay", 2, 0, 5, 50, 0, 100, 1.0f },
    { "Lo Cut", 2, 0, 6, 0, 0, 100, 1.0f },  { "Hi Cut", 2, 0, 7, 0, 0, 100, 1.0f },
};

// Same order as the spacy reverb, but PreDel cannot go below 1, Decay starts at 75 and both cuts
// start at 10.
constexpr EffectModuleParameter reverbLargeParameters[8] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "PreDel", 2, 0, 2, 50, 1, 100, 1.0f },
    { "Early", 2, 0, 2, 50, 0, 100, 1.0f },  { "Dnsity", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Diffus", 2, 0, 4, 50, 0, 100, 1.0f }, { "Decay", 2, 0, 5, 75, 0, 100, 1.0f },
    { "Lo Cut", 2, 0, 6, 10, 0, 100, 1.0f }, { "Hi Cut", 2, 0, 7, 10, 0, 100, 1.0f },
};

// The first eight rows repeat reverbLargeParameters number for number, so a change there has to be
// repeated here if they are to stay alike. The gate is added at the end, which leaves rows 0 to 7
// in place.
constexpr EffectModuleParameter reverbInGateParameters[9] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "PreDel", 2, 0, 2, 50, 1, 100, 1.0f },
    { "Early", 2, 0, 2, 50, 0, 100, 1.0f },  { "Dnsity", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Diffus", 2, 0, 4, 50, 0, 100, 1.0f }, { "Decay", 2, 0, 5, 75, 0, 100, 1.0f },
    { "Lo Cut", 2, 0, 6, 10, 0, 100, 1.0f }, { "Hi Cut", 2, 0, 7, 10, 0, 100, 1.0f },
    { "InGate", 2, 0, 9, 0, 0, 100, 1.0f },
};

// Matches the table above except for the last row's name; row 8 is a different gate in each.
constexpr EffectModuleParameter reverbOutGateParameters[9] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "PreDel", 2, 0, 2, 50, 1, 100, 1.0f },
    { "Early", 2, 0, 2, 50, 0, 100, 1.0f },  { "Dnsity", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Diffus", 2, 0, 4, 50, 0, 100, 1.0f }, { "Decay", 2, 0, 5, 75, 0, 100, 1.0f },
    { "Lo Cut", 2, 0, 6, 10, 0, 100, 1.0f }, { "Hi Cut", 2, 0, 7, 10, 0, 100, 1.0f },
    { "OutGate", 2, 0, 9, 0, 0, 100, 1.0f },
};

// Differs from the large reverb in two defaults: Decay is 50 instead of 75 and Lo Cut 15 instead
// of 10.
constexpr EffectModuleParameter reverbRoomParameters[8] = {
    { "DryWet", 3, 0, 0, 50, 0, 100, 1.0f }, { "PreDel", 2, 0, 2, 50, 1, 100, 1.0f },
    { "Early", 2, 0, 2, 50, 0, 100, 1.0f },  { "Dnsity", 2, 0, 3, 50, 0, 100, 1.0f },
    { "Diffus", 2, 0, 4, 50, 0, 100, 1.0f }, { "Decay", 2, 0, 5, 50, 0, 100, 1.0f },
    { "Lo Cut", 2, 0, 6, 15, 0, 100, 1.0f }, { "Hi Cut", 2, 0, 7, 10, 0, 100, 1.0f },
};
