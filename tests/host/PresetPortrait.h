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
// Chords a musician plays hard (velocity 127) and holds long, each with the mod wheel down and up: ten-note chords
// that reach the extremes of a preset's level over the keyboard (three octaves, a wide spread over four, close
// clusters low and high, octaves and fifths stacked from C1) and octaves stacked from C1 to C5. A slow attack, a
// swelling reverb or a resonance that builds while the keys are held reaches its loudest only late.
struct HeldVoicing
{
    const char* name;
    std::vector<int> notes; // MIDI note numbers; 60 is middle C
};

// G1 to G4, three octaves: four notes below middle C for the bass sections of the split keyboard, six from it up
// for the others (in Dual mode every section plays all ten).
inline constexpr std::array<int, 10> threeOctaveChord { 43, 48, 52, 55, 60, 64, 67, 72, 76, 79 };

inline const std::array<HeldVoicing, 6> heldVoicings { {
    { "three-octave chord", { threeOctaveChord.begin(), threeOctaveChord.end() } },
    { "wide spread", { 36, 43, 48, 55, 60, 64, 67, 72, 79, 84 } },
    { "close cluster low", { 36, 37, 38, 39, 40, 41, 42, 43, 44, 45 } },
    { "close cluster high", { 72, 73, 74, 75, 76, 77, 78, 79, 80, 81 } },
    { "octaves and fifths", { 36, 43, 48, 55, 60, 67, 72, 79, 84, 91 } },
    { "stacked octaves", { 36, 48, 60, 72, 84 } },
} };

inline constexpr std::array<int, 2> heldModWheels { 0, 127 };
inline constexpr double heldVoicingSeconds = 12.0;

// The loudest sample of one held voicing, and when it came from the note-on.
struct HeldPeak
{
    const HeldVoicing* voicing = nullptr;
    int modWheel = 0;
    float peak = 0.0f; // dBFS
    double seconds = 0.0;
};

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
    std::vector<HeldPeak> heldPeaks; // of each held voicing with each mod wheel position, in table order
};

// What a portrait measures: the sound alone (enough to compare two portraits) or its held voicings' peaks too.
enum class PortraitScope
{
    sound,
    soundAndHeldPeaks,
};

// Plays the loud chord (velocity 127, mod wheel at full) held for 3 s, renders its tail until it has been
// exactly silent for a second (at most `tailLimitSeconds` after the note-off), then plays the same chord
// at velocity 100 with the mod wheel down for its peak; with the held peaks, then holds each held voicing with
// each mod wheel position, each after the one before has faded (for at most `tailLimitSeconds`), for its peak.
// The instance should be quiet when this starts.
PresetPortrait portraitOf (SoundingInstance& p, double tailLimitSeconds, PortraitScope scope);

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
