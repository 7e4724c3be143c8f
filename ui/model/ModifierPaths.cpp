/*
 * Reads the modifier prefixes of element paths by plain text matching. The parse functions split
 * off a modifier's arguments and return nothing when the form or a range does not fit, and the
 * nesting count uses them to peel a path from the outside in. Numbers go through one lenient
 * reader, so the callers' range checks are what reject missing or unsuitable counts.
 */
#include "ui/model/ModifierPaths.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace ModifierPaths
{
std::optional<std::int64_t> trailingInteger (const juce::String& text)
{
    // Digits and "-" are single bytes in UTF-8 and never part of a longer character, so the bytes can be
    // read from the end directly.
    const char* const start = text.toRawUTF8();
    const char* firstDigit = start + std::strlen (start);
    const char* const end = firstDigit;
    while (firstDigit > start && firstDigit[-1] >= '0' && firstDigit[-1] <= '9')
        --firstDigit;

    std::int64_t value = 0;
    for (const char* digit = firstDigit; digit < end; ++digit)
    {
        const int d = *digit - '0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // final 7 still fits and an 8 does not. The sign is applied later, so the lowest 64-bit
        // value is refused too.
        if (value > (INT64_MAX - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }

    // "a-12" gives -12, while a lone "-" has no digits and stays 0.
    if (firstDigit < end && firstDigit > start && firstDigit[-1] == '-')
        value = -value;
    return value;
}

std::optional<MaxMinOperands> parseMaxMin (const juce::String& path, const char* word)
{
    const juce::String opening = juce::String (word) + "[";
    if (! path.startsWith (opening) || ! path.endsWith ("]") || path.length() < opening.length() + 1)
        return std::nullopt;

    const auto inside = path.substring (opening.length(), path.length() - 1);
    // "Max[a, b]" leaves "a, b", split at 1 into "a" and "b". A second separator refuses the path,
    // so an operand cannot itself hold a complete Max or Min.
    const int separator = inside.indexOf (", ");
    if (separator < 0 || separator != inside.lastIndexOf (", "))
        return std::nullopt;

    return MaxMinOperands { inside.substring (0, separator), inside.substring (separator + 2) };
}

std::optional<IndexedEnablingPath> parseIndexedEnabling (const juce::String& rest)
{
    // Only the first two slashes split: "2/4/Hold/x" gives index 2, count 4 and inner path
    // "Hold/x". With a slash missing, the inner path stays empty and the text is refused.
    const int firstSlash = rest.indexOfChar ('/');
    const auto indexText = firstSlash < 0 ? rest : rest.substring (0, firstSlash);
    const auto afterIndex = firstSlash < 0 ? juce::String() : rest.substring (firstSlash + 1);
    const int secondSlash = afterIndex.indexOfChar ('/');
    const auto countText = secondSlash < 0 ? afterIndex : afterIndex.substring (0, secondSlash);
    const auto inner = secondSlash < 0 ? juce::String() : afterIndex.substring (secondSlash + 1);

    const auto index = trailingInteger (indexText);
    const auto count = trailingInteger (countText);
    if (inner.isEmpty() || ! index.has_value() || ! count.has_value())
        return std::nullopt;
    if (*index < 0 || *count < 2 || *index >= *count)
        return std::nullopt;

    return IndexedEnablingPath { *index, *count, inner };
}

std::optional<LocalPath> parseLocal (const juce::String& rest)
{
    const int slash = rest.indexOfChar ('/');
    const auto countText = slash < 0 ? rest : rest.substring (0, slash);
    const auto key = slash < 0 ? juce::String() : rest.substring (slash + 1);

    const auto count = trailingInteger (countText);
    // An empty count text reads as 0 and fails here. The upper bound keeps the cast to int below
    // lossless.
    if (key.isEmpty() || ! count.has_value() || *count < 1 || *count > INT_MAX)
        return std::nullopt;

    return LocalPath { (int) *count, key };
}

int nestingDepth (const juce::String& path, int limit)
{
    static constexpr const char* resolvingPrefixes[] = { hold, invert, asDB, nonZero, fineIncrement, filterEmptyStrings };

    int depth = 0;
    auto current = path;
    // The result never exceeds limit + 1 for a limit of 0 or more, which is enough to tell that a
    // path is too deep.
    while (depth <= limit)
    {
        const auto* prefix = std::find_if (std::begin (resolvingPrefixes), std::end (resolvingPrefixes),
                                           [&] (const char* p) { return current.startsWith (p); });
        if (prefix != std::end (resolvingPrefixes))
        {
            ++depth;
            current = current.substring ((int) std::strlen (*prefix));
            continue;
        }

        for (const char* word : { "Max", "Min" })
        {
            if (const auto operands = parseMaxMin (current, word))
            {
                // Each operand gets what is left of the limit after this level.
                // "Hold/Max[Invert/a, b]" counts 1 for Hold, 1 for Max and 1 for the deeper
                // operand, so 3.
                const int inner = std::max (nestingDepth (operands->first, limit - depth - 1),
                                            nestingDepth (operands->second, limit - depth - 1));
                return depth + 1 + inner;
            }
        }

        if (current.startsWith (fixed))
            return depth + 1;

        if (current.startsWith (indexedEnabling))
        {
            if (const auto claimed = parseIndexedEnabling (current.substring ((int) std::strlen (indexedEnabling))))
            {
                ++depth;
                current = claimed->inner;
                continue;
            }
        }

        if (current.startsWith (local) && parseLocal (current.substring ((int) std::strlen (local))).has_value())
            return depth + 1;

        // A malformed modifier ends up here as well and adds no level, such as
        // "IndexedEnabling/5/4/x", whose index is not below its count.
        return depth;
    }
    return depth;
}
} // namespace ModifierPaths
