#pragma once

#include "tests/host/SoundingInstance.h"

#include <array>
#include <string>
#include <vector>

// How a preset sounds when a musician plays it hard: one render of a wide chord, from which every measure
// of a preset is taken (its peaks, loudness, spectrum, width, attack and how its tail ends), so that a set
// of presets can be compared from stored portraits without rendering any of them again.
namespace vantor::test
{
struct PresetPortrait
{
    float loudestPeak = 0.0f; // dBFS, over the whole render: both chords and the tail
    float mezzoPeak = 0.0f; // dBFS, of the chord at velocity 100
    double heldLevel = 0.0; // dB, both channels of the held loud chord
    std::vector<double> channelLevels; // dB, left and right of the held loud chord
    std::vector<double> bands; // dB, four broad bands (bass, low mids, high mids, treble) of the left channel, then of the right
    double width = 0.0; // dB, side energy against mid energy of the held chord, no lower than the mono floor
    std::vector<double> attack; // dB against the held level at fixed times after the note-on, floored
    double secondsToQuiet = 0.0; // from the note-off until the last sample above -90 dBFS
    double secondsToSilence = 0.0; // from the note-off until the last sample that is not exactly 0
    bool tailEnded = false; // whether the render reached exact silence before its limit
    int nonFinite = 0;
    std::vector<float> voicingPeaks; // dBFS, of each of the chord voicings below played hard, in their order
    std::vector<float> longHoldPeaks; // dBFS, of each of the long holds below, in their order
    std::vector<double> longHoldPeakSeconds; // when each of those peaks came, from the note-on
};

// Ten-note chords that reach the extremes of a preset's level over the keyboard: a wide spread over four octaves,
// close clusters low and high, and stacked octaves (MIDI note numbers; 60 is middle C).
struct ChordVoicing
{
    const char* name;
    std::array<int, 10> notes;
};

inline constexpr std::array<ChordVoicing, 4> chordVoicings { {
    { "wide spread", { 36, 43, 48, 55, 60, 64, 67, 72, 79, 84 } },
    { "close cluster low", { 36, 37, 38, 39, 40, 41, 42, 43, 44, 45 } },
    { "close cluster high", { 72, 73, 74, 75, 76, 77, 78, 79, 80, 81 } },
    { "octaves", { 36, 43, 48, 55, 60, 67, 72, 79, 84, 91 } },
} };

// Chords held long at velocity 127 with the mod wheel down or up: a slow attack, a swelling reverb or a
// resonance that builds while the keys are held reaches its loudest only late.
struct LongHold
{
    const char* name;
    std::vector<int> notes;
    int modWheel;
};

inline constexpr double longHoldSeconds = 12.0;

// G1 to G4, three octaves: four notes below middle C for the bass sections of the split keyboard, six from it up
// for the others (in Dual mode every section plays all ten).
inline constexpr std::array<int, 10> threeOctaveChord { 43, 48, 52, 55, 60, 64, 67, 72, 76, 79 };

// The ten-note chord over three octaves, and octaves stacked from C1 to C5.
inline const std::array<LongHold, 4> longHolds { {
    { "three-octave chord, mod wheel down", { threeOctaveChord.begin(), threeOctaveChord.end() }, 0 },
    { "three-octave chord, mod wheel up", { threeOctaveChord.begin(), threeOctaveChord.end() }, 127 },
    { "stacked octaves, mod wheel down", { 36, 48, 60, 72, 84 }, 0 },
    { "stacked octaves, mod wheel up", { 36, 48, 60, 72, 84 }, 127 },
} };

// Plays the loud chord (velocity 127, mod wheel at full) held for 3 s, renders its tail until it has been
// exactly silent for a second (at most `tailLimitSeconds` after the note-off), then plays the same chord
// at velocity 100 with the mod wheel down for its peak, then each of the chord voicings as the loud chord is
// played, and then each of the long holds, each after the one before has faded (for at most `tailLimitSeconds`),
// for its peak. The instance
// should be quiet when this starts.
PresetPortrait portraitOf (SoundingInstance& p, double tailLimitSeconds);

// How far apart two portraits sound: the largest difference in dB among the channel levels, the bands a
// listener hears (within 30 dB of the loudest band of either), the width and the attack; and in which of
// them it lies.
struct PortraitDistance
{
    double decibels = 0.0;
    std::string where;
};

PortraitDistance distanceBetween (const PresetPortrait& a, const PresetPortrait& b);

// One line of figures for a report.
std::string summaryOf (const PresetPortrait& portrait);
} // namespace vantor::test
