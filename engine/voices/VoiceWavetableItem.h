#pragma once

#include "engine/ContentBlock.h"
#include "engine/ContentValidation.h"

#include <cmath>
#include <cstdint>

// What the wavetable and analog oscillators share about the content items they read.
namespace voice_wavetable_item
{
inline constexpr float ln2 = 0.6931471805599453f;

// A part's selected wave reference plus this base is the content key of its wavetable item.
inline constexpr std::int32_t keyBase = 0x3000000;

// The item's waves, or null when the item cannot hold every level.
inline const std::int16_t* wavesOf (const ContentBlock* item) noexcept
{
    if (item == nullptr || static_cast<std::int64_t> (item->size()) < wavetableItemSize())
        return nullptr;
    return reinterpret_cast<const std::int16_t*> (item->data() + wavetableHeaderSize);
}
} // namespace voice_wavetable_item

// The value, or the fallback where the value is not finite.
inline float finiteOr (float x, float fallback) noexcept
{
    return std::isfinite (x) ? x : fallback;
}
