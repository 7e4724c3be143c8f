#pragma once

#include <cstdint>

class ContentBlock;

// Checks of item data read from the content, so that nothing that plays it reads outside the item.

// Wavetable items: 8 header bytes, then 11 mip levels of 128 waves of 16-bit samples (2049 samples per
// wave at level 0, then (previous >> 1) + 1 each: 1025, 513, ..., 3).
constexpr int wavetableWaveCount = 128;
constexpr int wavetableMipLevels = 11;
constexpr int wavetableHeaderSize = 8;
int wavetableLevelLength (int level);
std::int64_t wavetableItemSize();

// Tone-wheel tables: 28 words, then the waves; a frame is 8 values; every wave is followed by a guard
// frame and the table ends with one more frame of room for the column offsets.
constexpr int toneWheelHeaderWords = 28;
constexpr int toneWheelFrameValues = 8;

// Tuning tables: int32 count (1-128) and that many floats.
constexpr int tuningTableLimit = 128;

// Sample items: 16 header bytes (length, rate or second length, channels, format code, two shifts).
constexpr int sampleFormatInt16 = 2;
constexpr int sampleFormatFloat = 4;

bool isValidTuningTable (const ContentBlock& item);
bool isValidToneWheelTable (const ContentBlock& item);
bool isValidWavetable (const ContentBlock& item);
bool isValidSampleData (const ContentBlock& item);
// Frames of a sample item (the playable length), or -1 when the item is not valid. The second form
// judges an item of `size` bytes from its 16 header bytes.
std::int64_t sampleFrameCount (const ContentBlock& item);
std::int64_t sampleFrameCount (const std::uint8_t* header, std::int64_t size);

// The check for an item part of a bank kind (sample items are zone lists naming `sampleCount` entries).
bool isValidItem (int kind, const ContentBlock& item, int sampleCount);
