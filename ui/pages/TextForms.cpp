/*
 * Turns the text values of page files into numbers, rectangles, flags and colours without failing:
 * unreadable or missing parts become 0 and large values saturate. Both rectangle readers share one
 * tokenizer and differ only in how they read a token.
 */
#include "ui/pages/TextForms.h"

#include <cmath>
#include <limits>

namespace
{
bool isBlank (juce::juce_wchar c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isRectangleSeparator (juce::juce_wchar c) noexcept
{
    return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first four tokens of a rectangle text.
std::array<juce::String, 4> rectangleTokens (const juce::String& text)
{
    std::array<juce::String, 4> tokens;
    auto p = text.getCharPointer();

    while (isBlank (*p))
        ++p;

    // Blank text leaves all four tokens empty, which read as 0.
    if (p.isEmpty())
        return tokens;

    size_t index = 0;
    auto start = p;

    for (;;)
    {
        const auto c = *p;

        if (c == 0 || isRectangleSeparator (c))
        {
            // Every separator closes a token, even an empty one: "10, 20" gives "10", "", "20" and
            // "", because the comma and the blank each end one.
            tokens[index++] = juce::String (start, p);

            // Stopping at the fourth token keeps `index` inside the array; the text after it is
            // ignored.
            if (c == 0 || index == tokens.size())
                break;

            ++p;
            start = p;
            continue;
        }

        ++p;
    }

    return tokens;
}
} // namespace

float toFloatSaturating (double value) noexcept
{
    constexpr auto largest = (double) std::numeric_limits<float>::max();

    // Converting a finite double beyond the float range is undefined in C++, hence the clamp
    // before the cast. Infinities and NaN convert as they are.
    if (std::isfinite (value))
        return (float) std::clamp (value, -largest, largest);

    return (float) value;
}

int integerFromText (juce::StringRef text)
{
    auto p = text.text;

    while (isBlank (*p))
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    // One more than the largest int, 2147483648, so that the negated value can reach the smallest
    // int.
    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    long long value = 0;

    while (*p >= '0' && *p <= '9')
    {
        // Clamping at every digit keeps the product far below the long long range, however many
        // digits follow.
        value = std::min (value * 10 + (long long) (*p - '0'), limit);
        ++p;
    }

    if (negative)
        return (int) -value;

    // A positive value has one less to go: "2147483648" reads as 2147483647, while "-2147483648"
    // is kept exactly.
    return (int) std::min (value, limit - 1);
}

juce::Rectangle<float> rectangleFromText (const juce::String& text)
{
    const auto tokens = rectangleTokens (text);
    // Vertical tabs and form feeds separate nothing, so a token may still start with one;
    // trimStart removes it.
    const auto read = [] (const juce::String& token) { return toFloatSaturating (token.trimStart().getDoubleValue()); };
    return { read (tokens[0]), read (tokens[1]), read (tokens[2]), read (tokens[3]) };
}

juce::Rectangle<int> integerRectangleFromText (const juce::String& text)
{
    const auto tokens = rectangleTokens (text);
    return { integerFromText (tokens[0]), integerFromText (tokens[1]), integerFromText (tokens[2]),
             integerFromText (tokens[3]) };
}

int justificationFromText (const juce::String& text)
{
    static constexpr std::pair<const char*, int> words[] {
        { "left", juce::Justification::left },
        { "right", juce::Justification::right },
        { "horizontallyCentred", juce::Justification::horizontallyCentred },
        { "top", juce::Justification::top },
        { "bottom", juce::Justification::bottom },
        { "verticallyCentred", juce::Justification::verticallyCentred },
        { "horizontallyJustified", juce::Justification::horizontallyJustified },
    };

    juce::StringArray tokens;
    tokens.addTokens (text, " \t\r\n", "");

    int flags = 0;

    // "left top" gives 1 + 8 = 9; the comparison is case-sensitive, so "Left" adds nothing.
    for (const auto& token : tokens)
        for (const auto& [word, flag] : words)
            if (token == word)
                flags += flag;

    return flags;
}

juce::Colour colourFromText (const juce::String& text)
{
    return juce::Colour::fromString (text);
}
