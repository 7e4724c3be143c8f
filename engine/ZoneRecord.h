#pragma once

#include <cstddef>
#include <cstdint>

class ContentBlock;

// One 64-byte record of a sample item's zone list (little-endian in the archive). The list is sorted by
// key; its last record carries a key above zoneListEndKey and is a zone like the others.
struct ZoneRecord
{
    std::int32_t key; // note byte x 2^24 + velocity byte x 2^16 + low 16 bits
    std::int32_t flags; // low 7 bits root note; bit 9 formant zone (drum list in the first record); bit 10
    std::int32_t sampleIndex; // sample entry of the bank, 0 = none
    std::int32_t reserved0;
    std::int32_t endFrame;
    std::int32_t loopLength; // 0 = one-shot
    float fineTune; // semitones
    float loopTune; // semitones
    float panOffset;
    float levelFactor;
    std::uint8_t reserved1[24];

    int rootNote() const noexcept { return flags & 0x7F; }
};

static_assert (sizeof (ZoneRecord) == 64);
static_assert (offsetof (ZoneRecord, endFrame) == 16);
static_assert (offsetof (ZoneRecord, levelFactor) == 36);

constexpr std::int32_t zoneListEndKey = 0x7F7EFFFF;
constexpr std::int32_t zoneFlagFormant = 1 << 9;
constexpr std::int32_t zoneFlagVelocityFromController = 1 << 10;

// The zone of a list for a key and velocity: the first record whose note byte is at least `key` and,
// within that note byte, whose velocity byte is at least `velocity`; the end record stops every search.
// Null for a null list. The search never leaves the block.
const ZoneRecord* findZoneInList (const ContentBlock* zoneList, int key, int velocity);

// True when a zone list is safe to search and play: whole records up to an end record, sample indexes
// below `sampleCount`, zone ends and loop lengths not negative and loops not longer than their zones.
bool isValidZoneList (const ContentBlock& zoneList, int sampleCount);
