#include "dsp/effects/ShownTextReading.h"

#include "dsp/common/ClassicLocale.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{
constexpr std::size_t textSize = 40;
// The values the shown texts are first looked at: fine enough that every name of a parameter's name list and
// every shown number of a law steeper than the grid has a value on it, or between two of them.
constexpr int gridSteps = 1024;
constexpr int refinements = 40;

// A text's words before its first number, the number (in the base of its unit), and the unit after it, each
// without blanks and in lower case.
struct TextParts
{
    char words[textSize] = {};
    char unit[textSize] = {};
    char whole[textSize] = {};
    double number = 0.0;
    bool hasNumber = false;
};

void appendFolded (char* out, const char* from, const char* to)
{
    std::size_t length = 0;
    while (out[length] != 0)
        ++length;
    for (const char* c = from; c < to && *c != 0 && length + 1 < textSize; ++c)
        if (! std::isspace (static_cast<unsigned char> (*c)))
            out[length++] = static_cast<char> (std::tolower (static_cast<unsigned char> (*c)));
    out[length] = 0;
}

bool startsNumber (const char* c)
{
    const auto digit = [] (char d) { return d >= '0' && d <= '9'; };
    if (digit (c[0]))
        return true;
    if (c[0] == '.')
        return digit (c[1]);
    if (c[0] == '+' || c[0] == '-')
        return digit (c[1]) || (c[1] == '.' && digit (c[2]));
    return false;
}

TextParts partsOf (const char* text)
{
    TextParts parts;
    const char* end = text;
    while (*end != 0)
        ++end;
    appendFolded (parts.whole, text, end);

    const char* start = text;
    while (*start != 0 && ! startsNumber (start))
        ++start;
    appendFolded (parts.words, text, start);
    if (*start == 0)
        return parts;

    double number = 0.0;
    int used = 0;
    {
        const Halden::T4M::ScopedClassicLocale classic;
        if (std::sscanf (start, "%lf%n", &number, &used) != 1 || ! std::isfinite (number))
            return parts;
    }
    appendFolded (parts.unit, start + used, end);
    // "kHz" is a thousand "Hz".
    if (parts.unit[0] == 'k' && std::isalpha (static_cast<unsigned char> (parts.unit[1])))
    {
        number *= 1000.0;
        for (std::size_t i = 0; parts.unit[i] != 0; ++i)
            parts.unit[i] = parts.unit[i + 1];
    }
    parts.number = number;
    parts.hasNumber = true;
    return parts;
}

// A text without blanks and in lower case.
struct FoldedText
{
    char text[textSize] = {};
    explicit FoldedText (const char* from)
    {
        const char* end = from;
        while (end != nullptr && *end != 0)
            ++end;
        if (from != nullptr)
            appendFolded (text, from, end);
    }
};

bool same (const char* a, const char* b)
{
    for (; *a != 0 || *b != 0; ++a, ++b)
        if (*a != *b)
            return false;
    return true;
}

struct Reader
{
    ShownTextWriter write;
    const void* context;

    TextParts shown (float value) const
    {
        char text[textSize] = {};
        write (context, value, text, sizeof (text));
        return partsOf (text);
    }
};

// Whether a shown text's number may stand for the typed one: the same words before it, and the same unit when
// one was typed.
bool comparable (const TextParts& typed, const TextParts& shown)
{
    return shown.hasNumber && same (typed.words, shown.words) && (typed.unit[0] == 0 || same (typed.unit, shown.unit));
}

