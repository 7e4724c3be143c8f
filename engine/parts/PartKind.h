#pragma once

// The part kinds, as a part's Kind parameter stores them ("Effect", "Drawbar", "Sample", "Wavetable", "FM",
// "Analog", "Model").
namespace part_kind
{
inline constexpr int effect = 0;
inline constexpr int drawbar = 1;
inline constexpr int sample = 2;
inline constexpr int wavetable = 3;
inline constexpr int fm = 4;
inline constexpr int analog = 5;
inline constexpr int model = 6;
} // namespace part_kind
