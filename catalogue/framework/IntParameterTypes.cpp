/*
 * Converts between normalised values and text for integer parameters: switches, notes, counts with
 * a text for the lowest value, and choice lists. Display turns the normalised value into an
 * integer and formats it; parsing goes the other way, from text to an integer and back through
 * fromInteger. The choice list also owns a split copy of its names, which display, parsing and
 * getStringList share, so setStringList has to rebuild the text and the pointers together.
 */
#include "catalogue/framework/IntParameterTypes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Halden::T4M
{
namespace
{
const char* skipBlanks (const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// The semitone of a note letter (C 0 ... B 11), or -1 for any other character.
int semitoneOfLetter (char c)
{
    switch (std::tolower ((unsigned char) c))
    {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return -1;
    }
}
} // namespace

//==============================================================================
void qdParameterTypeOnOff::getDisplayText (char* out, float n) const
{
    formatParameterText (out, "%s", n > 0.5f ? "On" : "Off");
}

float qdParameterTypeOnOff::parseText (const char* text, float) const
{
    if (text == nullptr)
        return 0.0f;

    // One matching character anywhere decides: "On" has an n and "10" a 1, so both switch on,
    // while "Off" and "0" run to the end and give 0.
    for (; *text != 0; ++text)
        if ((*text >= '1' && *text <= '9') || *text == 'N' || *text == 'n')
            return 1.0f;

    return 0.0f;
}

//==============================================================================
void qdParameterTypeNote::getDisplayText (char* out, float n) const
{
    const int v = toInteger (n);

    // Outside 0..127 there is no note name, so a dash is shown. With middleCOctave 3, note 60
    // gives name 0 and octave 3 + 5 - 5, hence "C3"; v is passed as an extra argument that "%s%d"
    // does not use.
    if (v < 0 || v > 127)
        formatParameterText (out, "%s", "-");
    else if (middleCOctave == 0)
        formatParameterText (out, "%d", v);
    else
        formatParameterText (out, format != nullptr ? format : "%s%d", noteNames[v % 12], middleCOctave + v / 12 - 5, v);
}

float qdParameterTypeNote::parseText (const char* text, float current) const
{
    if (text == nullptr)
        return current;

    text = skipBlanks (text);

    // A dash is what getDisplayText shows outside the note range, so it selects an end of the
    // parameter: the bottom when intMin is negative, otherwise the top. Text such as "-5" ends
    // here too.
    if (*text == '-')
        return intMin < 0 ? 0.0f : 1.0f;

    int note = 0;
    int semitone = semitoneOfLetter (*text);

    // The first letter is taken as the note before any accidental is looked for, so "Bb3" reads as
    // B lowered by one. A letter without an octave number keeps the current value.
    if (semitone >= 0)
    {
        ++text;
        if (*text == '#')
        {
            ++semitone;
            ++text;
        }
        else if (*text == 'b')
        {
            --semitone;
            ++text;
        }

        int octave = 0;
        if (std::sscanf (text, "%d", &octave) != 1)
            return current;

        const int octaveOfMiddleC = middleCOctave > 0 ? middleCOctave : 3;
        // Inverse of the display formula: "C#3" with middle C in octave 3 gives 1 + 12 * (3 - 3 +
        // 5) = 61. Clamping the octave first keeps a huge typed number from overflowing the
        // multiplication.
        note = semitone + 12 * (std::clamp (octave, -1000, 1000) - octaveOfMiddleC + 5);
    }
    else
    {
        if (*text == '#' || *text == 'b')
            ++text;

        if (std::sscanf (text, "%d", &note) != 1)
            return current;
    }

    return fromInteger (clampToIntRange (note));
}

//==============================================================================
void qdParameterTypeOff123::getDisplayText (char* out, float n) const
{
    const int v = toInteger (n);

    if (v > intMin)
        formatParameterText (out, "%d", v);
    else
        formatParameterText (out, "%s", format != nullptr ? format : "");
}

float qdParameterTypeOff123::parseText (const char* text, float) const
{
    // Text without a leading number, such as "Off", leaves v at 0, which is then clamped into the
    // parameter's range.
    int v = 0;

    if (text != nullptr)
        std::sscanf (text, "%d", &v);

    return fromInteger (clampToIntRange (v));
}

//==============================================================================
qdParameterTypeString::qdParameterTypeString (const char* list, int steps) : qdParameterTypeInt ("%d", nullptr, 0, 0, 1)
{
    setStringList (list, steps);
}

// The early return below leaves intRange as it was. Otherwise "A|B|C" with steps -1 gives three
// entries and an intRange of 2.
void qdParameterTypeString::setStringList (const char* list, int steps)
{
    listText.reset();
    entries.reset();
    count = 0;

    if (list == nullptr || steps == 0)
        return;

    if (*list != 0)
    {
        const auto length = std::strlen (list);
        count = 1 + (int32_t) std::count (list, list + length, '|');

        listText = std::make_unique<char[]> (length + 1);
        entries = std::make_unique<const char*[]> ((size_t) count);
        std::memcpy (listText.get(), list, length + 1);

        // Each bar in the copy is overwritten with a terminator, so the entries are plain C
        // strings inside listText and are valid just as long as it is.
        char* entry = listText.get();
        for (int32_t i = 0; i < count; ++i)
        {
            entries[(size_t) i] = entry;
            char* bar = std::strchr (entry, '|');
            if (bar == nullptr)
                break;
            *bar = 0;
            entry = bar + 1;
        }
    }

    // An empty list with a negative step count has no steps (rather than -1).
    intRange = steps >= 0 ? steps : std::max (0, count - 1);
}

void qdParameterTypeString::getDisplayText (char* out, float n) const
{
    // steps may be larger than the number of entries, so an index past the list is possible and
    // shows as empty text.
    const int i = toInteger (n);
    formatParameterText (out, "%s", i >= 0 && i < count ? entries[(size_t) i] : "");
}

float qdParameterTypeString::parseText (const char* text, float current) const
{
    if (text == nullptr)
        return current;

    // Leading blanks would count as matched against every entry and let unrelated text pick the
    // first one.
    text = skipBlanks (text);

    int bestIndex = -1;
    int bestScore = 0;

    for (int32_t i = 0; i < count; ++i)
    {
        // Blanks count as matched in the typed text and are passed over in the entry; the rest compares
        // case-insensitively. A whole entry matched scores one more than a prefix of the same length.
        const char* typed = text;
        const char* entry = entries[(size_t) i];
        int matched = 0;
        bool whole = false;

        for (;;)
        {
            while (*entry != 0 && std::isspace ((unsigned char) *entry))
                ++entry;
            while (*typed != 0 && std::isspace ((unsigned char) *typed))
            {
                ++typed;
                ++matched;
            }

            if (*entry == 0)
            {
                whole = true;
                break;
            }

            if (*typed == 0 || std::tolower ((unsigned char) *typed) != std::tolower ((unsigned char) *entry))
                break;

            ++matched;
            ++typed;
            ++entry;
        }

        // Doubling leaves room for the whole-entry bonus: typed "Saw" scores 7 against "Saw" but 6
        // against "Sawtooth". On a tie the earlier entry wins, because only a higher score
        // replaces the best.
        const int score = 2 * matched + (whole ? 1 : 0);
        if (score > bestScore)
        {
            bestScore = score;
            bestIndex = i;
        }
    }

    return bestScore == 0 ? current : fromInteger (bestIndex);
}

// The array and its strings stay owned by this object, and the next setStringList call invalidates
// them. Without entries the result is null and the count 0.
const char* const* qdParameterTypeString::getStringList (int* countOut) const
{
    if (countOut != nullptr)
        *countOut = count;
    return entries.get();
}
} // namespace Halden::T4M