float valueOfNumber (const Reader& reader, const TextParts& typed, const std::vector<TextParts>& grid, float none)
{
    int nearest = -1;
    double nearestDistance = 0.0;
    for (int i = 0; i <= gridSteps; ++i)
        if (comparable (typed, grid[i]))
        {
            const double distance = std::abs (grid[i].number - typed.number);
            if (nearest < 0 || distance < nearestDistance)
            {
                nearest = i;
                nearestDistance = distance;
            }
        }
    if (nearest < 0)
        return none;

    // The nearest number may show at a run of grid values: its middle where it is the typed number, the end of the
    // range where the run reaches it (a number past the end), and else the typed one lies beyond either end of it.
    // Between an end of the run and the neighbour there, when that neighbour lies on the other side of the typed
    // number (or shows other words or another unit, where the shown number may still come nearer before they
    // change), the value whose shown number comes nearest to it.
    int last = nearest;
    while (last < gridSteps && comparable (typed, grid[last + 1]) && grid[last + 1].number == grid[nearest].number)
        ++last;
    const float middle = 0.5f * static_cast<float> (nearest + last) / gridSteps;
    if (nearestDistance == 0.0)
        return middle;
    float best = last == gridSteps ? 1.0f : nearest == 0 ? 0.0f : middle;

    const double side = grid[nearest].number - typed.number;
    for (const auto& [end, neighbour] : { std::pair { nearest, nearest - 1 }, std::pair { last, last + 1 } })
    {
        if (neighbour < 0 || neighbour > gridSteps
            || (comparable (typed, grid[neighbour]) && (grid[neighbour].number - typed.number) * side > 0.0))
            continue;
        float near = static_cast<float> (end) / gridSteps, far = static_cast<float> (neighbour) / gridSteps;
        for (int step = 0; step < refinements; ++step)
        {
            const float between = 0.5f * (near + far);
            const TextParts at = reader.shown (between);
            if (! comparable (typed, at))
            {
                far = between;
                continue;
            }
            const double difference = at.number - typed.number;
            if (std::abs (difference) < nearestDistance)
            {
                nearestDistance = std::abs (difference);
                best = between;
                if (difference == 0.0)
                    return best;
            }
            (difference * side > 0.0 ? near : far) = between;
        }
    }
    return best;
}

} // namespace

float readShownText (const char* typed, ShownTextWriter write, const void* context, float none)
{
    if (typed == nullptr || write == nullptr)
        return none;
    const TextParts wanted = partsOf (typed);
    if (wanted.whole[0] == 0)
        return none;

    const Reader reader { write, context };
    std::vector<TextParts> grid (gridSteps + 1);
    int firstNamed = -1, lastNamed = -1;
    for (int i = 0; i <= gridSteps; ++i)
    {
        grid[i] = reader.shown (static_cast<float> (i) / gridSteps);
        if (same (grid[i].whole, wanted.whole))
        {
            if (firstNamed < 0)
                firstNamed = i;
            lastNamed = i;
        }
    }
    if (firstNamed >= 0)
    {
        // The middle of the first run of values that show the text.
        int last = firstNamed;
        while (last < lastNamed && same (grid[last + 1].whole, wanted.whole))
            ++last;
        const float middle = 0.5f * static_cast<float> (firstNamed + last) / gridSteps;
        return same (reader.shown (middle).whole, wanted.whole) ? middle : static_cast<float> (firstNamed) / gridSteps;
    }
    if (! wanted.hasNumber)
        return none;
    return valueOfNumber (reader, wanted, grid, none);
}

int readNameIndex (const char* typed, const char* const* names, int count)
{
    const FoldedText wanted (typed);
    if (wanted.text[0] == 0 || names == nullptr)
        return -1;
    for (int i = 0; i < count; ++i)
        if (same (FoldedText (names[i]).text, wanted.text))
            return i;
    return -1;
}

bool typedTextHolds (const char* typed, const char* word)
{
    const FoldedText folded (typed);
    for (const char* start = folded.text; *start != 0; ++start)
    {
        std::size_t i = 0;
        while (word[i] != 0 && start[i] == word[i])
            ++i;
        if (word[i] == 0)
            return true;
    }
    return false;
}

float tableIndexValue (int index, float scale, int count)
{
    if (count <= 0 || ! (scale > 0.0f))
        return 0.0f;
    index = std::clamp (index, 0, count - 1);
    const float low = std::min (static_cast<float> (index) / scale, 1.0f);
    const float high = index == count - 1 ? 1.0f : std::min (static_cast<float> (index + 1) / scale, 1.0f);
    return 0.5f * (low + high);
}

float readTableName (const char* typed, const char* const* names, float scale, int count, float none)
{
    const int index = readNameIndex (typed, names, count);
    return index < 0 ? none : tableIndexValue (index, scale, count);
}

bool readTypedNumber (const char* typed, float& number)
{
    if (typed == nullptr)
        return false;
    while (*typed != 0 && ! startsNumber (typed))
        ++typed;
    return readTextNumber (typed, number);
}
