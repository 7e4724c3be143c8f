#pragma once

#include <cstdint>

// The flags of a VST2 pin description (effGetInputProperties, effGetOutputProperties) as the binary
// interface defines them. The free VST2 header the client is built against does not know their values
// and defines them as 0, so the client would describe every pin as inactive, mono and without a speaker
// arrangement: hosts then show a stereo output as two mono ones.
namespace vantor::vst2
{
inline constexpr std::int32_t kPinIsActive = 1 << 0;
inline constexpr std::int32_t kPinIsStereo = 1 << 1; // set on the first pin of a stereo pair
inline constexpr std::int32_t kPinUseSpeaker = 1 << 2; // the arrangement type is valid
} // namespace vantor::vst2
