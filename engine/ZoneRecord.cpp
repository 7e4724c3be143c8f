/*
 * Looks up the zone for a key and velocity in a block of packed records, and checks such a block
 * before it is used. The search only keeps its index inside the block; the field values of the
 * zone it returns are covered by the check alone.
 */
#include "engine/ZoneRecord.h"

#include "engine/ContentBlock.h"

#include <algorithm>

const ZoneRecord* findZoneInList (const ContentBlock* zoneList, int key, int velocity)
{
    if (zoneList == nullptr || zoneList->size() < sizeof (ZoneRecord))
        return nullptr;

    const auto* records = reinterpret_cast<const ZoneRecord*> (zoneList->data());
    const std::size_t last = zoneList->size() / sizeof (ZoneRecord) - 1;
    const std::int32_t k = std::clamp (key, 0, 127);
    const std::int32_t v = std::clamp (velocity, 0, 127);

    std::size_t i = 0;
    const std::int32_t target = (k << 24) + (v << 16);
    while (i < last && records[i].key < target)
        ++i;

    const std::int32_t reached = records[i].key;
    const std::int32_t sameNote = static_cast<std::int32_t> (static_cast<std::uint32_t> (reached) & 0xFF000000u)
                                  + (v << 16);
    // The first pass can land on a higher note whose velocity byte is too low, so a second pass
    // applies the velocity within that note. For key 60, velocity 100 and records 60/80, 64/50,
    // 64/127 it reaches 64/50, then moves on to 64/127.
    if (reached < sameNote && i < last)
    {
        ++i;
        while (i < last && records[i].key < sameNote)
            ++i;
    }
    return records + i;
}

bool isValidZoneList (const ContentBlock& zoneList, int sampleCount)
{
    const std::size_t count = zoneList.size() / sizeof (ZoneRecord);
    const auto* records = reinterpret_cast<const ZoneRecord*> (zoneList.data());
    for (std::size_t i = 0; i < count; ++i)
    {
        const ZoneRecord& zone = records[i];
        const bool sampleOk = zone.sampleIndex == 0 || (zone.sampleIndex > 0 && zone.sampleIndex < sampleCount);
        if (! sampleOk || zone.endFrame < 0 || zone.loopLength < 0 || zone.loopLength > zone.endFrame)
            return false;
        // Tested after the fields because the end record can itself be returned and played.
        // Records behind it stay unchecked: the largest target is 0x7F7F0000, so no search passes
        // this one.
        if (zone.key > zoneListEndKey)
            return true;
    }
    return false; // no end record
}
