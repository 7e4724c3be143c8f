#pragma once

#include <cstdarg>
#include <cstddef>

// Writing into a caller's text buffer of known capacity: the text is always NUL-terminated and cut at
// capacity - 1 characters. A null buffer or a capacity of 0 writes nothing. Numbers are written in the C
// locale (a '.' and no grouping) whatever locale the process or thread is in.
int writeText (char* buffer, std::size_t capacity, const char* format, ...)
#if defined(__GNUC__)
    __attribute__ ((format (printf, 3, 4)))
#endif
    ;

// Reads the number a text starts with (blanks before it are skipped) with a '.' as the decimal mark, whatever
// locale the process or thread is in. False, with `number` untouched, for a null text, a text that starts with
// no number, or NaN.
bool readTextNumber (const char* text, float& number);

// Copies a NUL-terminated text (null counts as empty); returns the number of characters written.
std::size_t copyText (char* buffer, std::size_t capacity, const char* text);

// Index into a text table of `count` rows for a normalised value: int(value * scale) with the value
// clamped to 0..1 first (NaN counts as 0), so any value lands inside the table. The value -1 is kept as
// the caller's sentinel for "the current value" and returns -1.
int clampedTableIndex (float value, float scale, int count);
