#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

// The grammar of the modifier prefixes in element paths. The data model's stages and the nesting check use
// these same readers.
namespace ModifierPaths
{
// A path holding more nested modifiers than this names nothing.
constexpr int maxNesting = 32;

// The prefixes whose stage claims every path that starts with them; the rest is resolved again.
inline constexpr const char* hold = "Hold/";
inline constexpr const char* invert = "Invert/";
inline constexpr const char* asDB = "AsDB/";
inline constexpr const char* nonZero = "NonZero/";
inline constexpr const char* fineIncrement = "DisableCoarseIncrement/";
inline constexpr const char* filterEmptyStrings = "FilterEmptyStrings/";
// Claims every path starting with it; the rest is an element description, not a path.
inline constexpr const char* fixed = "Fixed/";
inline constexpr const char* indexedEnabling = "IndexedEnabling/";
inline constexpr const char* local = "Local/";

// The number that ends a text: the run of decimal digits at its very end, negative when a "-" stands right
// before it, 0 when the text does not end in a digit; nothing when the digits do not fit 64 bits.
std::optional<std::int64_t> trailingInteger (const juce::String& text);

struct MaxMinOperands
{
    juce::String first;
    juce::String second;
};

// `word` "[" first ", " second "]", with the separator exactly once.
std::optional<MaxMinOperands> parseMaxMin (const juce::String& path, const char* word);

struct IndexedEnablingPath
{
    std::int64_t index = 0;
    std::int64_t count = 0;
    juce::String inner;
};

// index "/" count "/" inner path, after the prefix; claimed only for a non-empty inner path and
// 0 <= index < count, 2 <= count.
std::optional<IndexedEnablingPath> parseIndexedEnabling (const juce::String& rest);

struct LocalPath
{
    int count = 0;
    juce::String key;
};

// count "/" key, after the prefix; claimed only for a non-empty key and a count from 1 to the largest int.
std::optional<LocalPath> parseLocal (const juce::String& rest);

// How many modifiers the path nests along its deepest chain; stops counting above `limit`.
int nestingDepth (const juce::String& path, int limit = maxNesting);
} // namespace ModifierPaths
