/*
 * Translates between enumeration values and their texts through one map ordered by value, whose
 * first entry is the fallback in both directions.
 */
#include "ui/widgets/EnumNames.h"

EnumNameTable::EnumNameTable (std::span<const EnumTextEntry> entries)
{
    // If a value is listed twice, emplace keeps the first text.
    for (const auto& entry : entries)
        table.emplace (entry.value, juce::String::fromUTF8 (entry.text));
}

juce::String EnumNameTable::textOf (int value) const
{
    if (table.empty())
        return {};

    const auto found = table.find (value);
    return found != table.end() ? found->second : table.begin()->second;
}

int EnumNameTable::valueOf (const juce::String& text) const
{
    if (table.empty())
        return 0;

    for (const auto& [value, name] : table)
        if (name == text)
            return value;

    return table.begin()->first;
}
