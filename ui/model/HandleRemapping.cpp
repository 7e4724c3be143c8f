#include "ui/model/HandleRemapping.h"

namespace
{
juce::String remapWith (const std::unordered_set<juce::String>& patterns,
                        const std::unordered_map<juce::String, juce::String>& map, const juce::String& name)
{
    for (const auto& pattern : patterns)
    {
        const auto stem = pattern.removeCharacters ("*");
        if (stem.isNotEmpty() && ! name.contains (stem))
            continue;

        const auto key = stem.isEmpty() ? name : name.replace (stem, {});
        const auto found = map.find (key);
        if (found != map.end())
            return pattern.replace ("*", found->second);
    }

    const auto found = map.find (name);
    return found != map.end() ? found->second : name;
}
} // namespace

juce::String HandleRemapping::remap (const juce::String& name) const
{
    return remapWith (patterns, map, name);
}

HandleRemapping HandleRemapping::combine (const HandleRemapping& parent, const HandleRemapping& own)
{
    HandleRemapping result;
    result.patterns = parent.patterns;
    result.patterns.insert (own.patterns.begin(), own.patterns.end());
    result.map = parent.map;

    for (const auto& [key, value] : own.map)
        result.map[key] = remapWith (result.patterns, parent.map, value);

    // A name the definition maps to is its own name inside it: the parent's renaming of that name no
    // longer applies there. The definition's own entries stay, whatever the order they are visited in.
    for (const auto& [key, value] : own.map)
        if (own.map.find (value) == own.map.end())
            result.map.erase (value);

    return result;
}

ElementPtr RemappingDataModelView::getElement (const juce::String& path)
{
    if (underlying == nullptr)
        return {};
    return underlying->getElement (remapping.remap (path));
}
