#pragma once

#include "tests/host/SoundingInstance.h"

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
};

// Plays the loud chord (velocity 127, mod wheel at full) held for 3 s, renders its tail until it has been
// exactly silent for a second (at most `tailLimitSeconds` after the note-off), then plays the same chord
// at velocity 100 with the mod wheel down for its peak. The instance should be quiet when this starts.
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
