/*
 * Decides from sizes and header fields whether an item's data is long enough for what it claims to
 * hold. isValidItem picks the check by bank kind, while sample data has its own check built on
 * sampleFrameCount. Sizes are worked out in 64 bits, so large header values cannot overflow the
 * comparisons.
 */
#include "engine/ContentValidation.h"

#include "engine/ContentBlock.h"
#include "engine/ContentItemKey.h"
#include "engine/ZoneRecord.h"

#include <cstring>

int wavetableLevelLength (int level)
{
    int length = 2049;
    for (int k = 0; k < level; ++k)
        length = (length >> 1) + 1;
    return length;
}

// The levels add up to 4105 samples per wave, so the size is 8 + 4105 * 128 * 2 = 1050888 bytes.
// Longer items pass too.
std::int64_t wavetableItemSize()
{
    std::int64_t samples = 0;
    for (int k = 0; k < wavetableMipLevels; ++k)
        samples += wavetableLevelLength (k);
    return wavetableHeaderSize + samples * wavetableWaveCount * 2;
}

bool isValidTuningTable (const ContentBlock& item)
{
    std::int32_t count = 0;
    if (! item.readAt (0, count) || count < 1 || count > tuningTableLimit)
        return false;
    // The count is already limited to 1-128 here; 12 floats need 4 + 48 = 52 bytes.
    return static_cast<std::int64_t> (item.size()) >= 4 + 4 * static_cast<std::int64_t> (count);
}

bool isValidToneWheelTable (const ContentBlock& item)
{
    // Offsets and lengths are in 16-bit values, so the 28 header words take 56 of them. Once that
    // check passes, the header reads below cannot fail.
    const std::int64_t values = static_cast<std::int64_t> (item.size()) / 2;
    if (values < toneWheelHeaderWords * 2)
        return false;
    for (int k = 0; k < 12; ++k)
    {
        std::int32_t start = 0, length = 0;
        item.readAt (static_cast<std::size_t> (4 * (4 + k)), start);
        item.readAt (static_cast<std::size_t> (4 * (16 + k)), length);
        if (start < toneWheelHeaderWords * 2 || length < toneWheelFrameValues || length % toneWheelFrameValues != 0)
            return false;
        // The 16 extra values are the guard frame and the closing frame: a wave at 56 of length 8
        // needs 80 values.
        if (static_cast<std::int64_t> (start) + length + 2 * toneWheelFrameValues > values)
            return false;
    }
    return true;
}

bool isValidWavetable (const ContentBlock& item)
{
    return static_cast<std::int64_t> (item.size()) >= wavetableItemSize();
}

std::int64_t sampleFrameCount (const std::uint8_t* header, std::int64_t size)
{
    if (header == nullptr || size < 16)
        return -1;
    std::int32_t a = 0, b = 0;
    std::memcpy (&a, header + 4, sizeof (a));
    std::memcpy (&b, header + 8, sizeof (b));
    const int channels = header[12];
    const int format = header[13];
    if ((channels != 1 && channels != 2) || a < 0 || b < 0)
        return -1;

    if (format == sampleFormatInt16 || format == sampleFormatFloat)
    {
        const int bytes = format == sampleFormatInt16 ? 2 : 4;
        // 1000 stereo frames of 16-bit samples need 16 + 1000 * 2 * 2 = 4016 bytes.
        if (b == 0 || 16 + static_cast<std::int64_t> (a) * channels * bytes > size)
            return -1;
        return a;
    }

    // Other format codes take a + b frames, one byte per channel each, after 256 bytes per
    // channel. Mono with a = 100 and b = 50 needs 16 + 256 + 150 = 422 bytes.
    const std::int64_t frames = static_cast<std::int64_t> (a) + b;
    if (static_cast<std::int64_t> (b) + 2 * static_cast<std::int64_t> (a) == 0
        || 16 + 256 * channels + channels * frames > size)
        return -1;
    return frames;
}

std::int64_t sampleFrameCount (const ContentBlock& item)
{
    return sampleFrameCount (item.data(), static_cast<std::int64_t> (item.size()));
}

bool isValidSampleData (const ContentBlock& item)
{
    return sampleFrameCount (item) >= 0;
}

bool isValidItem (int kind, const ContentBlock& item, int sampleCount)
{
    switch (kind)
    {
        case contentKindSample: return isValidZoneList (item, sampleCount);
        case contentKindWavetable: return isValidWavetable (item);
        case contentKindTuning: return isValidTuningTable (item);
        case contentKindDrawbar: return isValidToneWheelTable (item);
        // Patches, phrases and unknown kinds only have to be non-empty.
        default: return item.size() > 0;
    }
}
