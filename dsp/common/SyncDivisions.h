#pragma once

#include <cstddef>

// The 21 tempo-sync divisions from "8/4" to "1/64", chosen by int(value * 20.9) of a normalised value.
constexpr int syncDivisionCount = 21;

// Writes the division name and returns its length; an index outside the table writes an empty text.
int formatSyncDivision (char* buffer, std::size_t capacity, float value);

template <std::size_t N>
int formatSyncDivision (char (&buffer)[N], float value)
{
    return formatSyncDivision (buffer, N, value);
}

// The value in the middle of the span of the division whose name is `text` (as formatSyncDivision writes it),
// so that the value shows that name again; -1 for a text (null included) that names no division.
float parseSyncDivision (const char* text);

// The same for a control that shows the division of 1 - value, as the delay times do; 0 for no division.
inline float parseReversedSyncDivision (const char* text)
{
    const float division = parseSyncDivision (text);
    return division < 0.0f ? 0.0f : 1.0f - division;
}

// Events per quarter note of the division; 16 for the last division and for any value outside the table.
float syncDivisionFactor (float value);

// The division index of a value, or -1 when int(value * 20.9) falls outside 0..20 (NaN included).
int syncDivisionIndex (float value);
