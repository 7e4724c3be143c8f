#pragma once

#include "dsp/common/CacheLineHint.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cstddef>

// Hints that bring what a voice's sub-block will read into the cache ahead of the reads. Between two blocks
// at real-time pace the machine evicts a voice's record and content; asked for together, the lines of a group
// of voices arrive side by side instead of one miss after another. A hint never faults and changes no result.
namespace voice_prefetch
{
constexpr std::size_t lineBytes = 64;

// The lines a block of a sounding voice reads: the record up to the first slots.
constexpr std::size_t recordBytes = offsetof (MorrowVoice, slots) + 4 * sizeof (MorrowModulationSlot);
static_assert (recordBytes <= sizeof (MorrowVoice));

inline void record (const MorrowVoice& v) noexcept
{
    const auto* p = reinterpret_cast<const char*> (&v);
    for (std::size_t at = 0; at < recordBytes; at += lineBytes)
        cache_line_hint::ask (p + at);
}

// Bytes per data unit of a sample kind's reader (0 for the kinds that read no sample data).
constexpr int sampleUnitBytes (int kind) noexcept
{
    switch (kind)
    {
        case voice_kind::compressedMono:
        case voice_kind::compressedMonoLow:
        case voice_kind::compressedStereo4Pole:
        case voice_kind::compressedStereo:
        case voice_kind::compressedStereoLean: return 1;
        case voice_kind::int16Mono:
        case voice_kind::int16Stereo4Pole:
        case voice_kind::int16Stereo: return 2;
        case voice_kind::floatMono:
        case voice_kind::floatStereo: return 4;
        default: return 0;
    }
}

// The sample data the next n frames read at the increment the last control update left (a loop's wrap
// reads from its start, which the hint leaves out), at most maxLines lines.
inline void sampleBlock (const MorrowVoice& v, int n) noexcept
{
    constexpr int maxLines = 16;
    const int unit = sampleUnitBytes (v.renderKind);
    const VoiceSampleReader& r = v.reader;
    if (unit == 0 || r.data == nullptr || r.stepCount <= 0 || r.position < 0 || ! (v.pitch >= 0.0f))
        return;
    const float frames = std::min (v.pitch * static_cast<float> (n) + 2.0f, 1.0e6f);
    const long units = static_cast<long> (frames) * r.stepCount;
    const long bytes = std::min (units * unit, static_cast<long> (maxLines * lineBytes));
    const auto* p = static_cast<const char*> (r.data) + static_cast<long> (r.position) * unit;
    for (long at = 0; at <= bytes; at += static_cast<long> (lineBytes))
        cache_line_hint::ask (p + at);
}
} // namespace voice_prefetch
