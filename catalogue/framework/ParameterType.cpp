/*
 * Converts a parameter's normalised 0..1 value to plain numbers and display text, and typed text
 * back to 0..1. Text is written through formatParameterText, and the base class appends the unit
 * through virtual calls, so an override of either part is picked up. Float types map linearly
 * between min and max; integer types go through toInteger and fromInteger, so their steps land on
 * whole values. Typed text that holds no number falls back to the current value.
 */
#include "catalogue/framework/ParameterType.h"

#include "dsp/common/ClassicLocale.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Halden::T4M
{
const char* const noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
int32_t middleCOctave = 3;

void stripZeroSign (char* text)
{
    if ((text[0] != '+' && text[0] != '-') || text[1] != '0')
        return;

    for (const char* c = text + 2; *c != 0; ++c)
        if (*c >= '1' && *c <= '9')
            return;

    // The length of the whole text equals the rest plus its terminator, so the end mark moves
    // along.
    std::memmove (text, text + 1, std::strlen (text));
}

void formatParameterText (char* out, const char* format, ...)
{
    out[0] = 0;

    if (format == nullptr)
        return;

    // printf takes its decimal sign from the locale, so the guard has to live until vsnprintf has
    // run.
    const ScopedClassicLocale classic;
    va_list args;
    va_start (args, format);
    std::vsnprintf (out, parameterTextCapacity, format, args);
    va_end (args);
}

//==============================================================================
void qdParameterType::getUnitText (char* out, float) const
{
    formatParameterText (out, "%s", unit != nullptr ? unit : "");
}

void qdParameterType::getDisplayTextWithUnit (char* out, float n) const
{
    getDisplayText (out, n);
    const auto length = std::strlen (out);

    // Without room for the blank and the terminator the unit is left out; at 126 characters the
    // blank still fits, but no unit character does.
    if (length == 0 || length + 1 >= parameterTextCapacity)
        return;

    char unitText[parameterTextCapacity];
    getUnitText (unitText, n);

    // One blank and as much of the unit as fits.
    char* end = out + length;
    char* const last = out + parameterTextCapacity - 1;
    *end++ = ' ';
    for (const char* u = unitText; *u != 0 && end < last; ++u)
        *end++ = *u;
    *end = 0;
}

int qdParameterType::toInteger (float n) const
{
    // A NaN counts as 0 and far-out values are limited before the conversion, which is otherwise undefined.
    double x = (double) intRange * (double) n + 0.5;
    x = std::isnan (x) ? 0.5 : std::clamp (x, -1.0e9, 1.0e9);
    // The added half rounds to the nearest step: with intMin 1 and intRange 15, n = 0.5 gives 8.0
    // and so 9.
    return intMin + std::min (intRange, (int32_t) std::trunc (x));
}

float qdParameterType::fromInteger (int v) const
{
    // Both ends return before the division, so an intRange of 0 never divides by zero.
    if (v <= intMin)
        return 0.0f;
    if (v >= intMin + intRange)
        return 1.0f;
    return (float) (v - intMin) / (float) intRange;
}

const char* const* qdParameterType::getStringList (int* count) const
{
    if (count != nullptr)
        *count = 0;
    return nullptr;
}

//==============================================================================
bool qdParameterTypeFloat::readFloat (const char* text, float& value)
{
    float v = 0.0f;
    const ScopedClassicLocale classic;

    if (text == nullptr || std::sscanf (text, "%f", &v) != 1 || std::isnan (v))
        return false;

    value = v;
    return true;
}

float qdParameterTypeFloat::readPlainOrCurrent (const char* text, float current) const
{
    float v = toPlain (current);
    readFloat (text, v);
    return v;
}

float qdParameterTypeFloat::clampToRange (float v) const
{
    return std::clamp (v, std::min (min, max), std::max (min, max));
}

void qdParameterTypeFloat::getDisplayText (char* out, float n) const
{
    // A type without a format shows two decimals.
    formatParameterText (out, format != nullptr ? format : "%.2f", (double) toPlain (n));

    if (min < 0.0f)
        stripZeroSign (out);
}

float qdParameterTypeFloat::parseText (const char* text, float current) const
{
    const float v = clampToRange (readPlainOrCurrent (text, current));
    // This holds for a reversed range too: min 10, max 0 and v 2.5 give -7.5 / -10 = 0.75. Equal
    // ends give 0 instead of 0 / 0.
    return min == max ? 0.0f : (v - min) / (max - min);
}

float qdParameterTypeFloat::toPlain (float n) const
{
    return min + (max - min) * n;
}

float qdParameterTypeFloat::step (float n, int steps, int mode) const
{
    // 20 coarse steps or 200 fine ones cross the range.
    return std::clamp (n + (float) steps * (mode == 2 ? 0.05f : 0.005f), 0.0f, 1.0f);
}

//==============================================================================
int qdParameterTypeInt::clampToIntRange (long v) const
{
    return (int) std::clamp (v, (long) intMin, (long) intMin + intRange);
}

void qdParameterTypeInt::getDisplayText (char* out, float n) const
{
    formatParameterText (out, format != nullptr ? format : "%d", toInteger (n));
    stripZeroSign (out);
}

float qdParameterTypeInt::parseText (const char* text, float current) const
{
    int v = toInteger (current);

    if (text != nullptr)
        std::sscanf (text, "%d", &v);

    return fromInteger (clampToIntRange (v));
}

float qdParameterTypeInt::toPlain (float n) const
{
    return (float) toInteger (n);
}

float qdParameterTypeInt::step (float n, int steps, int mode) const
{
    // fromInteger limits both ends, so stepping past the range stays on its last value.
    return fromInteger (toInteger (n) + steps * (mode == 2 ? bigStep : 1));
}
} // namespace Halden::T4M
