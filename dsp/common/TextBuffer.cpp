/*
 * Bounded text helpers: both writers turn away an unusable buffer before touching it and end the
 * text within capacity, while number formatting and parsing hold a classic-locale scope during the
 * call.
 */
#include "dsp/common/TextBuffer.h"

#include "dsp/common/ClassicLocale.h"
#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

int writeText (char* buffer, std::size_t capacity, const char* format, ...)
{
    if (buffer == nullptr || capacity == 0)
        return 0;

    // Numbers are written with a '.' and no grouping whatever locale the host process runs in.
    const Halden::T4M::ScopedClassicLocale classic;
    va_list args;
    va_start (args, format);
    const int wanted = std::vsnprintf (buffer, capacity, format, args);
    va_end (args);

    if (wanted < 0)
    {
        buffer[0] = 0;
        return 0;
    }
    // vsnprintf returns the length before cutting: 10 wanted characters in a capacity of 4 give 3.
    return std::min (wanted, static_cast<int> (capacity - 1));
}

bool readTextNumber (const char* text, float& number)
{
    if (text == nullptr)
        return false;
    float x = 0.0f;
    const Halden::T4M::ScopedClassicLocale classic;
    if (std::sscanf (text, "%f", &x) != 1 || std::isnan (x))
        return false;
    number = x;
    return true;
}

std::size_t copyText (char* buffer, std::size_t capacity, const char* text)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    const std::size_t length = text == nullptr ? 0 : std::min (std::strlen (text), capacity - 1);
    if (length > 0)
        std::memcpy (buffer, text, length);
    buffer[length] = 0;
    return length;
}

int clampedTableIndex (float value, float scale, int count)
{
    // Tested before unitValue, which would turn -1 into row 0.
    if (value == -1.0f)
        return -1;
    if (count <= 0)
        return 0;
    // The upper clamp matters when scale equals count: value 1 with both at 21 gives 21, held to
    // 20.
    return std::clamp (static_cast<int> (unitValue (value) * scale), 0, count - 1);
}
