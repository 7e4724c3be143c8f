#pragma once

#include "content/writer/ArchiveWriter.h"

#include <cstdint>
#include <vector>

// The item layouts of each bank kind, built from plain values.

// Sample banks: one zone of a zone list. The list's last zone must end the list: its key is raised to
// note 127, velocity 127 when it is lower.
struct ZoneListEntry
{
    int note = 127; // highest note of the zone
    int velocity = 127; // highest velocity of the zone
    int rootNote = 60;
    std::int32_t flags = 0; // bits above the root note (bit 9 formant zone / drum list, bit 10)
    int sampleIndex = 0;
    std::int32_t endFrame = 0;
    std::int32_t loopLength = 0;
    float fineTune = 0.0f;
    float loopTune = 0.0f;
    float panOffset = 0.0f;
    float levelFactor = 1.0f;
};
Bytes makeZoneList (const std::vector<ZoneListEntry>& zones);

// Sample entries: 16-bit (format 2) or float (format 4) frames, interleaved by channel.
Bytes makeSampleInt16 (int channels, int sampleRate, const std::vector<std::int16_t>& interleaved);
Bytes makeSampleFloat (int channels, int sampleRate, const std::vector<float>& interleaved);

// Tuning banks: one offset from equal temperament in cents per entry (1 to 128 entries).
Bytes makeTuningTable (const std::vector<float>& cents);

// Wavetable banks: 128 waves given as level 0 (2048 samples each, -1..1); the 11 mip levels are made by
// decimation, every wave carrying one guard sample (a copy of its first sample).
Bytes makeWavetable (const std::vector<std::vector<float>>& waves);

// Drawbar banks: a tone-wheel table with a tuning (natural-log units) and, per note class C..B, one
// wave of whole frames (8 values each: the note class in 8 octaves). Every wave is followed by a guard
// frame (a copy of its first frame); the table ends with one more frame of room.
Bytes makeToneWheelTable (float tuning, const std::vector<std::vector<std::int16_t>>& wavesByNoteClass);
