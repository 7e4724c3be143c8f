#include "shell/PresetEntry.h"

#include <algorithm>
#include <map>
#include <mutex>

PresetNameParts splitPresetName (const juce::String& name)
{
    juce::StringArray pieces;
    pieces.addTokens (name, "-", {});
    pieces.removeEmptyStrings (false);

    PresetNameParts parts;
    if (pieces.isEmpty() || ! pieces[0].containsOnly ("0123456789"))
    {
        parts.last = name;
        return parts;
    }

    const int n = pieces.size();
    parts.last = pieces[n - 1];
    if (n >= 3)
        parts.second = pieces[n - 2];
    if (n >= 4)
        parts.first = pieces[n - 3];
    return parts;
}

std::vector<PresetEntry> scanPresetFolder (const juce::File& folder, PresetSource source)
{
    std::vector<PresetEntry> entries;
    if (! folder.isDirectory())
        return entries;

    for (const auto& item : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        const auto file = item.getFile();
        const auto fileName = file.getFileName();
        if (fileName.startsWith ("._") || ! fileName.endsWith (".mrl"))
            continue;

        PresetEntry entry;
        entry.name = file.getFileNameWithoutExtension();
        entry.path = file.getFullPathName();
        if (source == PresetSource::factory)
        {
            const auto parts = splitPresetName (entry.name);
            entry.group = parts.first;
            entry.subgroup = parts.second;
        }
        else
        {
            entry.subgroup = "User";
        }
        entries.push_back (std::move (entry));
    }

    std::sort (entries.begin(), entries.end(), [] (const PresetEntry& a, const PresetEntry& b) {
        return a.name.compare (b.name) < 0;
    });
    return entries;
}

std::vector<PresetEntry> factoryPresetsOf (const juce::File& folder)
{
    // Instances may be created on several host threads at once.
    static std::mutex mutex;
    static std::map<juce::String, std::vector<PresetEntry>> cache;

    if (! folder.isDirectory())
        return {};

    const auto key = folder.getFullPathName();
    {
        std::lock_guard lock (mutex);
        if (auto it = cache.find (key); it != cache.end())
            return it->second;
    }

    auto entries = scanPresetFolder (folder, PresetSource::factory);

    std::lock_guard lock (mutex);
    return cache.try_emplace (key, std::move (entries)).first->second;
}
