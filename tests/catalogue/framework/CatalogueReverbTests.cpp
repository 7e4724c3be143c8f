/*
 * Pins down what the reverb and modulation groups hold by means of three lists of expected values,
 * each passed to a shared helper that does the looking up and comparing. The first list fixes the
 * size of each group, the second samples rows of its table and the third samples its types through
 * their texts. The tests share no state of their own and can run in any order. The lists depend on
 * each other, though: a row added to a table changes its count, and also the position of the rows
 * after it.
 */
#include "tests/catalogue/framework/CatalogueTestSupport.h"

#include <gtest/gtest.h>

// The reverb and modulation groups.
namespace
{
using namespace catalogueTestSupport;

// Each entry gives the module name, the group number, the number of type objects and the row count
// of each table. The group is looked up by name and again by number, and both must give the same
// object: "Chorus" and 35 lead to one group. The last field is a vector with one element per
// table, so { 7 } means one table of seven rows, not seven tables.
TEST (CatalogueReverb, TypeAndRowCounts)
{
    expectCounts ({
        { "Chorus", 35, 3, { 7 } },
        { "OctaveReverb", 37, 3, { 14 } },
        { "Ensemble", 41, 1, { 6 } },
        { "Reverb", 45, 2, { 8 } },
        { "ShimmerChorus", 48, 2, { 6 } },
        { "Flanger", 50, 3, { 11 } },
        { "MultiVoiceChorus", 58, 3, { 8 } },
        { "NonLinearReverb", 61, 4, { 9 } },
        { "Phaser", 63, 3, { 10 } },
        { "RotarySpeaker", 65, 6, { 12 } },
        { "SmallReverb", 69, 3, { 6 } },
        { "StereoReverb", 71, 7, { 18 } },
        { "ReverbSetup", 72, 2, { 6 } },
        { "SurroundReverb", 77, 6, { 17 } },
        { "ModDelay", 84, 1, { 4 } },
        { "TapeFlanger", 86, 2, { 5 } },
        { "VintagePhaser", 87, 4, { 7 } },
        { "AnimatedReverb", 113, 26, { 50 } },
        { "PerformanceReverb", 115, 18, { 6 } },
    });
}

// An entry names the module, table, row id, position, label, default value and the row's type,
// given as a module and a type number that counts from 1. The type is compared by address, so a
// row that shares a T4Effect type must point at that very object; one with equal texts would not
// do. The last entry of each module is the final row of its table: Chorus has 7 rows and its Mix
// is at 6. An appended row therefore calls for a new last entry as well as a new count.
TEST (CatalogueReverb, RowsAcrossTheTables)
{
    // No row in this list uses either shorthand, and the attribute keeps the compiler from warning
    // about that.
    [[maybe_unused]] const int32_t text = textGroup;
    [[maybe_unused]] const int32_t button = buttonGroup;
    // Entries that stop after the type number also state that the row's group and flags are 0 and
    // that its description is null, not merely empty. Poles of the Phaser spells these out, with
    // flags 2 and a help text. A row that is not found ends the helper at once, so the entries
    // after it go unchecked in that run.
    expectRows ({
        { "Chorus", 0, "PreDelay", 2, "Pre-Delay", 0.5f, "Chorus", 2 },
        { "Chorus", 0, "LfoWave", 4, "LFO Wave", 1.0f, "Chorus", 3 },
        { "Chorus", 0, "Mix", 6, "Mix", 0.5f, "T4Effect", 3 },
        { "OctaveReverb", 0, "Decay", 4, "Decay", 0.75f, "T4Effect", 3 },
        { "OctaveReverb", 0, "OctaveFeedback", 9, "Octaves Feedback", 0.5f, "T4Effect", 4 },
        { "OctaveReverb", 0, "Mix", 13, "Dry/Wet Mix", 0.15f, "T4Effect", 3 },
        { "Ensemble", 0, "Intensity", 2, "Intensity", 0.5f, "T4Effect", 3 },
        { "Ensemble", 0, "Mix", 4, "Mix", 1.0f, "T4Effect", 3 },
        { "Ensemble", 0, "MonoMode", 5, "MonoMode", 0.0f, "T4Effect", 1 },
        { "Reverb", 0, "LowCut", 2, "Low Cut", 0.5f, "T4Effect", 13 },
        { "Reverb", 0, "Size", 5, "Size", 1.0f, "T4Effect", 3 },
        { "Reverb", 0, "Mix", 7, "Mix", 0.5f, "T4Effect", 3 },
        { "ShimmerChorus", 0, "Delay", 2, "Delay", 0.0f, "ShimmerChorus", 2 },
        { "ShimmerChorus", 0, "Width", 4, "Width", 1.0f, "T4Effect", 3 },
        { "ShimmerChorus", 0, "Mix", 5, "Mix", 0.75f, "T4Effect", 3 },
        { "Flanger", 0, "Depth", 3, "Depth", 0.5f, "Flanger", 2 },
        { "Flanger", 0, "LowCut", 7, "Low Cut", 0.0f, "T4Effect", 13 },
        { "Flanger", 0, "Mix", 10, "Mix", 0.5f, "T4Effect", 3 },
        { "MultiVoiceChorus", 0, "PreDelay", 2, "Delay", 0.5f, "MultiVoiceChorus", 1 },
        { "MultiVoiceChorus", 0, "Mode", 5, "Voices", 0.5f, "MultiVoiceChorus", 2 },
        { "MultiVoiceChorus", 0, "Mix", 7, "Mix", 0.5f, "T4Effect", 3 },
        { "NonLinearReverb", 0, "Diffusion", 3, "Diffusion", 1.0f, "T4Effect", 3 },
        { "NonLinearReverb", 0, "Width", 6, "Width", 0.5f, "T4Effect", 3 },
        { "NonLinearReverb", 0, "Mix", 8, "Mix", 0.5f, "T4Effect", 3 },
        { "Phaser", 0, "Feedback", 3, "Feedback", 0.5f, "T4Effect", 3 },
        { "Phaser", 0, "Poles", 6, "Poles", 0.6666667f, "Phaser", 3, 0, 2, "Each pair of poles produces one notch" },
        { "Phaser", 0, "Mix", 9, "Mix", 0.5f, "T4Effect", 3 },
        { "RotarySpeaker", 0, "Balance", 4, "Lo/Hi Balance", 0.5f, "RotarySpeaker", 6 },
        { "RotarySpeaker", 0, "Model", 8, "Model", 0.0f, "RotarySpeaker", 5 },
        { "RotarySpeaker", 0, "ChoDepth", 11, "Cho Mix", 0.5f, "T4Effect", 3 },
        { "SmallReverb", 0, "LowCut", 2, "Low Cut", 0.5f, "T4Effect", 13 },
        { "SmallReverb", 0, "Width", 4, "Width", 0.0f, "T4Effect", 3 },
        { "SmallReverb", 0, "Mix", 5, "Mix", 0.5f, "T4Effect", 3 },
        { "StereoReverb", 0, "RTFreqHigh", 6, "Freq High", 0.5f, "StereoReverb", 6 },
        { "StereoReverb", 0, "ReverbDelay", 12, "Reverb Delay", 0.0f, "StereoReverb", 4 },
        { "StereoReverb", 0, "OutWidth", 17, "Output Width", 0.5f, "T4Effect", 4 },
        { "ReverbSetup", 0, "HiCut", 2, "UNUSED", 0.5f, "T4Effect", 3 },
        { "ReverbSetup", 0, "Mode", 4, "Mode", 0.5f, "ReverbSetup", 1 },
        { "ReverbSetup", 0, "Setup", 5, "Setup", 0.0f, "ReverbSetup", 2 },
        { "SurroundReverb", 0, "RTFreqHigh", 5, "Rev Freq High", 0.5f, "SurroundReverb", 6 },
        { "SurroundReverb", 0, "ReverbDelay", 11, "Reverb Delay", 0.0f, "SurroundReverb", 4 },
        { "SurroundReverb", 0, "OutWidth", 16, "Output Width", 0.5f, "T4Effect", 4 },
        { "ModDelay", 0, "Depth", 1, "Depth", 0.5f, "T4Effect", 3 },
        { "ModDelay", 0, "Mix", 2, "Mix", 0.5f, "T4Effect", 3 },
        { "ModDelay", 0, "Feedback", 3, "Feedback", 0.0f, "T4Effect", 3 },
        { "TapeFlanger", 0, "Depth", 1, "Depth", 0.5f, "T4Effect", 3 },
        { "TapeFlanger", 0, "Headroom", 3, "Headroom", 0.5f, "TapeFlanger", 2 },
        { "TapeFlanger", 0, "Mix", 4, "Mix", 0.5f, "T4Effect", 3 },
        { "VintagePhaser", 0, "Feedback", 2, "Feedback", 0.0f, "T4Effect", 3 },
        { "VintagePhaser", 0, "OffsetType", 4, "Offset Type", 0.0f, "VintagePhaser", 3 },
        { "VintagePhaser", 0, "Mix", 6, "Mix", 0.5f, "T4Effect", 3 },
        { "AnimatedReverb", 0, "DelayTime", 16, "Delay Time", 0.5f, "AnimatedReverb", 19 },
        { "AnimatedReverb", 0, "LFOTarget2", 33, "LFO Target 2", 0.5f, "AnimatedReverb", 15 },
        { "AnimatedReverb", 0, "Output", 49, "Output", 0.5f, "AnimatedReverb", 1 },
        { "PerformanceReverb", 0, "Depth", 2, "Depth", 0.0f, "T4Effect", 3 },
        { "PerformanceReverb", 0, "Param2", 4, "Param2", 0.0f, "PerformanceReverb", 3 },
        { "PerformanceReverb", 0, "Fader", 5, "Fader", 1.0f, "T4Effect", 3 },
    });
}

// Each entry gives a type's number and its texts at normalised 0 and 1. The texts must match
// exactly, including the space that ends texts such as "Tri ". Each text is then parsed and must
// land within 0.01 of its own end; the parser is also given 0.5, which is far from both ends, so
// an answer of 0.5 fails.
TEST (CatalogueReverb, TypeKindsAtTheirRangeEnds)
{
    // One or two further texts replace the shown ones for the parsing step only, and a null keeps
    // the shown one. For type 1 of StereoReverb, "0.45" must parse to 0, while "+inf s" itself
    // must parse to 1.
    expectEnds ({
        { "Chorus", 1, "0.00 ms", "24.00 ms" },
        { "Chorus", 3, "Tri ", "Sine " },
        { "OctaveReverb", 1, "0 ms", "250 ms" },
        { "OctaveReverb", 2, "Once ", "Infinite " },
        { "Ensemble", 1, "0.10 Hz", "1.00 Hz" },
        { "Reverb", 1, "0 ms", "250 ms" },
        { "ShimmerChorus", 1, "0.00 ms", "24.00 ms" },
        { "Flanger", 1, "8/4 ", "16 " },
        { "Flanger", 2, "0.00 ms", "12.00 ms" },
        { "MultiVoiceChorus", 1, "0.00 ms", "24.00 ms" },
        { "MultiVoiceChorus", 2, "3 ", "6 " },
        { "NonLinearReverb", 1, "0 ms", "1500 ms" },
        { "NonLinearReverb", 4, "Gated ", "Reverse " },
        { "Phaser", 1, "8/4 ", "16 " },
        { "Phaser", 2, "100 Hz", "10.0 kHz" },
        { "RotarySpeaker", 1, "Slow ", "Fast " },
        { "RotarySpeaker", 2, "0.5 Hz", "1.5 Hz" },
        { "RotarySpeaker", 4, "400 Hz", "1.60 kHz" },
        // The balance shows the low share first; typed text is the high share.
        { "RotarySpeaker", 6, "100:0 ", "0:100 ", "0", "100" },
        { "SmallReverb", 1, "0 ms", "250 ms" },
        { "SmallReverb", 2, "1.0 s", "10.0 s" },
        // 0.45 s shows rounded to 0.5; the top shows "+inf".
        { "StereoReverb", 1, "0.5 s", "+inf s", "0.45", nullptr },
        { "StereoReverb", 2, "0 ms", "250 ms" },
        { "StereoReverb", 3, "Off ", "Vintage 2 " },
        { "StereoReverb", 5, "20.0 Hz", "2.00 kHz" },
        { "ReverbSetup", 1, "Hall ", "Abstract " },
        { "SurroundReverb", 1, "0.5 s", "+inf s", "0.45", nullptr },
        { "SurroundReverb", 2, "0 ms", "250 ms" },
        { "SurroundReverb", 3, "Off ", "Small Church " },
        { "SurroundReverb", 5, "20.0 Hz", "2.00 kHz" },
        { "ModDelay", 1, "0.40 Hz", "3.20 Hz" },
        // 0.016 Hz shows rounded to 0.02.
        { "TapeFlanger", 1, "0.02 Hz", "10.00 Hz", "0.016", nullptr },
        { "TapeFlanger", 2, "-20.0 dB FS", "0.0 dB FS" },
        { "VintagePhaser", 1, "0.10 Hz", "10.00 Hz" },
        { "VintagePhaser", 3, "Phase ", "Rate " },
        { "AnimatedReverb", 1, "-Inf dB", "+12.0 dB" },
        { "AnimatedReverb", 2, "-12.0 dB", "12.0 dB" },
        { "AnimatedReverb", 3, "Dense ", "Nano " },
        { "AnimatedReverb", 9, "0.1 Hz", "20.0 Hz" },
        { "AnimatedReverb", 24, "0 ms", "250 ms" },
        // The compressor times show milliseconds along their curve but read their plain range.
        { "AnimatedReverb", 25, "0.01 ms", "20.00 ms", "0", "0.8" },
        { "AnimatedReverb", 26, "100 ms", "2500 ms", "0.4", "0.8" },
        { "PerformanceReverb", 1, "Classic 1 ", "Rise " },
        // An exponential range stored high..low reads its own texts back.
        { "PerformanceReverb", 4, "10.0 ", "100 m" },
    });
}
} // namespace
