#pragma once

#include <cstdint>

// Value curves shared by the engine's parameters.

// 32 x^5 seconds above 0.5, else 4 x^2 seconds (1 s at 0.5, 32 s at 1.0).
float timeFromValue (float value);

// One-pole coefficient covering about 97 % of a jump within `time`, updated once per `step` seconds;
// 1 for times below a microsecond: the value follows exp (-timeConstantsPerTime * t / time).
inline constexpr float timeConstantsPerTime = 3.45f;
float coefficientForTime (float time, float step);

// Ratio 0..32 in steps of 0.5 (12 at 0.5).
float ratioFromValue (float value);

// Gains per note or velocity 0..127, 10000 being unity: a zone from `low` to `high` with fades of
// `fade`^2 * 128 steps outside it; low above high makes a gap (a V-shaped dip) instead.
void buildZoneTable (std::uint16_t table[128], float low, float high, float fade);
