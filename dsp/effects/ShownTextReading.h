#pragma once

#include <cstddef>
#include <limits>

// Reading a typed text back through the text a parameter shows: the value (0..1) whose shown text the typed one
// names, so that a shown text typed back in shows the same text again, whatever law writes it (levels, frequencies
// whose unit changes with the value, names, texts with words before the number, texts that depend on other
// settings). It needs no inverse written for each law: the display is its own reference.
//
// A typed text that names a shown text (letter case and blanks aside) reads as the middle of the values that show
// it. Otherwise its number is compared with the shown numbers: a text with the same words before the number
// ("Inv", "L x"), and the same unit after it when one is typed ("kHz" counts as 1000 "Hz"), reads as the value
// whose shown number is nearest, so that a number past either end reads as that end. A text with neither a
// known name nor such a number (a unit the parameter never shows, say) reads as `none`.

// Writes the shown text of `value` (0..1) for the `context` it was handed.
using ShownTextWriter = void (*) (const void* context, float value, char* text, std::size_t capacity);

float readShownText (const char* typed, ShownTextWriter write, const void* context, float none);

// The same with any callable `write (value, text, capacity)`.
template <typename Write>
float readShownText (const char* typed, const Write& write, float none)
{
    return readShownText (
        typed,
        [] (const void* context, float value, char* text, std::size_t capacity)
        { (*static_cast<const Write*> (context)) (value, text, capacity); },
        &write, none);
}

// The index of the name in `names` (of `count`) that a typed text names, letter case and blanks aside; -1 for none.
int readNameIndex (const char* typed, const char* const* names, int count);

// Whether a typed text holds `word` (lower case, no blanks) anywhere, letter case and blanks aside.
bool typedTextHolds (const char* typed, const char* word);

// The middle of the values that clampedTableIndex (value, scale, count) turns into `index`.
float tableIndexValue (int index, float scale, int count);

// What a text law's reading gives for a text it cannot read: the stored value then stands.
inline constexpr float nothingRead = std::numeric_limits<float>::quiet_NaN();

// The value of a typed name of a table indexed by clampedTableIndex (value, scale, count), or `none`.
float readTableName (const char* typed, const char* const* names, float scale, int count, float none);

// Reads the first number of a typed text, whatever words stand before it, with a '.' as the decimal mark in any
// locale. False, with `number` untouched, where the text holds none.
bool readTypedNumber (const char* typed, float& number);
