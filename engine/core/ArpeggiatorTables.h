#pragma once

// Fixed data of the arpeggiator.
namespace arpeggiator_tables
{
// Beats per step by rate index 0-21 (the rate setting reaches index 20).
constexpr int rateCount = 22;
extern const double rates[rateCount];

// Chord patterns: four patterns of four indexes into the pitch-sorted held notes, by the number of held
// notes n = 1..10 (row n - 1; more notes use row (n - 1) mod 10).
constexpr int patternRows = 10;
extern const unsigned char patterns[patternRows][4][4];
} // namespace arpeggiator_tables
