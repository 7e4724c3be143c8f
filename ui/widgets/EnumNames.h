#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <span>

// One (value, text) pair of an enumeration that the page files spell as text.
struct EnumTextEntry
{
    int value;
    const char* text;
};

// The text table of one enumeration, ordered by value. Texts compare exactly (case-sensitive).
class EnumNameTable
{
public:
    explicit EnumNameTable (std::span<const EnumTextEntry> entries);

    // The text of `value`; the smallest value's text when `value` has none; "" for an empty table.
    juce::String textOf (int value) const;

    // The first value, in value order, whose text equals `text`; the smallest value when none does;
    // 0 for an empty table.
    int valueOf (const juce::String& text) const;

    const std::map<int, juce::String>& entries() const noexcept { return table; }

private:
    std::map<int, juce::String> table;
};

// The process-wide table of enumeration E, built once on first use. Every enumeration that a page file
// carries as text declares a specialisation next to its definition.
template <typename E>
const EnumNameTable& enumNames();

template <typename E>
E enumFromText (const juce::String& text)
{
    return static_cast<E> (enumNames<E>().valueOf (text));
}

template <typename E>
juce::String enumToText (E value)
{
    return enumNames<E>().textOf (static_cast<int> (value));
}
